// The shot's rules on their own: the meter's climb, and single frames of a
// ball on level ground near a cup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Golf.h"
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

// The bar runs back at the meter's pace from where the power was stopped,
// from the top of the window at least, and stops past the start.
TEST(ShotRulesMeter, BarRunsBackToJustPastTheStart) {
    for (int club : {0, ShotRules::kPutter}) {
        int step = ShotRules::meterStep(club, ShotRules::kFrameMs);
        for (int power : {ShotRules::kFullPower, 40 << 16, 2 << 16}) {
            int from = std::max(power, ShotRules::kMark + ShotRules::kWindow);
            EXPECT_EQ(ShotRules::backReading(club, power, 0), from) << club;
            int reading = from;
            int steps = ShotRules::backSteps(club, power);
            for (int n = 1; n <= steps + 2; n++) {
                reading = ShotRules::meterBackAfterFrame(club, reading, ShotRules::kFrameMs);
                ASSERT_EQ(reading, ShotRules::backReading(club, power, n)) << club << " after " << n;
            }
            EXPECT_EQ(reading, ShotRules::kPastStart);
            EXPECT_GT(ShotRules::backReading(club, power, steps - 1), ShotRules::kPastStart);
            EXPECT_EQ(ShotRules::backReading(club, power, 1), from - step);
        }
    }
    EXPECT_FALSE(ShotRules::hasSecondStop(ShotRules::RuleSet::Classic));
    EXPECT_TRUE(ShotRules::hasSecondStop(ShotRules::RuleSet::Championship));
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

// Championship: the cup takes a ball crossing its middle below 4 yards a
// second (what runs on as far as 1.6 m/s on a real green), one off the middle
// only slower, none beyond its 2.125-inch edge.
TEST_F(ShotRulesFrame, ChampionshipCupLipsOutFastBalls) {
    makeGround(2, 0);  // no friction: the speed at the cup is the speed rolled
    m_rules->m_ruleSet = ShotRules::RuleSet::Championship;
    struct Case {
        double side, speed;  // inches beside the cup, yards a second towards it from half an inch short
        ShotRules::Move move;
    } cases[] = {
        {0, 3.9, ShotRules::Move::Holed},   {0, 4.1, ShotRules::Move::Flying},   {0, 11, ShotRules::Move::Flying},
        {1, 2.0, ShotRules::Move::Holed},   {1, 2.25, ShotRules::Move::Flying},  // 2.12 yards a second an inch out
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

// A shot flown over level fairway from (100, 400) yards northwards, curving
// by the second stop at reading; where it first comes down and, halfway
// there in time, how far it was off its line (yards, right positive).
struct CurvedFlight {
    double landingDegrees = 0, landingYards = 0, halfwayOff = 0, landingOff = 0;  // yards from the start
};

class ShotRulesCurve : public ShotRulesFrame {
protected:
    CurvedFlight fly(int club, int reading) {
        makeGround(2, 9830);
        roll(100 * kYard, 400 * kYard, 0);
        Golf::launchVelocity(club, ShotRules::kFullPower, 0, m_ball->m_velocity);
        ShotRules::curveLaunch(*m_ball, ShotRules::curveAngle(reading));
        std::vector<std::pair<double, double>> path;  // yards right of the line, yards along it
        for (int n = 0; n < 1000 && (path.empty() || m_ball->getPosition()->m_y > kLevel); n++) {
            frame();
            ref<Vector> p = m_ball->getPosition();
            path.push_back({(p->m_x - 100 * kYard) / double(kYard), (400 * kYard - p->m_z) / double(kYard)});
        }
        CurvedFlight f;
        f.landingOff = path.back().first;
        f.landingYards = std::hypot(path.back().first, path.back().second);
        f.landingDegrees = std::atan2(f.landingOff, f.landingYards) * 180 / M_PI;
        f.halfwayOff = path[path.size() / 2].first;
        return f;
    }
};

// On the mark straight; off it a draw (early, left) or a fade (late, right)
// by how far, 8 degrees at most; past the start a hard slice. The ball bends
// on its way: halfway through the flight it is well under half as far off
// its line as where it lands.
TEST_F(ShotRulesCurve, SecondStopCurvesTheFlightByItsDistanceFromTheMark) {
    struct Case {
        double percent;  // where the bar was stopped
        ShotRules::Curve kind;
        double degrees;  // where the ball comes down, right of the line
    } cases[] = {
        {5, ShotRules::Curve::Straight, 0},  {5.9, ShotRules::Curve::Straight, 0}, {4.1, ShotRules::Curve::Straight, 0},
        {7.5, ShotRules::Curve::Draw, -4},   {10, ShotRules::Curve::Draw, -8},     {60, ShotRules::Curve::Draw, -8},
        {2.5, ShotRules::Curve::Fade, 4},    {0, ShotRules::Curve::Fade, 8},       {-0.5, ShotRules::Curve::Slice, 20},
        {-5, ShotRules::Curve::Slice, 20},
    };
    for (int club : {0, 4, ShotRules::kWedge}) {
        for (const Case& c : cases) {
            int reading = static_cast<int>(std::lround(c.percent * 65536));
            EXPECT_EQ(ShotRules::curveKind(reading), c.kind) << c.percent;
            CurvedFlight f = fly(club, reading);
            EXPECT_NEAR(f.landingDegrees, c.degrees, 0.5 + std::abs(c.degrees) * 0.1) << "club " << club << " at " << c.percent;
            if (c.degrees != 0) {
                EXPECT_LT(std::abs(f.halfwayOff), std::abs(f.landingOff) * 0.4) << club << " " << c.percent;
            }
            if (c.kind != ShotRules::Curve::Slice) {
                EXPECT_NEAR(f.landingYards, fly(club, 5 << 16).landingYards, f.landingYards * 0.03) << club << " " << c.percent;
            }
        }
    }
}

// A putt never leaves the ground: its line turns at once, by a quarter of the stop's angle.
TEST_F(ShotRulesCurve, SecondStopTurnsAPuttsLine) {
    for (double percent : {5.0, 10.0, 0.0, -2.0}) {
        int reading = static_cast<int>(std::lround(percent * 65536));
        makeGround(4, 9830);
        roll(100 * kYard, 400 * kYard, 0);
        Golf::launchVelocity(ShotRules::kPutter, 50 << 16, 0, m_ball->m_velocity);
        ShotRules::curveLaunch(*m_ball, ShotRules::curveAngle(reading));
        EXPECT_EQ(m_ball->m_spin, 0);
        double degrees = std::atan2(m_ball->m_velocity->m_x, -m_ball->m_velocity->m_z) * 180 / M_PI;
        EXPECT_NEAR(degrees, ShotRules::curveAngle(reading) * 360.0 / 32768 / 4, 0.05) << percent;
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
