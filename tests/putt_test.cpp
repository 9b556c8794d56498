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

    // Yards a putt at percent rolls from the middle of the map, aimed at heading.
    double rolled(int percent, int heading = 0) {
        ref<ShotRules> rules = new ShotRules();
        // The ball starts 256 yards from the cup along both axes, about 362 in all, so no putt can
        // end by dropping in.
        rules->setCup(0, kLevel, 0);  // far away
        ref<Vphob> ball = new Vphob();
        ball->setGround(m_ground);
        const int from = 256 * kYard;
        ball->setPosition(from, kLevel, from);
        // The meter reading is 16.16 fixed point: 50 percent is passed as 3276800.
        Golf::launchVelocity(ShotRules::kPutter, percent << 16, heading, ball->m_velocity);
        rules->start(from, from);
        ShotRules::Move m = ShotRules::Move::Flying;
        while (m == ShotRules::Move::Flying) m = rules->frame(*ball, *m_ground, ShotRules::kFrameMs);
        // The loop ends on any move but Flying, so a putt that stopped for another reason fails
        // here.
        EXPECT_EQ(m, ShotRules::Move::Rest) << percent;
        ref<Vector> p = ball->getPosition();
        return std::hypot(p->m_x - from, p->m_z - from) / kYard;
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
