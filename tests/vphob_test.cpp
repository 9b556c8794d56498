/*
 * Checks how a Vphob ball moves over a VpolyTerrain, in fixed point where 32768 is one yard, one
 * second or the factor one. Helpers build a flat or sloped terrain and place a ball on it; a test
 * then runs whole steps, or calls belowGround or calcForces alone with the needed fields set by
 * hand. Gravity is a static member shared by the balls, so the fixture sets it before each test
 * and restores it afterwards.
 */
#include <gtest/gtest.h>

#include "Vilib.h"
#include "Vphob.h"
#include "VpolyTerrain.h"

namespace {

constexpr int YARD = 32768;
constexpr int GRAVITY = -359834;
constexpr int LEVEL = 40 * 4096;  // the fixture's ground height

// A 512 x 512 terrain of one class (colour index 0) at LEVEL.
ref<VpolyTerrain> flatTerrain(int friction, int restitution) {
    ref<VpolyTerrain> t = new VpolyTerrain();
    t->init(512, 512, 2048, 4);
    t->finish();
    // Class 0 gets its height of 40 steps before makeHeight runs. A step is 4096, an eighth of a
    // yard, so the ground lies at 5 yards.
    t->setColor(0, LEVEL / 4096);
    t->makeHeight();
    t->setFrictionRestitution(0, friction, restitution);
    return t;
}

// The same terrain, rising by one height step per cell eastwards.
ref<VpolyTerrain> eastSlope(int friction) {
    ref<VpolyTerrain> t = flatTerrain(friction, 0);
    for (int j = 0; j < 256; j++) {
        // From i = 128 on the cast stores a negative byte. The slope tests start at x = 256 yards,
        // cell 128 at two yards a cell, so the sliding ball crosses that wrap.
        for (int i = 0; i < 256; i++) t->m_heights[j * 256 + i] = static_cast<signed char>(i);
    }
    return t;
}

// Counts the sub-steps through the force computation that starts each one.
class CountingPhob : public Vphob {
public:
    // The base call must stay, or the counted sub-steps would compute no forces.
    void calcForces() override {
        m_calls++;
        Vphob::calcForces();
    }
    int m_calls = 0;
};

class VphobTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedGravity = Vphob::m_gravity;
        Vphob::m_gravity = GRAVITY;
    }
    void TearDown() override { Vphob::m_gravity = m_savedGravity; }

    ref<Vphob> ballOn(ref<VpolyTerrain> t, int x, int y, int z) {
        ref<Vphob> b = new Vphob();
        b->setGround(t);
        b->setPosition(x, y, z);
        return b;
    }
    int m_savedGravity = 0;
};

TEST_F(VphobTest, StartsWithDragAndZeroVectors) {
    ref<Vphob> b = new Vphob();
    EXPECT_EQ(b->m_drag, 1);
    EXPECT_FALSE(b->m_onGround);
    for (ref<Vector> v : {b->m_accel, b->m_normal, b->m_slideDir, b->m_force, b->m_position, b->m_scratch1,
                          b->m_scratch2, b->m_velocity, b->m_wind}) {
        ASSERT_TRUE(v);
        EXPECT_EQ(v->m_x | v->m_y | v->m_z, 0);
    }
    EXPECT_EQ(b->getPosition().get(), b->m_position.get());
}

TEST_F(VphobTest, StepsInSixtyFourthsOfASecond) {
    // Time is cut into pieces of 512 and a shorter rest: 1920 = 3 * 512 + 384. The expected
    // velocity is summed piece by piece because fmul rounds each product; a single product over
    // 1920 would come out differently.
    struct Case {
        int time, subSteps, velocity;
    } cases[] = {
        {1920, 4, 3 * V::fmul(GRAVITY, 512) + V::fmul(GRAVITY, 384)},
        {512, 1, V::fmul(GRAVITY, 512)},
        {100, 1, V::fmul(GRAVITY, 100)},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        ref<CountingPhob> b = new CountingPhob();
        b->setGround(flatTerrain(9830, 0));
        b->setPosition(100 * YARD, LEVEL + 100 * YARD, 100 * YARD);
        b->m_drag = 0;
        b->step(c.time);
        EXPECT_EQ(b->m_calls, c.subSteps) << c.time;
        EXPECT_EQ(b->m_velocity->m_y, c.velocity) << c.time;
    }
}

