// The shot's arithmetic: launch speeds, the automatic club choice and the
// cup's path test, on a game object that is not running.
#include <gtest/gtest.h>

#include <cmath>

#include "Golf.h"
#include "ShotRules.h"
#include "Vphob.h"
#include "Vector.h"

namespace {

class ShotTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_game = new Golf();
        m_game->m_soundOff = true;
        m_game->m_ball = new Vsprite();
    }
    void TearDown() override { m_game = nullptr; }

    ref<Vector> launch(int club, int percent) {
        m_game->m_club = club;
        m_game->m_power = percent << 16;
        m_game->ballHit();
        return m_game->m_phob->m_velocity;
    }

    ref<Golf> m_game;
};

TEST_F(ShotTest, LaunchSpeeds) {
    ref<Vector> drive = launch(0, 100);  // the driver at full power: 17.49 up, 72.90 forward
    EXPECT_EQ(drive->m_x, -73);
    EXPECT_EQ(drive->m_y, 573134);
    EXPECT_EQ(drive->m_z, -2388717);
    struct Case {
        int percent, speed;
    } putts[] = {{100, 655339}, {50, 463395}};  // 20 and 14.14 yards a second, along the ground
    for (const Case& c : putts) {
        ref<Vector> v = launch(10, c.percent);
        EXPECT_EQ(v->m_y, 0);
        // Along the aim with the curve's cosine of 32767 for a whole 1.0.
        EXPECT_NEAR(std::hypot(v->m_x, v->m_z), c.speed * 32767.0 / 32768, 2) << c.percent;
    }
    ref<Vector> half = launch(0, 50);  // about 12.37 up and 51.55 forward
    EXPECT_NEAR(half->m_y / 32768.0, 12.37, 0.02);
    EXPECT_NEAR(half->m_z / 32768.0, -51.55, 0.02);
    EXPECT_EQ(m_game->m_strokes, 4);
    EXPECT_EQ(m_game->m_state, 0);
}

TEST_F(ShotTest, ClubForTheDistance) {
    struct Case {
        int distance, club;
    } cases[] = {
        {6553200, 2},                // 200 yards exactly: the 3-iron
        {6553200 + 32766, 1},        // 201: the 3-wood
        {300 * 32766, 0},            // beyond every club: the driver
        {80 * 32766, 8},             // 80: the 9-iron
        {1965960 - 3277, 9},         // just under 60 yards, off the green: the wedge
    };
    for (const Case& c : cases) {
        m_game->clubSelectDistance(c.distance);
        EXPECT_EQ(m_game->m_club, c.club) << c.distance;
    }
}

TEST_F(ShotTest, SquaredDistanceToThePath) {
    int yard = 32768;
    EXPECT_NEAR(ShotRules::distanceSquaredToLine(5 * yard, yard, 0, 0, 10 * yard, 0), yard, 8);
    EXPECT_NEAR(ShotRules::distanceSquaredToLine(5 * yard, 0, 0, 0, 10 * yard, 0), 0, 8);
    EXPECT_EQ(ShotRules::distanceSquaredToLine(11 * yard, 0, 0, 0, 10 * yard, 0), 0x7FFFFFFF);  // beyond the end
    EXPECT_EQ(ShotRules::distanceSquaredToLine(-yard, 0, 0, 0, 10 * yard, 0), 0x7FFFFFFF);      // before the start
    EXPECT_EQ(ShotRules::distanceSquaredToLine(0, 0, yard, yard, yard, yard), 0x7FFFFFFF);      // no path at all
}

}  // namespace
