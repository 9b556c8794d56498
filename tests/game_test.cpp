// Whole holes played in the headless host on the real maps: the script taps
// and presses keys as a player would, the test reads the game's state after.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>

#include "GameFolders.h"
#include "Golf.h"
#include "HeadlessHost.h"
#include "SoundLog.h"
#include "Vdisplay.h"
#include "Vmenu.h"
#include "VpolyTerrain.h"
#include "Vterrain.h"
#include "Vtext.h"
#include "Vector.h"

namespace fs = std::filesystem;

namespace {

// A game whose first shot of a hole may be set up somewhere else.
class TestGolf : public Golf {
public:
    void holeViewChange(int x, int z) override {
        if (m_place && m_strokes == 0) {
            auto place = m_place;
            m_place = nullptr;
            place(*this);
            return;
        }
        Golf::holeViewChange(x, z);
    }
    std::function<void(TestGolf&)> m_place;
};

class GameTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (m_game) m_game->removeAllStar();
        m_game = nullptr;
    }

    // Plays the script on hole `hole` of `course`; the game stays for inspection.
    void play(int course, int hole, const std::string& script, int w = 480, int h = 320) {
        HeadlessScript s;
        std::istringstream in(script);
        ASSERT_TRUE(s.parse(in, "script")) << s.m_error;
        m_game = new TestGolf();
        m_game->m_place = m_place;
        HeadlessHost host(s, w, h, m_dir.string());
        ref<TestGolf> game = m_game;
        host.run([game, course, hole](GameView& view) {
            game->init(new Vdisplay());
            game->startAt(course, hole);
            game->setWidthHeight(view.boundsWidth(), view.boundsHeight());
            game->m_presenter = &view;
            view.setViewport(game.get());
            game->run();
        });
    }

    int ballX() { return m_game->m_ball->getWx(); }
    std::string noteText() {
        if (!m_game->m_shotNote) return "";
        return static_cast<Vtext*>(m_game->m_shotNote->getChild().get())->m_text->c_str();
    }
    int ballZ() { return m_game->m_ball->getWz(); }
    int yardsBetween(int ax, int az, int bx, int bz) {
        double dx = (ax - bx) / 32768.0, dz = (az - bz) / 32768.0;
        return static_cast<int>(std::sqrt(dx * dx + dz * dz));
    }

    SoundLog m_sounds;
    test_support::GameFolders m_folders{"golf_game", "prefs", &m_sounds};
    const fs::path& m_dir = m_folders.dir();
    ref<TestGolf> m_game;
    std::function<void(TestGolf&)> m_place;
};

// A full drive: the meter is stopped after one second (about half power).
const char* kDrive =
    "at 1500 key 5\n"
    "at 2500 key 5\n"
    "at 30000 end\n";

TEST_F(GameTest, DriveFromTheFirstTeeSetsUpTheNextShot) {
    for (int course = 0; course < 3; course++) {
        play(course, 0, kDrive);
        const int* row = Golf::m_holeCoords[course * 18];
        // The map is there: the tee stands on fairway.
        EXPECT_EQ(m_game->m_terrain->getTexture(row[0] << 15, row[1] << 15), 2) << course;
        EXPECT_EQ(m_game->m_state, 6) << course;
        EXPECT_EQ(m_game->m_strokes, 1) << course;
        int x = ballX(), z = ballZ();
        EXPECT_GT(yardsBetween(x, z, row[0] << 15, row[1] << 15), 60) << course;
        EXPECT_TRUE(x > 0 && z > 0 && x < (512 << 15) && z < (512 << 15)) << course;
        // The camera stands behind the ball and the label tells the distance.
        EXPECT_EQ(m_game->m_perspective->getWx() != x || m_game->m_perspective->getWz() != z, true);
        int toCup = yardsBetween(x, z, row[2] << 15, row[3] << 15);
        EXPECT_STREQ(m_game->m_distanceLabel->toString()->c_str(), "Yards ") << course;
        EXPECT_NEAR(m_game->m_distanceLabel->getNumber(), toCup, 1) << course;
        EXPECT_EQ(m_game->m_parLabel->getNumber(), 2) << course;
        // The message tells the drive's length and the lie.
        std::string drive = "Drive " + std::to_string(Golf::groundDistance(row[0] << 15, row[1] << 15, x, z) / 32766) +
                            " yards, ";
        EXPECT_EQ(noteText().substr(0, drive.size()), drive) << course;
        // The wind in miles an hour: the air's speed in yards a second (the
        // flight runs 32000 of its 32768 time units a second), 2.045 mph each.
        double yardsPerSecond = m_game->m_windSpeed / 32768.0 * (196836 / 32768.0) * (1000 / 1024.0);
        int mph = 0;
        ASSERT_EQ(sscanf(m_game->m_windLabel->toString()->c_str(), "Wind %d mph", &mph), 1) << course;
        EXPECT_NEAR(mph, yardsPerSecond * 2.045, 0.51) << course;
        m_game->removeAllStar();
    }
}