TEST_F(VphobTest, BallAtRestOnLevelGroundStaysPut) {
    ref<Vphob> b = ballOn(flatTerrain(9830, 0), 256 * YARD, LEVEL, 300 * YARD);
    // Each call makes two sub-steps. The checks are exact, so a single unit of drift left after
    // the 6.25 seconds fails.
    for (int i = 0; i < 200; i++) b->step(1024);
    EXPECT_EQ(b->m_position->m_x, 256 * YARD);
    EXPECT_EQ(b->m_position->m_y, LEVEL);
    EXPECT_EQ(b->m_position->m_z, 300 * YARD);
    EXPECT_EQ(b->m_velocity->m_x | b->m_velocity->m_y | b->m_velocity->m_z, 0);
}

TEST_F(VphobTest, WaterStopsTheBallDead) {
    // Friction is a full one and restitution 0, so contact leaves no speed in any direction. The
    // ball starts 4096 units up and falls at least 5120 in the one sub-step, enough to touch.
    ref<Vphob> b = ballOn(flatTerrain(32768, 0), 200 * YARD, LEVEL + YARD / 8, 200 * YARD);
    b->setVelocity(30 * YARD, -10 * YARD, -5 * YARD);
    b->step(512);
    ASSERT_TRUE(b->m_onGround);
    EXPECT_EQ(b->m_velocity->m_x | b->m_velocity->m_y | b->m_velocity->m_z, 0);
    int x = b->m_position->m_x, z = b->m_position->m_z;
    // Afterwards the friction of the last contact only rocks it by a hair.
    for (int i = 0; i < 50; i++) b->step(1024);
    EXPECT_NEAR(b->m_position->m_x, x, YARD / 100);
    EXPECT_NEAR(b->m_position->m_z, z, YARD / 100);
    EXPECT_EQ(b->m_position->m_y, LEVEL);
}

TEST_F(VphobTest, RestitutionScalesTheRebound) {
    Vphob::m_gravity = 0;
    struct Case {
        int restitution, before, after;
    } cases[] = {{16384, -20 * YARD, 10 * YARD}, {0, -20 * YARD, 0}, {32768, -8 * YARD, 8 * YARD}};
    for (const Case& c : cases) {
        // Without gravity the rebound is exact: 16384 is one half and turns 20 yards a second down
        // into 10 up. Even the slowest case covers 4096 units in the sub-step, well past the 100
        // to the ground.
        ref<Vphob> b = ballOn(flatTerrain(9830, c.restitution), 50 * YARD, LEVEL + 100, 50 * YARD);
        b->m_drag = 0;
        b->setVelocity(0, c.before, 0);
        b->step(512);
        EXPECT_TRUE(b->m_onGround);
        EXPECT_EQ(b->m_normal->m_y, YARD);
        EXPECT_EQ(b->m_velocity->m_y, c.after) << c.restitution;
        EXPECT_EQ(b->m_position->m_y, LEVEL);
    }
}

TEST_F(VphobTest, ExactlyAtGroundHeightIsNoContact) {
    Vphob::m_gravity = 0;
    ref<Vphob> b = ballOn(flatTerrain(9830, 0), 50 * YARD, LEVEL, 50 * YARD);
    EXPECT_EQ(b->belowGround(), 0);
    EXPECT_EQ(b->m_altitude, 0);
    // One unit lower is contact: belowGround then lifts the ball to the surface and takes over the
    // friction of the terrain class.
    b->setPosition(50 * YARD, LEVEL - 1, 50 * YARD);
    EXPECT_EQ(b->belowGround(), 1);
    EXPECT_EQ(b->m_position->m_y, LEVEL);
    EXPECT_EQ(b->m_friction, 9830);
}

