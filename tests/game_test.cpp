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
#include "ShotRules.h"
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
    void keyOverhead() override {
        if (m_watchMap) m_watchMap(*this);
        Golf::keyOverhead();
    }
    void keyPerspective() override {
        Golf::keyPerspective();
        if (m_watchAim) m_watchAim(*this);
    }
    std::function<void(TestGolf&)> m_place;
    std::function<void(TestGolf&)> m_watchMap;  // each frame of the overhead map
    std::function<void(TestGolf&)> m_watchAim;  // each frame behind the ball, after its keys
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
        m_game->m_watchMap = m_watchMap;
        m_game->m_watchAim = m_watchAim;
        HeadlessHost host(s, w, h, m_dir.string());
        ref<TestGolf> game = m_game;
        int rules = m_rules;
        host.run([game, course, hole, rules](GameView& view) {
            game->init(new Vdisplay());
            game->startAt(course, hole);
            game->playByRules(rules);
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
    std::function<void(TestGolf&)> m_watchMap;
    std::function<void(TestGolf&)> m_watchAim;
    int m_rules = -1;  // ShotRules::RuleSet; -1: as New Game says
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

// Championship: after the power stop the bar runs back, and the second stop
// sets the curve; stopped early it draws, left to run out past the start it
// stops by itself with a spoiled swing's sound and slices. Classic has no
// second stop: the same keys play the shot straight. A cancel while the bar
// runs back abandons the swing.
TEST_F(GameTest, ChampionshipMeterHasASecondStop) {
    struct Case {
        int rules;
        const char* script;
        ShotRules::Curve curve;
        const char* firstLine;  // of the message after the shot
        bool bad;               // the spoiled swing's sound
    } cases[] = {
        {1, "at 1500 key 5\nat 2500 key 5\nat 2700 key 5\nat 30000 end\n", ShotRules::Curve::Draw, "Draw", false},
        {1, "at 1500 key 5\nat 2500 key 5\nat 30000 end\n", ShotRules::Curve::Slice, "Slice!", true},
        {0, "at 1500 key 5\nat 2500 key 5\nat 2700 key 5\nat 30000 end\n", ShotRules::Curve::Straight, "Drive", false},
        // A touch, Enter and Space stop it too.
        {1, "at 1500 key 5\nat 2500 tap 240 160\nat 2700 tap 240 160\nat 30000 end\n", ShotRules::Curve::Draw, "Draw", false},
        {1, "at 1500 key 5\nat 2500 key enter\nat 2700 key space\nat 30000 end\n", ShotRules::Curve::Draw, "Draw", false},
    };
    std::vector<double> degrees;  // from the tee to where each drive ends, east of north
    for (const Case& c : cases) {
        m_rules = c.rules;
        m_game = nullptr;
        testing::internal::CaptureStdout();
        play(0, 0, c.script);
        std::string sounds = testing::internal::GetCapturedStdout();
        EXPECT_EQ(m_game->m_strokes, 1) << c.script;
        EXPECT_EQ(m_game->m_curveKind, c.curve) << c.script;
        EXPECT_EQ(noteText().substr(0, std::string(c.firstLine).size()), c.firstLine) << c.script;
        EXPECT_EQ(sounds.find("sound bad") != std::string::npos, c.bad) << c.script;
        const int* row = Golf::m_holeCoords[0];
        degrees.push_back(std::atan2(ballX() - (row[0] << 15), (row[1] << 15) - ballZ()) * 180 / M_PI);
        m_game->removeAllStar();
    }
    // From the tee, the drawn drive ends left of the straight one, the sliced one far right.
    EXPECT_LT(degrees[0], degrees[2] - 4);
    EXPECT_GT(degrees[1], degrees[2] + 15);
    m_rules = 1;
    play(0, 0, "at 1500 key 5\nat 2500 key 5\nat 2700 key backspace\nat 4000 end\n");
    EXPECT_EQ(m_game->m_state, GameState::Aiming);
    EXPECT_EQ(m_game->m_strokes, 0);
    EXPECT_FALSE(m_game->m_meterFrame->isLinked());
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
    // Frame by frame while held: many small steps, none a third of the old
    // camera's 11-degree swing, the camera on the aim at every frame.
    int frames = 0, turning = 0, largest = 0, offAim = 0, last = 0;
    m_watchAim = [&](TestGolf& g) {
        if (frames++ > 0 && g.m_aim != last) {
            turning++;
            largest = std::max(largest, std::abs(g.m_aim - last));
        }
        offAim += ((g.m_perspective->getHeading() - g.m_aim) & 32767) != 0;
        last = g.m_aim;
    };
    for (const Case& c : cases) {
        frames = turning = largest = offAim = 0;
        EXPECT_EQ(turned(c, 100), 128) << c.press;  // a tap
        frames = turning = largest = offAim = 0;
        int second = turned(c, 1000);
        EXPECT_GT(turning, 15) << c.press;
        EXPECT_LT(largest, 1001 / 3) << c.press;
        EXPECT_EQ(offAim, 0) << c.press;
        int two = turned(c, 2000);
        EXPECT_GT(second, 10 * 128) << c.press;
        EXPECT_GT(two, 3 * second) << c.press;
        EXPECT_LT(two, 16384) << c.press;  // under half a turn in two seconds
    }
    m_watchAim = nullptr;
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

// A screen rectangle of a drawn sprite, and whether two overlap.
struct Box {
    int x0, y0, x1, y1;
};
Box boxOf(Vsprite& s) { return {s.m_x0, s.m_y0, s.m_x1, s.m_y1}; }
bool overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }
bool inside(const Box& a, int w, int h) { return a.x0 >= 0 && a.y0 >= 0 && a.x1 <= w && a.y1 <= h; }

// The map and its sea cover the whole screen at every zoom, whatever the
// screen's shape: nothing of the view behind the ball (its sky's top row is
// one colour) is left beside it; the marks stay readable.
TEST_F(GameTest, MapCoversTheScreenAtEveryZoom) {
    std::string script = "at 1500 key 7\n";
    for (int i = 0; i < 8; i++) script += "at " + std::to_string(2000 + i * 100) + " key 3\n";
    for (int i = 0; i < 12; i++) script += "at " + std::to_string(3000 + i * 100) + " key 1\n";
    script += "at 4600 end\n";
    const int sky = 0x005995;
    for (auto [w, h] : {std::pair{1920, 1080}, {2560, 1440}, {480, 320}, {320, 480}, {176, 208}}) {
        int frames = 0, uncovered = 0, skyPixels = 0, cutWhole = 0, smallestBall = 1 << 30, smallestScale = 1 << 30,
            largestScale = 0;
        m_watchMap = [&](TestGolf& g) {
            if (g.m_state != GameState::Overhead || !g.m_map->isLinked()) return;
            frames++;
            if (frames < 3) return;  // the map is drawn in the frame after it opens
            Vsprite& map = *g.m_map;
            if (map.m_x0 > 0 || map.m_y0 > 0 || map.m_x1 < w || map.m_y1 < h) uncovered++;
            for (int i = 0; i < g.m_pixels.length; i++) skyPixels += (g.m_pixels[i] & 0xFFFFFF) == sky;
            smallestBall = std::min(smallestBall, g.m_mapBall->m_x1 - g.m_mapBall->m_x0);
            smallestScale = std::min(smallestScale, map.getScale());
            if (map.getScale() == std::min(w, h) * 64) {
                int x = map.getX() >> 15, y = map.getY() >> 15, side = std::min(w, h);
                cutWhole += x < 0 || y < 0 || x + side > w || y + side > h;
            }
            largestScale = std::max(largestScale, map.getScale());
        };
        play(0, 0, script, w, h);
        std::string size = std::to_string(w) + "x" + std::to_string(h);
        EXPECT_GT(frames, 20) << size;
        EXPECT_EQ(uncovered, 0) << size;
        EXPECT_EQ(skyPixels, 0) << size;
        EXPECT_GE(smallestBall, 8) << size;
        // Fully out the whole map shows across the shorter side; in, a yard is 8 pixels.
        EXPECT_EQ(smallestScale, std::min(w, h) * 64) << size;
        EXPECT_EQ(cutWhole, 0) << size;
        EXPECT_GE(largestScale, 262144) << size;
        m_game->removeAllStar();
    }
    m_watchMap = nullptr;
}

// On every hole of the three courses the map opens with the ball and the
// flag on the screen and clear of the panel, and zooms out from there
// unless the whole map already shows.
TEST_F(GameTest, MapOpensFramingBallAndFlagOnEveryHole) {
    const int w = 480, h = 320;
    for (int course = 0; course < 3; course++) {
        for (int hole = 0; hole < 18; hole++) {
            int frames = 0, opening = 0, after = 0;
            Box ball{}, flag{}, panel{};
            m_watchMap = [&](TestGolf& g) {
                if (g.m_state != GameState::Overhead) return;
                if (++frames == 10) {
                    ball = boxOf(*g.m_mapBall);
                    for (ref<Vsprite> c = g.m_map->getChild(); c; c = c->m_next) {
                        if (c->getImage() == Picture::Flag) flag = boxOf(*c);
                    }
                    panel = boxOf(*g.m_infoPanel);
                    opening = g.m_map->getScale();
                }
                after = g.m_map->getScale();
            };
            play(course, hole, "at 1500 key 7\nat 2000 key 3\nat 2400 end\n", w, h);
            std::string at = "course " + std::to_string(course + 1) + " hole " + std::to_string(hole + 1);
            ASSERT_GT(frames, 10) << at;
            EXPECT_TRUE(inside(ball, w, h)) << at;
            EXPECT_TRUE(inside(flag, w, h)) << at << " flag " << flag.x0 << "," << flag.y0 << " " << flag.x1 << "," << flag.y1;
            EXPECT_GT(flag.x1, flag.x0) << at;
            EXPECT_GT(panel.x1, panel.x0) << at;
            EXPECT_FALSE(overlap(ball, panel)) << at;
            EXPECT_FALSE(overlap(flag, panel)) << at;
            if (opening > m_game->m_mapScale) {
                EXPECT_LT(after, opening) << at;
            }
            m_game->removeAllStar();
        }
    }
    m_watchMap = nullptr;
}

// The map's aim line runs from the ball along the aim to where a full swing
// of the chosen club comes down with no wind: about 0.9 of the club's range
// for the driver off the first tee, the putt's full roll on a green (aimed
// away from the cup, which would stop it). '0'
// hides it with the other controls and shows it again.
TEST_F(GameTest, MapAimLineEndsWhereAFullSwingComesDown) {
    struct Case {
        int course, hole;
        bool onGreen;
        double least, most;  // of the club's range
    } cases[] = {{0, 0, false, 0.8, 1.0}, {1, 0, false, 0.8, 1.0}, {0, 0, true, 0.3, 1.5}};
    for (const Case& c : cases) {
        int shownThen = -1, hiddenThen = -1;
        double along = 0, aside = 0;
        int club = -1;
        m_watchMap = [&](TestGolf& g) {
            bool shown = g.m_aimLine && g.m_aimLine->isLinked();
            if (g.m_menuHidden) {
                hiddenThen = shown;
                return;
            }
            shownThen = shown;
            if (!shown) return;
            ref<Vsprite> landing;
            for (ref<Vsprite> d = g.m_aimLine->getChild(); d; d = d->m_next) landing = d;
            double dx = (landing->getX() - g.m_ball->getWx()) / 32768.0;
            double dz = (landing->getY() - g.m_ball->getWz()) / 32768.0;
            double ax = std::sin(g.m_aim * M_PI / 16384), az = -std::cos(g.m_aim * M_PI / 16384);
            along = dx * ax + dz * az;
            aside = std::abs(dx * az - dz * ax);
            club = g.m_club;
        };
        if (c.onGreen) {
            m_place = [](TestGolf& g) {
                g.m_ball->setWxyz(g.m_cup->getWx() + (6 << 15), g.m_cup->getWy(), g.m_cup->getWz());
                // Aimed away from the cup: the putt rolls its whole length.
                g.Golf::holeViewChange(g.m_cup->getWx() + (20 << 15), g.m_cup->getWz());
            };
        }
        play(c.course, c.hole, "at 1500 key 7\nat 2000 key 0\nat 2200 key 0\nat 2500 end\n");
        m_place = nullptr;
        std::string at = "course " + std::to_string(c.course + 1) + (c.onGreen ? " green" : " tee");
        ASSERT_GE(club, 0) << at;
        EXPECT_EQ(c.onGreen, club == 10) << at << " club " << club;
        double range = Golf::m_clubRangeLoft[club][0] / 32768.0;
        EXPECT_GE(along, c.least * range) << at;
        EXPECT_LE(along, c.most * range) << at;
        EXPECT_LT(aside, 0.02 * range) << at;
        EXPECT_EQ(shownThen, 1) << at;
        EXPECT_EQ(hiddenThen, 0) << at;
        m_game->removeAllStar();
    }
    m_watchMap = nullptr;
}

// Behind the ball a ring marks where the chosen club's full shot comes down
// with no wind, the same spot as the map's aim line: it follows the aim and
// the club, shows on the screen in its own yellow, and '0' hides it with the
// other controls.
TEST_F(GameTest, LandingMarkBehindTheBallFollowsTheAimAndTheClub) {
    struct Case {
        const char* keys;
        bool onGreen, shown;
        int club;
    } cases[] = {
        {"", false, true, 0},
        {"at 1500 key 6\nat 1600 key 6\n", false, true, 0},
        {"at 1500 key 1\nat 1800 key 9\n", false, true, 8},
        {"at 1500 key 0\n", false, false, 0},
        {"at 1500 key 0\nat 1800 key 0\n", false, true, 0},
        {"", true, true, 10},
    };
    for (const Case& c : cases) {
        if (c.onGreen) {
            m_place = [](TestGolf& g) {
                g.m_ball->setWxyz(g.m_cup->getWx() + (6 << 15), g.m_cup->getWy(), g.m_cup->getWz());
                g.Golf::holeViewChange(g.m_cup->getWx() + (20 << 15), g.m_cup->getWz());
            };
        }
        play(0, 0, std::string(c.keys) + "at 2500 end\n");
        m_place = nullptr;
        TestGolf& g = *m_game;
        std::string at = std::string(c.onGreen ? "green " : "tee ") + c.keys;
        ASSERT_EQ(g.m_state, GameState::Aiming) << at;
        ASSERT_EQ(g.m_club, c.club) << at;
        ASSERT_EQ(g.m_landingMark->isLinked(), c.shown) << at;
        if (!c.shown) {
            m_game->removeAllStar();
            continue;
        }
        double dx = (g.m_landingMark->getWx() - g.m_ball->getWx()) / 32768.0;
        double dz = (g.m_landingMark->getWz() - g.m_ball->getWz()) / 32768.0;
        double ax = std::sin(g.m_aim * M_PI / 16384), az = -std::cos(g.m_aim * M_PI / 16384);
        double range = Golf::m_clubRangeLoft[c.club][0] / 32768.0;
        double along = dx * ax + dz * az, aside = std::abs(dx * az - dz * ax);
        EXPECT_GE(along, (c.onGreen ? 0.3 : 0.8) * range) << at;
        EXPECT_LE(along, (c.onGreen ? 1.5 : 1.0) * range) << at;
        EXPECT_LT(aside, 0.02 * range) << at;
        // In view, 24 to 48 pixels across, its yellow drawn.
        Box box = boxOf(*g.m_landingMark);
        EXPECT_TRUE(inside(box, 480, 320)) << at;
        EXPECT_GE(box.x1 - box.x0, 24) << at;
        EXPECT_LE(box.x1 - box.x0, 48) << at;
        int yellow = 0;
        for (int y = std::max(box.y0, 0); y < std::min(box.y1, 320); y++) {
            for (int x = std::max(box.x0, 0); x < std::min(box.x1, 480); x++) {
                int p = g.m_pixels[y * 480 + x];
                yellow += ((p >> 16) & 255) > 200 && ((p >> 8) & 255) > 170 && (p & 255) < 90;
            }
        }
        EXPECT_GE(yellow, 10) << at;
        m_game->removeAllStar();
    }
}

// The ring flies by the rules in play: from the rough the Championship
// rules keep 85 % of a shot's distance, the Classic rules all of it.
TEST_F(GameTest, LandingMarkKeepsTheLiesShareOfTheDistanceUnderTheRules) {
    double carried[2] = {};
    for (int rules : {0, 1}) {
        m_rules = rules;
        m_place = [](TestGolf& g) {
            // The rough nearest the tee, aimed at the cup.
            int tx = g.m_ball->getWx() >> 15, tz = g.m_ball->getWz() >> 15, best = -1, bx = 0, bz = 0;
            for (int z = 0; z < 512; z += 2) {
                for (int x = 0; x < 512; x += 2) {
                    int d = (x - tx) * (x - tx) + (z - tz) * (z - tz);
                    if ((best >= 0 && d >= best) || g.m_terrain->groundAt(x << 15, z << 15) != Ground::Rough) continue;
                    best = d;
                    bx = x << 15;
                    bz = z << 15;
                }
            }
            g.m_ball->setWxyz(bx, g.m_terrain->getHeight(bx, bz), bz);
            g.Golf::holeViewChange();
            g.clubSelect(5);
        };
        play(0, 0, "at 1500 end\n");
        ASSERT_EQ(m_game->m_terrain->groundAt(ballX(), ballZ()), Ground::Rough) << rules;
        ASSERT_TRUE(m_game->m_landingMark->isLinked()) << rules;
        carried[rules] = yardsBetween(ballX(), ballZ(), m_game->m_landingMark->getWx(), m_game->m_landingMark->getWz());
        m_game->removeAllStar();
    }
    m_rules = -1;
    m_place = nullptr;
    EXPECT_GT(carried[0], 100);
    EXPECT_NEAR(carried[1] / carried[0], 0.85, 0.05);
}

// From 800 x 600 up the panel takes the 24-pixel font and the touch buttons
// are 108 pixels with icons half as large again, every icon on the screen;
// below that, the 16-pixel font and icons of their own size.
TEST_F(GameTest, LargeScreensTakeTheLargeFontAndLargerButtons) {
    struct Case {
        int w, h, line, button, leastIcon;
    } cases[] = {{480, 320, 16, 72, 32}, {799, 600, 16, 72, 32}, {800, 600, 24, 108, 48},
                 {960, 640, 24, 108, 48}, {1920, 1080, 24, 108, 48}, {2560, 1440, 24, 108, 48}};
    for (const Case& c : cases) {
        play(0, 0, "at 1500 end\n", c.w, c.h);
        std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_EQ(Vtext::m_fontDefault->getHeight(), c.line) << at;
        EXPECT_GE(m_game->m_holeLabel->getHeight(), c.line) << at;
        ref<Vmenu> menu = m_game->m_perspectiveMenu;
        ASSERT_TRUE(menu->isLinked()) << at;
        EXPECT_EQ(menu->m_buttonSize, c.button) << at;
        int buttons = 0;
        for (ref<Vsprite> b = menu->getChild(); b; b = b->m_next, buttons++) {
            Box icon = boxOf(*b->getChild());
            EXPECT_GE(std::min(icon.x1 - icon.x0, icon.y1 - icon.y0), c.leastIcon) << at << " " << char(b->getId());
            EXPECT_LE(std::max(icon.x1 - icon.x0, icon.y1 - icon.y0), c.leastIcon * 3 / 2) << at;
            // An icon's clear margin may run off the screen's edge, its drawing not.
            int margin = (icon.x1 - icon.x0) / 8;
            Box drawn{icon.x0 + margin, icon.y0 + margin, icon.x1 - margin, icon.y1 - margin};
            EXPECT_TRUE(inside(drawn, c.w, c.h)) << at << " " << char(b->getId());
        }
        EXPECT_EQ(buttons, 6) << at;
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

// A window resized while the card after a hole shows: the card is laid out
// again for the new size, both nines side by side where they fit, else one
// at a time, whole on the screen and centred.
TEST_F(GameTest, CardAfterAHoleIsLaidOutAgainWhenTheScreenIsResized) {
    struct Case {
        int w, h, toW, toH;
        bool paged;
    } cases[] = {{1920, 1080, 176, 208, true}, {176, 208, 1920, 1080, false}, {480, 320, 320, 480, false}};
    for (const Case& c : cases) {
        m_place = [](TestGolf& g) {
            g.m_ball->setWxyz(g.m_cup->getWx(), g.m_cup->getWy(), g.m_cup->getWz() + 16384);
            g.Golf::holeViewChange(g.m_cup->getWx(), g.m_cup->getWz());
        };
        std::string resize = "at 8000 resize " + std::to_string(c.toW) + " " + std::to_string(c.toH) + "\n";
        play(0, 0, "at 1500 key 5\nat 1800 key 5\n" + resize + "at 8500 end\n", c.w, c.h);
        std::string at = std::to_string(c.w) + "x" + std::to_string(c.h) + " to " + std::to_string(c.toW) + "x" +
                         std::to_string(c.toH);
        ASSERT_EQ(m_game->m_state, GameState::Scorecard) << at;
        ASSERT_TRUE(m_game->m_card->isLinked()) << at;
        EXPECT_EQ(m_game->m_cardPaged, c.paged) << at;
        Box card = boxOf(*m_game->m_card);
        EXPECT_TRUE(inside(card, c.toW, c.toH)) << at << " " << card.x0 << "," << card.y0 << " " << card.x1 << "," << card.y1;
        EXPECT_NEAR(card.x0 + card.x1, c.toW, 1) << at;
        EXPECT_STREQ(m_game->m_cardTitle->toString()->c_str(), "Double Eagle!") << at;
        m_game->removeAllStar();
    }
    m_place = nullptr;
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