// The key after a shot takes its message away and does what it does.
TEST_F(GameTest, TheNextKeyTakesTheMessageAwayAndActs) {
    play(0, 0, "at 1500 key 5\nat 2500 key 5\nat 29000 end\n");
    ASSERT_NE(noteText(), "");
    int aim = m_game->m_aim;
    m_game->removeAllStar();
    play(0, 0, "at 1500 key 5\nat 2500 key 5\nat 29000 key 6\nat 30000 end\n");
    EXPECT_EQ(noteText(), "");
    EXPECT_EQ(m_game->m_aim, aim + 128);
}

// A tap turns one step; a key, a keypad digit or an on-screen arrow held
// keeps turning, faster the longer it is held, and the camera follows the
// aim at every frame.
TEST_F(GameTest, AnAimKeyHeldKeepsTurning) {
    struct Case {
        const char* press;
        const char* release;
        int direction;
    };
    const Case cases[] = {
        {"press right", "release right", 1},
        {"press 4", "release 4", -1},
        {"down 165 303", "up 165 303", -1},  // the left arrow button
    };
    int start = 0;
    m_place = [&start](TestGolf& g) {
        g.Golf::holeViewChange(g.m_holeCoords[0][4] << 15, g.m_holeCoords[0][5] << 15);
        start = g.m_aim;
    };
    auto turned = [&](const Case& c, int heldMs) {
        play(0, 0, std::string("at 1000 ") + c.press + "\nat " + std::to_string(1000 + heldMs) + " " + c.release +
                       "\nat 4000 end\n");
        int a = (m_game->m_aim - start) * c.direction;
        EXPECT_EQ(m_game->m_perspective->getHeading(), m_game->m_aim & 32767) << c.press;
        m_game->removeAllStar();
        return a;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(turned(c, 100), 128) << c.press;  // a tap
        int second = turned(c, 1000), two = turned(c, 2000);
        EXPECT_GT(second, 10 * 128) << c.press;
        EXPECT_GT(two, 3 * second) << c.press;
        EXPECT_LT(two, 16384) << c.press;  // under half a turn in two seconds
    }
}

TEST_F(GameTest, OverheadViewAndBack) {
    play(0, 0,
         "at 1500 key 7\n"
         "at 2000 end\n");
    EXPECT_EQ(m_game->m_state, 4);
    EXPECT_TRUE(m_game->m_map->isLinked());
    EXPECT_FALSE(m_game->m_perspective->isLinked());
    m_game->removeAllStar();
    for (const char* back : {"9", "7"}) {
        play(0, 0, std::string("at 1500 key 7\nat 2000 key ") + back + "\nat 3000 end\n");
        EXPECT_EQ(m_game->m_state, 6) << back;
        EXPECT_TRUE(m_game->m_perspective->isLinked()) << back;
        EXPECT_FALSE(m_game->m_map->isLinked()) << back;
        m_game->removeAllStar();
    }
}

// Course 0's first tee lies 89 yards from the west edge: a drive turned a
// quarter to the left by a finger drag of 128 pixels leaves the map.
TEST_F(GameTest, BallOffTheMapIsOutOfBounds) {
    play(0, 0,
         "at 1000 down 240 150\n"
         "at 1005 move 112 150\n"
         "at 1010 up 112 150\n"
         "at 2000 key 5\n"
         "at 4000 key 5\n"
         "at 20000 end\n");
    const int* row = Golf::m_holeCoords[0];
    EXPECT_EQ(m_game->m_strokes, 2);  // the shot and the penalty
    EXPECT_EQ(m_game->m_state, 4);    // the overhead map shows where it went
    ASSERT_TRUE(m_game->m_shotNote);
    EXPECT_EQ(noteText(), "Out of bounds, one stroke");
    EXPECT_EQ(ballX() >> 15, row[0]);
    EXPECT_EQ(ballZ() >> 15, row[1]);
}