TEST_F(VphobTest, DragOpposesTheAirSpeedAndWindActsOnlyAboveOneYard) {
    struct Case {
        int altitude, windX, accelX;
    } cases[] = {
        {100 * YARD, 0, -8000},        // 20 y/s east: 400 / 32768 of it back
        {100 * YARD, 20 * YARD, 0},    // carried by the wind: no air speed
        {YARD + 1, 20 * YARD, 0},
        {YARD, 20 * YARD, -8000},      // one yard up: the wind does not reach
        {0, -10 * YARD, -8000},
    };
    for (const Case& c : cases) {
        ref<Vphob> b = new Vphob();
        b->setVelocity(20 * YARD, 0, 0);
        b->m_wind->m_x = c.windX;
        // calcForces reads the height above ground from here, so no terrain is needed. In the last
        // case the headwind must not count, or the air speed would be 30 instead of 20.
        b->m_altitude = c.altitude;
        b->calcForces();
        EXPECT_EQ(b->m_accel->m_x, c.accelX) << c.altitude << " " << c.windX;
        EXPECT_EQ(b->m_accel->m_z, 0);
        EXPECT_EQ(b->m_accel->m_y, GRAVITY);
    }
}

TEST_F(VphobTest, NoDragNoWindWithDragOff) {
    ref<Vphob> b = new Vphob();
    b->m_drag = 0;
    b->setVelocity(40 * YARD, 20 * YARD, -60 * YARD);
    b->m_wind->m_x = 15 * YARD;
    b->m_altitude = 30 * YARD;
    b->calcForces();
    EXPECT_EQ(b->m_accel->m_x, 0);
    EXPECT_EQ(b->m_accel->m_y, GRAVITY);
    EXPECT_EQ(b->m_accel->m_z, 0);
}

TEST_F(VphobTest, SpeedForDragIsTheCheapEstimate) {
    // Along z the estimate is 11/32 of the speed: 20 y/s counts as 6.
    ref<Vphob> b = new Vphob();
    b->setVelocity(0, 0, -20 * YARD);
    b->m_altitude = 100 * YARD;
    b->calcForces();
    // The drag factor is the square of the estimate in whole yards: 6 * 6 = 36 here, 20 * 20 = 400
    // for the eastward speed above.
    EXPECT_EQ(b->m_accel->m_z, V::fmul(36, 20 * YARD));
}

TEST_F(VphobTest, FrictionHoldsTheBallOnAGentleSlope) {
    // 9830 is a friction of 0.3, well above the slope's 1/16.
    ref<VpolyTerrain> t = eastSlope(9830);
    ref<Vphob> b = ballOn(t, 256 * YARD, t->getHeight(256 * YARD, 256 * YARD), 256 * YARD);
    for (int i = 0; i < 64; i++) b->step(512);
    EXPECT_NEAR(b->m_position->m_x, 256 * YARD, YARD / 100);
}

TEST_F(VphobTest, BallSlidesDownhillWithoutFriction) {
    // A rise of 1/16: after one second about 0.0623 g = 0.68 y/s westwards, 0.34 yards down.
    ref<VpolyTerrain> t = eastSlope(0);
    ref<Vphob> b = ballOn(t, 256 * YARD, t->getHeight(256 * YARD, 256 * YARD), 256 * YARD);
    for (int i = 0; i < 64; i++) b->step(512);
    EXPECT_NEAR(b->m_velocity->m_x, -22400, 1000);
    EXPECT_NEAR(b->m_position->m_x, 256 * YARD - 11200, 600);
    EXPECT_EQ(b->m_position->m_z, 256 * YARD);
    // The surface's normal leans west, away from the rise.
    EXPECT_LT(b->m_normal->m_x, 0);
    EXPECT_GT(b->m_normal->m_y, 32000);
}

TEST_F(VphobTest, OffTheTerrainTheBallUsesClassZero) {
    ref<VpolyTerrain> t = flatTerrain(9830, 0);
    // Both x and z lie outside the 512 yards of terrain, where m_outsideHeight serves as the
    // ground.
    ref<Vphob> b = ballOn(t, -5 * YARD, t->m_outsideHeight - 1, 600 * YARD);
    EXPECT_EQ(b->belowGround(), 1);
    EXPECT_EQ(b->m_friction, 9830);
    EXPECT_EQ(b->m_position->m_y, t->m_outsideHeight);
}

TEST_F(VphobTest, WithoutTerrainNothingIsTouched) {
    ref<Vphob> b = new Vphob();
    b->setPosition(0, -YARD, 0);
    EXPECT_EQ(b->belowGround(), 0);
}

}  // namespace
