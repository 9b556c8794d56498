// Putts on a flat green at each step of the meter, rolled by the game's own
// launch and rules until they rest.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "Golf.h"
#include "ShotRules.h"
#include "Vector.h"
#include "Vilib.h"
#include "Vphob.h"
#include "VpolyTerrain.h"

namespace {

constexpr int kYard = 32768;
// A whole multiple of HEIGHT_STEP, so the division in SetUp gives back exactly 40 and the ball
// starts at the height the ground is set to.
constexpr int kLevel = 40 * VpolyTerrain::HEIGHT_STEP;
constexpr int kGreenFriction = 9830;

class PuttTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Gravity is static and outlives the fixture, so TearDown must put it back for later
        // tests.
        m_savedGravity = Vphob::m_gravity;
        Vphob::m_gravity = -359834;
        m_ground = new VpolyTerrain();
        m_ground->init(512, 512, 2048, 4);
        m_ground->finish();
        m_ground->setColor(0, kLevel / VpolyTerrain::HEIGHT_STEP);
        m_ground->setTexture(0, nullptr, 2);
        m_ground->makeHeight();
        m_ground->setFrictionRestitution(0, kGreenFriction, 0);
    }
    void TearDown() override { Vphob::m_gravity = m_savedGravity; }

    // A putt at the meter reading power from the middle of the map, aimed at
    // heading, until it rests or drops in a cup cupYards straight ahead (far
    // away by default); yards rolled go to `yards`.
    ShotRules::Move putt(int power, int heading, double cupYards, double& yards,
                         ShotRules::RuleSet rules = ShotRules::RuleSet::Classic) {
        ref<ShotRules> r = new ShotRules();
        r->m_ruleSet = rules;
        const int from = 256 * kYard;
        int ahead = static_cast<int>(std::lround(cupYards * kYard));
        r->setCup(from + V::fmul(V::fsin(heading), ahead), kLevel, from - V::fmul(V::fcos(heading), ahead));
        ref<Vphob> ball = new Vphob();
        ball->setGround(m_ground);
        ball->setPosition(from, kLevel, from);
        Golf::launchVelocity(ShotRules::kPutter, power, heading, ball->m_velocity);
        r->start(from, from);
        ShotRules::Move m = ShotRules::Move::Flying;
        while (m == ShotRules::Move::Flying) m = r->frame(*ball, *m_ground, ShotRules::kFrameMs);
        ref<Vector> p = ball->getPosition();
        yards = std::hypot(p->m_x - from, p->m_z - from) / kYard;
        return m;
    }
    // Yards a putt at percent rolls, aimed at heading.
    double rolled(int percent, int heading = 0) {
        double yards = 0;
        EXPECT_EQ(putt(percent << 16, heading, 400, yards), ShotRules::Move::Rest) << percent;
        return yards;
    }

    int m_savedGravity = 0;
    ref<VpolyTerrain> m_ground;
};

TEST_F(PuttTest, HarderPuttsRollFurtherAndAFullOneRollsItsHundredFeet) {
    double last = 0;
    for (int percent : {10, 20, 30, 38, 40, 50, 60, 70, 80, 90, 100}) {
        double yards = rolled(percent);
        std::printf("%3d%% %5.1f yards\n", percent, yards);
        // Equal distances pass, so neighbouring steps such as 38 and 40 may tie.
        EXPECT_GE(yards, last) << percent;
        last = yards;
    }
    // Here last is the 100 percent putt: 100 feet is 33.3 yards, give or take 3.3.
    EXPECT_NEAR(last, 100.0 / 3, 10.0 / 3);
}

}  // namespace

// Championship: the cup takes a putt on line by how far it would have run on,
// as a real cup on a real green does (a ball at 1.6 m/s there runs on some
// 2.5 yards; this green slows a ball about five times as fast). Each meter
// step adds about 0.6 yards of roll, so from every length a few steps drop,
// the softest putt from a tap-in among them, and a firm one lips out and runs on.
TEST_F(PuttTest, ChampionshipCupTakesPuttsThatWouldRunOnALittle) {
    for (double cupYards : {0.1, 0.5, 1.0, 3.0, 8.0}) {
        int dropped = 0;
        for (int steps = 1; steps <= 24; steps++) {
            int power = ShotRules::meterReading(ShotRules::kPutter, steps);
            double flat = 0, yards = 0;
            putt(power, 0, 400, flat);
            ShotRules::Move m = putt(power, 0, cupYards, yards, ShotRules::RuleSet::Championship);
            double past = flat - cupYards;
            if (m == ShotRules::Move::Holed) dropped++;
            if (past > 0.1 && past < 2.0) {
                EXPECT_EQ(m, ShotRules::Move::Holed) << cupYards << " yards, step " << steps;
            }
            if (past > 3.0) {
                EXPECT_EQ(m, ShotRules::Move::Rest) << cupYards << " yards, step " << steps;
                EXPECT_NEAR(yards, flat, 0.05) << cupYards << " yards, step " << steps;
            }
        }
        EXPECT_GE(dropped, 3) << cupYards << " yards";
    }
}