// Hole 3 of Brambleton Classic bends left: out of bounds from its tee puts
// the ball back with the tee's distance round the dog-leg and the camera
// towards the tee's aiming point, as after water.
TEST_F(GameTest, OutOfBoundsFromTheTeeKeepsTheTeesDistanceAndHeading) {
    int teeYards = 0, teeHeading = 0;
    m_place = [&](TestGolf& g) {
        g.Golf::holeViewChange(g.m_holeCoords[2][4] << 15, g.m_holeCoords[2][5] << 15);
        teeYards = g.m_distanceLabel->getNumber();
        teeHeading = g.m_perspective->getHeading();
    };
    // The tee lies 51 yards from the map's south edge: a drive turned round
    // by a drag of 256 pixels leaves it.
    play(0, 2,
         "at 1000 down 400 150\n"
         "at 1005 move 144 150\n"
         "at 1010 up 144 150\n"
         "at 2000 key 5\n"
         "at 3500 key 5\n"
         "at 20000 end\n");
    ASSERT_EQ(m_game->m_strokes, 2);
    ASSERT_EQ(m_game->m_state, 4);
    EXPECT_EQ(noteText(), "Out of bounds, one stroke");
    EXPECT_EQ(m_game->m_distanceLabel->getNumber(), teeYards);
    EXPECT_GT(teeYards, 480);
    // Every lie but the first tee's is seen a few degrees off at random.
    int off = (m_game->m_perspective->getHeading() - teeHeading) & 32767;
    EXPECT_LE(std::min(off, 32768 - off), 9 * 45);
    EXPECT_EQ(m_game->m_aim, m_game->m_perspective->getHeading());
}

// The first shot is played from half a yard before the cup, straight at it.
TEST_F(GameTest, PuttDropsIntoTheCupAndShowsTheCard) {
    m_place = [](TestGolf& g) {
        g.m_ball->setWxyz(g.m_cup->getWx(), g.m_cup->getWy(), g.m_cup->getWz() + 16384);
        g.Golf::holeViewChange(g.m_cup->getWx(), g.m_cup->getWz());
    };
    play(0, 0,
         "at 1500 key 5\n"
         "at 1800 key 5\n"
         "at 8000 end\n");
    EXPECT_EQ(m_game->m_state, 10);
    EXPECT_TRUE(m_game->m_card->isLinked());
    EXPECT_STREQ(m_game->m_cardTitle->toString()->c_str(), "Double Eagle!");
    EXPECT_EQ(m_game->m_hole, 1);  // the record now names the next hole
    EXPECT_EQ(m_game->m_roundScore, 1);
}

// The first shot rolls from the edge of the nearest water into it.
TEST_F(GameTest, WaterCostsAStrokeAndReplaysFromWhereTheShotWasPlayed) {
    int fromX = 0, fromZ = 0;
    m_place = [&fromX, &fromZ](TestGolf& g) {
        int tx = g.m_ball->getWx(), tz = g.m_ball->getWz();
        int64_t best = -1;
        int wx = 0, wz = 0;
        for (int z = 4; z < 508; z += 2) {
            for (int x = 4; x < 508; x += 2) {
                if (g.m_terrain->getTexture(x << 15, z << 15) != 3) continue;
                int64_t d = (int64_t(x << 15) - tx) * ((x << 15) - tx) / 32768 + (int64_t(z << 15) - tz) * ((z << 15) - tz) / 32768;
                if (best < 0 || d < best) {
                    best = d;
                    wx = x;
                    wz = z;
                }
            }
        }
        ASSERT_GE(best, 0);
        // Walk back from the water towards the tee until the ground is dry and 2 yards on.
        double dx = (tx / 32768.0 - wx), dz = (tz / 32768.0 - wz), len = std::sqrt(dx * dx + dz * dz);
        dx /= len;
        dz /= len;
        double px = wx, pz = wz;
        while (g.m_terrain->getTexture(int(px * 32768), int(pz * 32768)) == 3) {
            px += dx * 0.25;
            pz += dz * 0.25;
        }
        px += dx * 2;
        pz += dz * 2;
        fromX = int(px * 32768);
        fromZ = int(pz * 32768);
        g.m_ball->setWxyz(fromX, g.m_terrain->getHeight(fromX, fromZ), fromZ);
        g.Golf::holeViewChange(wx << 15, wz << 15);
        g.clubSelect(10);
    };
    play(0, 0,
         "at 1500 key 5\n"
         "at 2300 key 5\n"
         "at 25000 end\n");
    EXPECT_EQ(m_game->m_strokes, 2);
    EXPECT_EQ(noteText(), "Water hazard, one stroke");
    EXPECT_EQ(m_game->m_state, 6);
    EXPECT_NEAR(ballX(), fromX, 2);
    EXPECT_NEAR(ballZ(), fromZ, 2);
}

TEST_F(GameTest, ResizeDuringAHoleKeepsTheHole) {
    play(0, 2,
         "at 1500 resize 320 480\n"
         "at 2500 shot turned.png\n"
         "at 3000 end\n");
    EXPECT_EQ(m_game->m_hole, 2);
    EXPECT_EQ(m_game->m_state, 6);
    EXPECT_EQ(m_game->m_width, 320);
    EXPECT_EQ(m_game->m_perspective->getWidth(), 320);
    EXPECT_TRUE(m_game->m_perspectiveMenu->isLinked());
}

}  // namespace
