// The shot's rules on their own: the meter's climb, and single frames of a
// ball on level ground near a cup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GroundClass.h"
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

// Championship: the cup takes a ball crossing its middle below 1.6 m/s (1.75
// yards a second), one off the middle only slower, none beyond its 2.125-inch edge.
TEST_F(ShotRulesFrame, ChampionshipCupLipsOutFastBalls) {
    makeGround(2, 0);  // no friction: the speed at the cup is the speed rolled
    m_rules->m_ruleSet = ShotRules::RuleSet::Championship;
    struct Case {
        double side, speed;  // inches beside the cup, yards a second towards it from half an inch short
        ShotRules::Move move;
    } cases[] = {
        {0, 1.7, ShotRules::Move::Holed},   {0, 1.8, ShotRules::Move::Flying},   {0, 11, ShotRules::Move::Flying},
        {1, 0.85, ShotRules::Move::Holed},  {1, 1.0, ShotRules::Move::Flying},  // 0.93 yards a second an inch out
        {2.3, 0.9, ShotRules::Move::Flying}, {0, 0, ShotRules::Move::Holed},
    };
    for (int dir = 0; dir < 8; dir++) {
        double a = dir * M_PI / 4, ux = std::cos(a), uz = std::sin(a);
        for (const Case& c : cases) {
            double before = c.speed == 0 ? 0 : 0.5;
            double x = -before * ux - c.side * uz, z = -before * uz + c.side * ux;
            roll(kCup + static_cast<int>(std::lround(x * kInch)), kCup + static_cast<int>(std::lround(z * kInch)), 0);
            m_ball->setVelocity(static_cast<int>(c.speed * ux * kYard), 0, static_cast<int>(c.speed * uz * kYard));
            EXPECT_EQ(frame(), c.move) << dir * 45 << " degrees: " << c.side << " " << c.speed;
        }
    }
}

// Championship: a ball dropped from two yards comes back up off every ground
// but water, less off softer ground; under Classic rules it stays down.
TEST_F(ShotRulesFrame, ChampionshipGroundGivesBounces) {
    auto rebound = [this](Ground g, ShotRules::RuleSet rules) {
        makeGround(groundClass(g).texture[0], groundClass(g).friction);
        m_ground->setBounces(rules);
        roll(200 * kYard, 200 * kYard, 0, 0, 2 * kYard);
        int highest = 0;
        bool landed = false;
        for (int n = 0; n < 60; n++) {
            frame();
            int up = m_ball->getPosition()->m_y - kLevel;
            landed = landed || m_ball->m_onGround || m_ball->m_velocity->m_y > 0;
            if (landed) highest = std::max(highest, up);
        }
        return highest / double(kYard);
    };
    double softer = 1e9;
    for (Ground g : {Ground::Green, Ground::Fairway, Ground::Rough, Ground::Patch, Ground::Land, Ground::Sand}) {
        double classic = rebound(g, ShotRules::RuleSet::Classic);
        double championship = rebound(g, ShotRules::RuleSet::Championship);
        EXPECT_LT(classic, 0.01) << groundClass(g).name;
        EXPECT_GT(championship, classic + 0.001) << groundClass(g).name;
        EXPECT_LE(championship, softer) << groundClass(g).name;
        softer = championship;
    }
    EXPECT_EQ(ShotRules::restitution(ShotRules::RuleSet::Championship, Ground::Water), 0);
}

// Championship: rough, sand (but for the wedge) and the ground off the holes keep only a share of the distance.
TEST(ShotRulesLie, ChampionshipLiesCostDistance) {
    struct Case {
        Ground lie;
        int club, kept;
    } cases[] = {
        {Ground::Fairway, 0, 100}, {Ground::Green, ShotRules::kPutter, 100}, {Ground::Rough, 3, 85},
        {Ground::Sand, 3, 70},     {Ground::Sand, ShotRules::kWedge, 100},   {Ground::Patch, 6, 60},
        {Ground::Land, 0, 60},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShotRules::distanceKept(ShotRules::RuleSet::Championship, c.lie, c.club), c.kept) << groundClass(c.lie).name;
        EXPECT_EQ(ShotRules::distanceKept(ShotRules::RuleSet::Classic, c.lie, c.club), 100) << groundClass(c.lie).name;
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
