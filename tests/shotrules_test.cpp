// The shot's rules on their own: the meter's climb, and single frames of a
// ball on level ground near a cup.
#include <gtest/gtest.h>

#include <cmath>

#include "ShotRules.h"
#include "Vilib.h"
#include "Vphob.h"
#include "VpolyTerrain.h"

namespace {

constexpr int kYard = 32768;
constexpr int kInch = kYard / 36;
constexpr int kLevel = 40 * VpolyTerrain::HEIGHT_STEP;
constexpr int kCup = 256 * kYard;

TEST(ShotRulesMeter, ReadingsAreTheGamesFramesOneAfterAnother) {
    for (int club : {0, 9, ShotRules::kPutter}) {
        int full = ShotRules::fullSteps(club);
        EXPECT_LT(ShotRules::meterReading(club, full - 1), ShotRules::kFullPower) << club;
        EXPECT_EQ(ShotRules::meterReading(club, full), ShotRules::kFullPower) << club;
        int power = 0;
        for (int n = 1; n <= full + 2; n++) {
            power = ShotRules::meterAfterFrame(club, power, ShotRules::kFrameMs);
            ASSERT_EQ(power, ShotRules::meterReading(club, n)) << club << " after " << n;
        }
    }
    EXPECT_EQ(ShotRules::meterStep(0, 200), ShotRules::meterStep(0, 50));  // a slow frame climbs as 50 ms
    EXPECT_EQ(ShotRules::meterStep(ShotRules::kPutter, 40) * 3 / 2, ShotRules::meterStep(0, 40));
}

// Level ground of one kind, and a cup in its middle.
class ShotRulesFrame : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedGravity = Vphob::m_gravity;
        Vphob::m_gravity = -359834;
        m_rules = new ShotRules();
        m_rules->setCup(kCup, kLevel, kCup);
    }
    void TearDown() override { Vphob::m_gravity = m_savedGravity; }

    void makeGround(int texture, int friction) {
        m_ground = new VpolyTerrain();
        m_ground->init(512, 512, 2048, 4);
        m_ground->finish();
        m_ground->setColor(0, kLevel / VpolyTerrain::HEIGHT_STEP);
        m_ground->setTexture(0, nullptr, texture);
        m_ground->makeHeight();
        m_ground->setFrictionRestitution(0, friction, 0);
    }
    // A ball moving from (x, height above the ground, z) at (vx, vy, 0)
    // yards a second; the shot starts there.
    void roll(int x, int z, int vx, int vy = 0, int height = 0) {
        m_ball = new Vphob();
        m_ball->setGround(m_ground);
        m_ball->setPosition(x, kLevel + height, z);
        m_ball->setVelocity(vx * kYard, vy * kYard, 0);
        m_rules->start(x, z);
    }
    ShotRules::Move frame(int ms = ShotRules::kFrameMs) { return m_rules->frame(*m_ball, *m_ground, ms); }

    int m_savedGravity = 0;
    ref<VpolyTerrain> m_ground;
    ref<Vphob> m_ball;
    ref<ShotRules> m_rules;
};

// The ball drops when its path through the frame crosses the cup slowly
// enough.
TEST_F(ShotRulesFrame, CupTakesSlowBallsThatPassOverIt) {
    makeGround(2, 9830);
    struct Case {
        int side, before, speed;  // inches beside and west of the cup, yards a second eastwards
        ShotRules::Move move;
    } cases[] = {
        {0, 6, 10, ShotRules::Move::Holed},    // ends the frame past the cup
        {0, 6, 20, ShotRules::Move::Flying},   // rolls over it
        {12, 6, 10, ShotRules::Move::Flying},  // a foot wide
    };
    for (const Case& c : cases) {
        roll(kCup - c.before * kInch, kCup + c.side * kInch, c.speed, 0);
        EXPECT_EQ(frame(), c.move) << c.side << " " << c.before << " " << c.speed;
    }
}

// The cup takes and refuses the same balls whichever way they roll: the
// speed and the distances are true lengths.
TEST_F(ShotRulesFrame, CupIsTheSameInEveryDirection) {
    makeGround(2, 9830);
    struct Case {
        double side, before, speed;  // inches beside and short of the cup, yards a second towards it
        ShotRules::Move move;
    } cases[] = {
        {0, 6, 11, ShotRules::Move::Holed},     // just under 11.11 yards a second
        {0, 6, 11.3, ShotRules::Move::Flying},  // just over
        {5.5, 6, 8, ShotRules::Move::Holed},    // its path passes within the path test's reach of six
        {6.5, 6, 8, ShotRules::Move::Flying},   // inches, and just wider
        {1.3, 0, 0, ShotRules::Move::Flying},   // lying still beside it
        {0.8, 0, 0, ShotRules::Move::Holed},
    };
    for (int dir = 0; dir < 8; dir++) {
        double a = dir * M_PI / 4, ux = std::cos(a), uz = std::sin(a);
        for (const Case& c : cases) {
            double x = -c.before * ux - c.side * uz, z = -c.before * uz + c.side * ux;
            roll(kCup + static_cast<int>(std::lround(x * kInch)), kCup + static_cast<int>(std::lround(z * kInch)), 0);
            m_ball->setVelocity(static_cast<int>(c.speed * ux * kYard), 0, static_cast<int>(c.speed * uz * kYard));
            EXPECT_EQ(frame(), c.move) << dir * 45 << " degrees: " << c.side << " " << c.before << " " << c.speed;
        }
    }
}

// Twenty frames within an inch of the same distance from the cup, and the ball rests.
TEST_F(ShotRulesFrame, StillBallRestsAfterTwentyFramesUnlessInWater) {
    makeGround(2, 9830);
    roll(200 * kYard, 200 * kYard, 0, 0);
    for (int n = 1; n <= 20; n++) ASSERT_EQ(frame(), ShotRules::Move::Flying) << n;  // the first sets the distance
    EXPECT_EQ(frame(), ShotRules::Move::Rest);
    EXPECT_FALSE(m_rules->timedOut());

    roll(200 * kYard, 200 * kYard, 0, 0);  // the distance carries over to the next shot
    for (int n = 1; n <= 19; n++) ASSERT_EQ(frame(), ShotRules::Move::Flying) << n;
    EXPECT_EQ(frame(), ShotRules::Move::Rest);

    makeGround(3, 32768);
    roll(200 * kYard, 200 * kYard, 30, -10, kYard / 8);
    EXPECT_EQ(frame(16), ShotRules::Move::Water);  // the water stops a ball dead, and it sinks at once
}

TEST_F(ShotRulesFrame, ShotEndsOffTheMapOrAfterThirtySeconds) {
    makeGround(2, 9830);
    roll(kInch, 200 * kYard, -10, 0);
    EXPECT_EQ(frame(), ShotRules::Move::Out);

    roll(200 * kYard, 200 * kYard, 10, 0);
    m_rules->m_flightMs = 30000 - ShotRules::kFrameMs;
    EXPECT_EQ(frame(), ShotRules::Move::Flying);
    EXPECT_EQ(frame(), ShotRules::Move::Rest);  // still rolling, but the game ends the shot
    EXPECT_TRUE(m_rules->timedOut());
}

}  // namespace
