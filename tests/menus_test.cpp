// The menus, the scorecard, the best rounds, Help and About, played in the
// headless host from the title screen as a player would. A probe looks at
// the game each time it waits, so screens that run their own loops can be
// read while they are up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "GameFolders.h"
#include "Golf.h"
#include "HeadlessHost.h"
#include "ShotRules.h"
#include "SoundLog.h"
#include "Vdisplay.h"
#include "Vfont.h"
#include "Vmenu.h"
#include "Vpolyn.h"
#include "Vtext.h"
#include "VirtualClock.h"

namespace fs = std::filesystem;

namespace {

const char* const kCourses[3] = {"Brambleton Classic", "Dedadu Dodir", "Ruzivavu Zuvid"};

// A game that can be watched while it waits, and whose holes can start with
// the ball half a yard before the cup and some strokes already counted.
class ProbeGolf : public Golf {
public:
    void waitMs(int ms) override {
        if (m_probe) m_probe(*this, Vclock::now() - VirtualClock::kStart);
        Golf::waitMs(ms);
    }
    void holeViewChange(int x, int z) override {
        if (m_puttAfter >= 0 && m_strokes == 0 && m_cup) {
            m_strokes = m_puttAfter;
            m_ball->setWxyz(m_cup->getWx(), m_cup->getWy(), m_cup->getWz() + 16384);
            Golf::holeViewChange(m_cup->getWx(), m_cup->getWz());
            return;
        }
        Golf::holeViewChange(x, z);
    }
    std::function<void(ProbeGolf&, int64_t)> m_probe;
    int m_puttAfter = -1;  // strokes before the putt; -1: holes start on the tee
};

// The preferences record as the game stores it.
struct Record {
    Record(int h, int s, int c, int f = 0, std::vector<std::pair<int, int>> b = {})
        : hole(h), score(s), flags(f), course(c), best(std::move(b)) {}
    int hole, score, flags, course;
    std::vector<std::pair<int, int>> best;  // total, course

    Array<signed char> bytes() const {
        Array<signed char> a(40);
        auto put = [&a](int at, int v) {
            a[at] = static_cast<signed char>(v & 255);
            a[at + 1] = static_cast<signed char>((v >> 8) & 255);
        };
        put(0, hole);
        put(2, score);
        put(4, flags);
        put(10, course);
        for (size_t i = 0; i < best.size() && i < 7; i++) {
            put(12 + 4 * static_cast<int>(i), best[i].first);
            put(14 + 4 * static_cast<int>(i), best[i].second);
        }
        return a;
    }
};

int word(const Array<signed char>& a, int at) { return (a[at] & 255) + 256 * (a[at + 1] & 255); }

std::vector<std::pair<int, int>> bestRounds(const Array<signed char>& a) {
    std::vector<std::pair<int, int>> best;
    for (int i = 0; i < 7; i++) best.emplace_back(word(a, 12 + 4 * i), word(a, 14 + 4 * i));
    return best;
}

std::vector<std::string> lines(ref<Vsprite> panel) {
    std::vector<std::string> out;
    for (ref<Vsprite> c = panel->getChild(); c; c = c->m_next) {
        if (auto* t = dynamic_cast<Vtext*>(c.get())) {
            out.push_back(t->toString() ? t->toString()->c_str() : "");
            continue;
        }
        // A row of a table: its cells, left to right, between tabs.
        std::string row;
        bool cells = false;
        for (ref<Vsprite> cell = c->getChild(); cell; cell = cell->m_next) {
            auto* t = dynamic_cast<Vtext*>(cell.get());
            if (!t) continue;
            row += std::string(cells ? "\t" : "") + (t->toString() ? t->toString()->c_str() : "");
            cells = true;
        }
        if (cells) out.push_back(row);
    }
    return out;
}

// The entries' keys of a menu, top to bottom.
std::string keys(ref<Vsprite> menu) {
    std::string out;
    for (ref<Vsprite> c = menu->getChild(); c; c = c->m_next) out += static_cast<char>(c->getId());
    return out;
}

// A sprite on the screen itself (not inside another) that passes the test.
ref<Vsprite> onScreen(Golf& g, const std::function<bool(ref<Vsprite>)>& match) {
    for (ref<Vsprite> c = g.getChild(); c; c = c->m_next) {
        if (match(c)) return c;
    }
    return nullptr;
}

ref<Vtext> helpText(Golf& g) {
    ref<Vsprite> s = onScreen(g, [&g](ref<Vsprite> c) {
        auto* t = dynamic_cast<Vtext*>(c.get());
        return t && t->getHeight() > g.m_height && t->toString() && t->toString()->length() > 200;
    });
    return s ? ref<Vtext>(dynamic_cast<Vtext*>(s.get())) : ref<Vtext>();
}

ref<Vsprite> topScores(Golf& g) {
    return onScreen(g, [](ref<Vsprite> c) {
        std::vector<std::string> l = lines(c);
        return !l.empty() && l[0] == "Best Rounds";
    });
}

// The new-game menu: the menu on screen with a 'P' entry.
ref<Vmenu> newGameMenu(Golf& g) {
    ref<Vsprite> s = onScreen(g, [](ref<Vsprite> c) {
        return dynamic_cast<Vmenu*>(c.get()) && keys(c).find('P') != std::string::npos;
    });
    return s ? ref<Vmenu>(dynamic_cast<Vmenu*>(s.get())) : ref<Vmenu>();
}

class MenusTest : public ::testing::Test {
protected:
    void TearDown() override { forget(); }
    void forget() {
        if (m_game) m_game->removeAllStar();
        m_game = nullptr;
    }

    // Starts the game as the player does (title screen first) and plays the
    // script; with course >= 0 the game starts on that hole instead.
    void play(const std::string& script, int w = 480, int h = 320, int course = -1, int hole = 0,
              const fs::path& shots = {}) {
        forget();
        HeadlessScript s;
        std::istringstream in(script);
        ASSERT_TRUE(s.parse(in, "script")) << s.m_error;
        m_game = new ProbeGolf();
        m_game->m_probe = m_probe;
        m_game->m_puttAfter = m_puttAfter;
        HeadlessHost host(s, w, h, (shots.empty() ? m_dir : shots).string());
        ref<ProbeGolf> game = m_game;
        int rc = host.run([game, course, hole](GameView& view) {
            game->m_hostView = &view;
            game->init(new Vdisplay());
            if (course >= 0) game->startAt(course, hole);
            game->setWidthHeight(view.boundsWidth(), view.boundsHeight());
            game->m_presenter = &view;
            view.setViewport(game.get());
            game->run();
        });
        EXPECT_EQ(rc, 0);
    }

    void store(const Record& r) {
        ref<Vdisplay> d = new Vdisplay();
        ASSERT_TRUE(d->prefsWrite(String::intern("brambletongolf"), r.bytes()));
    }
    Array<signed char> stored() {
        ref<Vdisplay> d = new Vdisplay();
        Array<signed char> a(40);
        EXPECT_TRUE(d->prefsRead(String::intern("brambletongolf"), a));
        return a;
    }

    // Keeps what `look` sees at each wait, with the virtual time; seenAt(t)
    // is the last sight at or before t.
    void watch(std::function<std::string(ProbeGolf&)> look) {
        m_seen.clear();
        m_probe = [this, look](ProbeGolf& g, int64_t t) { m_seen.emplace_back(t, look(g)); };
    }
    std::string seenAt(int64_t t) {
        std::string last = "(nothing yet)";
        for (const auto& [at, sight] : m_seen) {
            if (at <= t) last = sight;
        }
        return last;
    }

    SoundLog m_sounds;
    test_support::GameFolders m_folders{"golf_menus", "prefs", &m_sounds};
    const fs::path& m_dir = m_folders.dir();
    ref<ProbeGolf> m_game;
    std::function<void(ProbeGolf&, int64_t)> m_probe;
    std::vector<std::pair<int64_t, std::string>> m_seen;
    int m_puttAfter = -1;
};

TEST_F(MenusTest, FirstStartShowsTheTitleThenTheMainMenuWithoutResume) {
    watch([](ProbeGolf& g) { return std::to_string(lines(g.m_aboutPanel).size()); });
    play("at 1500 end\n");
    EXPECT_EQ(m_game->m_state, 9);
    EXPECT_TRUE(m_game->m_mainMenu->isLinked());
    EXPECT_FALSE(m_game->m_canResume);
    EXPECT_EQ(keys(m_game->m_mainMenu), "NBSTHAQ");
    EXPECT_EQ(m_game->m_mainMenu->m_selected->getId(), 'N');
    EXPECT_STREQ(m_game->m_soundItem->toString()->c_str(), "Sound: on");
    EXPECT_EQ(m_game->m_golferImage, 32);
    // The title screen's About panel is the title line and one credit; the
    // About screen shows the rest too.
    ASSERT_FALSE(m_seen.empty());
    EXPECT_EQ(m_seen.front().second, "2");
    EXPECT_GT(lines(m_game->m_aboutPanel).size(), 4u);
    EXPECT_EQ(lines(m_game->m_aboutPanel)[0], "Brambleton Golf 2.03");
}

// A new round on each course, over a stored round in progress.
TEST_F(MenusTest, NewGameStartsTheChosenCourseFromTheFirstHole) {
    for (int course = 0; course < 3; course++) {
        store(Record(5, 23, 2 - course));
        play("at 1000 key N\nat 1300 key " + std::to_string(course + 1) + "\nat 3000 end\n");
        EXPECT_EQ(m_game->m_course, course);
        EXPECT_EQ(m_game->m_hole, 0);
        EXPECT_EQ(m_game->m_roundScore, 0);
        EXPECT_EQ(m_game->m_state, 6);
        EXPECT_STREQ(m_game->m_terrainName->c_str(), ("c" + std::to_string(course) + "_holes_1-3").c_str());
        EXPECT_TRUE(m_game->m_perspectiveMenu->isLinked());
        Array<signed char> r = stored();
        EXPECT_EQ(word(r, 0), 0) << course;
        EXPECT_EQ(word(r, 2), 0) << course;
        EXPECT_EQ(word(r, 10), course);
    }
}

TEST_F(MenusTest, PlayerEntrySwitchesTheGolferAndStaysCentred) {
    watch([](ProbeGolf& g) {
        ref<Vmenu> menu = newGameMenu(g);
        if (!menu) return std::string("no menu");
        menu->select('P');
        ref<Vtext> entry = menu->getSelectedText();
        ref<Vsprite> slot = entry->getParent();
        bool centred = (entry->getX() >> 15) == ((slot->getWidth() - entry->getWidth()) >> 1);
        return std::string(entry->toString()->c_str()) + (centred ? " centred " : " off centre ") +
               std::to_string(g.m_golferImage) + " " + std::to_string(g.m_golfer->getImage());
    });
    play(
        "at 1000 key N\n"
        "at 1300 key P\n"
        "at 1600 key P\n"
        "at 1900 key P\n"
        "at 2200 key B\n"
        "at 2500 end\n");
    EXPECT_EQ(seenAt(1250), "Player: Male centred 32 32");
    EXPECT_EQ(seenAt(1550), "Player: Female centred 55 55");
    EXPECT_EQ(seenAt(1850), "Player: Male centred 32 32");
    EXPECT_EQ(seenAt(2150), "Player: Female centred 55 55");
    EXPECT_EQ(seenAt(2450), "no menu");
    EXPECT_EQ(m_game->m_state, 9);  // Back: the main menu again, the same hole behind it
    EXPECT_TRUE(m_game->m_mainMenu->isLinked());
    EXPECT_EQ(word(stored(), 4), 2);  // female golfer, sounds on
}

TEST_F(MenusTest, ClubMenuOpensOnTheCurrentClubAndTakesTheChoice) {
    struct Case {
        const char* key;
        int club;  // -1: the club of the tee stays
    } cases[] = {{"3", 2}, {"#", 9}, {"*", 10}, {"0", -1}, {"enter", -1}};
    for (const Case& c : cases) {
        watch([](ProbeGolf& g) {
            if (!g.m_clubMenu->isLinked()) return std::string("closed");
            return "open on " + std::to_string(g.m_clubMenu->selectedOrdinal()) + " of " + std::to_string(g.m_club);
        });
        play(std::string("at 1000 key 1\nat 1500 key ") + c.key + "\nat 2000 end\n", 480, 320, 0, 0);
        std::string open = seenAt(1400);
        EXPECT_EQ(open, "open on 0 of 0") << c.key;  // the driver for 360 yards
        EXPECT_EQ(seenAt(1900), "closed") << c.key;
        EXPECT_EQ(m_game->m_club, c.club < 0 ? 0 : c.club) << c.key;
        EXPECT_EQ(m_game->m_state, 6) << c.key;
        EXPECT_TRUE(m_game->m_perspectiveMenu->isLinked()) << c.key;
    }
}

// At 128 x 160 the club menu is taller than the screen: it scrolls so that
// the selected club, the driver first, then the putter after Up, is on it.
TEST_F(MenusTest, ClubMenuTallerThanTheScreenKeepsTheSelectedClubOnIt) {
    watch([](ProbeGolf& g) {
        ref<Vsprite> s = g.m_clubMenu->getSelected();
        if (!g.m_clubMenu->isLinked() || !s) return std::string("closed");
        int top = (g.m_clubMenu->getY() + s->getY()) >> 15, bottom = top + s->getHeight();
        bool inside = top >= 0 && bottom <= g.m_height;
        return std::to_string(g.m_clubMenu->selectedOrdinal()) + (inside ? " on screen" : " off screen");
    });
    play("at 1000 key 1\nat 1500 key up\nat 2000 end\n", 128, 160, 0, 0);
    EXPECT_GT(m_game->m_clubMenu->getHeight(), 160);
    EXPECT_EQ(seenAt(1400), "0 on screen");
    EXPECT_EQ(seenAt(1900), "10 on screen");
}

TEST_F(MenusTest, ScorecardTitleAndLinesFollowTheStrokes) {
    struct Case {
        int hole, strokes;
        const char *title, *holeLine, *roundLine;
    } cases[] = {
        {0, 1, "Double Eagle!", "Hole 1:\t-3", "Round:\t-3"}, {0, 2, "Eagle!", "Hole 1:\t-2", "Round:\t-2"},
        {0, 3, "Birdie!", "Hole 1:\t-1", "Round:\t-1"},       {0, 4, "Par", "Hole 1:\t+0", "Round:\t+0"},
        {0, 5, "Scorecard", "Hole 1:\t+1", "Round:\t+1"},     {0, 7, "Scorecard", "Hole 1:\t+3", "Round:\t+3"},
        {1, 1, "Eagle!", "Hole 2:\t-2", "Round:\t-6"},        {2, 1, "Scorecard", "Hole 3:\t-4", "Round:\t-11"},
    };
    for (const Case& c : cases) {
        m_puttAfter = c.strokes - 1;
        play("at 1500 key 5\nat 1800 key 5\nat 8000 end\n", 480, 320, 0, c.hole);
        std::string at = std::to_string(c.hole) + "/" + std::to_string(c.strokes);
        ASSERT_EQ(m_game->m_state, 10) << at;
        EXPECT_TRUE(m_game->m_card->isLinked()) << at;
        EXPECT_STREQ(m_game->m_cardTitle->toString()->c_str(), c.title) << at;
        EXPECT_EQ(m_game->m_cardTitle->getX() >> 15, (m_game->m_card->getWidth() - m_game->m_cardTitle->getWidth()) >> 1);
        EXPECT_EQ(m_game->m_cardTitle->getY(), 0);
        EXPECT_STREQ(m_game->m_cardHole->toString()->c_str(), c.holeLine) << at;
        EXPECT_EQ(m_game->m_cardStrokes->getNumber(), c.strokes) << at;
        EXPECT_STREQ(m_game->m_cardRound->toString()->c_str(), c.roundLine) << at;
        EXPECT_EQ(m_game->m_cardScore->getNumber(), c.strokes) << at;
        Array<signed char> r = stored();
        EXPECT_EQ(word(r, 0), c.hole + 1) << at;  // the next hole to play
        EXPECT_EQ(word(r, 2), c.strokes) << at;
    }
}

// A round played to the 18th hole, the game closed, and started again: the
// stored hole comes back with the strokes of the round.
TEST_F(MenusTest, RestartResumesTheStoredHoleWithTheStoredScore) {
    m_puttAfter = 4;
    play(
        "at 1000 key N\n"
        "at 1300 key 2\n"
        "at 2500 key 5\n"
        "at 2800 key 5\n"
        "at 9000 key 5\n"
        "at 10000 end\n");
    ASSERT_EQ(m_game->m_hole, 1);
    m_puttAfter = -1;
    play("at 1500 key R\nat 3000 end\n");
    EXPECT_EQ(m_game->m_state, 6);
    EXPECT_EQ(m_game->m_course, 1);
    EXPECT_EQ(m_game->m_hole, 1);
    EXPECT_EQ(m_game->m_roundScore, 5);
    EXPECT_EQ(m_game->m_strokes, 0);
    EXPECT_EQ(m_game->m_holeLabel->getNumber(), 2);
    // Five strokes on the par-4 first hole: one over par.
    EXPECT_STREQ(m_game->m_scoreLabel->toString()->c_str(), "Score +1 (5)");
    EXPECT_STREQ(m_game->m_terrainName->c_str(), "c1_holes_1-3");
    EXPECT_TRUE(m_game->m_perspectiveMenu->isLinked());  // the controls are back at once
}

// Back to the main menu in the middle of a hole and on with the same shot.
TEST_F(MenusTest, ReturningToTheMainMenuFromAHoleContinuesIt) {
    play(
        "at 1000 key N\n"
        "at 1300 key 1\n"
        "at 2500 key 5\n"
        "at 3500 key 5\n"
        "at 20000 key 9\n"
        "at 20500 end\n");
    ASSERT_EQ(m_game->m_state, 9);
    EXPECT_EQ(keys(m_game->m_mainMenu), "NRCBSTHAQ");
    EXPECT_EQ(m_game->m_mainMenu->m_selected->getId(), 'R');
    int x = m_game->m_ball->getWx(), z = m_game->m_ball->getWz();
    ASSERT_EQ(m_game->m_strokes, 1);
    play(
        "at 1000 key N\n"
        "at 1300 key 1\n"
        "at 2500 key 5\n"
        "at 3500 key 5\n"
        "at 20000 key 9\n"
        "at 20500 key R\n"
        "at 21000 end\n");
    EXPECT_EQ(m_game->m_state, 6);
    EXPECT_EQ(m_game->m_strokes, 1);
    EXPECT_EQ(m_game->m_ball->getWx(), x);
    EXPECT_EQ(m_game->m_ball->getWz(), z);
    EXPECT_TRUE(m_game->m_perspectiveMenu->isLinked());
}

// Sound and golfer are stored with the round and come back after a restart.
TEST_F(MenusTest, SoundAndGolferChoicesSurviveARestart) {
    play("at 1000 key S\nat 1200 key N\nat 1400 key P\nat 1600 key B\nat 2000 end\n");
    EXPECT_TRUE(m_game->m_soundOff);
    ref<Vtext> item = m_game->m_soundItem;
    EXPECT_STREQ(item->toString()->c_str(), "Sound: off");
    EXPECT_EQ(item->getX() >> 15, (item->getParent()->getWidth() - item->getWidth()) >> 1);
    EXPECT_EQ(word(stored(), 4), 3);
    play("at 1500 end\n");
    EXPECT_TRUE(m_game->m_soundOff);
    EXPECT_STREQ(m_game->m_soundItem->toString()->c_str(), "Sound: off");
    EXPECT_EQ(m_game->m_golferImage, 55);
    EXPECT_EQ(m_game->m_golfer->getImage(), 55);
}

// The Settings screen: the effects two down, the music one down, full
// screen on, scale 1; Map moved to Z. They come back after a restart, Z
// opens the map in play, and Defaults gives 7 the map again.
TEST_F(MenusTest, SettingsSurviveARestartAndARemappedKeyWorksUntilDefaults) {
    std::string settings = "at 1000 key T\nat 1100 key left\nat 1200 key left\nat 1300 key down\nat 1400 key left\n"
                           "at 1500 key down\nat 1600 key enter\nat 1700 key down\nat 1800 key right\n"
                           "at 1900 key down\nat 2000 key enter\n";
    for (int i = 0; i < KeyAction::Map; i++) settings += "at " + std::to_string(2100 + 50 * i) + " key down\n";
    play(settings + "at 2600 key enter\nat 2700 key Z\nat 2800 key B\nat 2900 key B\nat 3000 end\n");
    EXPECT_EQ(m_game->m_extraPrefs.m_effectsVolume, 8);
    ASSERT_TRUE(m_game->m_mainMenu->isLinked());

    watch([](ProbeGolf& g) { return std::to_string(g.m_state); });
    play("at 1000 key N\nat 1300 key 1\nat 3000 key Z\nat 3500 end\n");
    const ExtraPrefs& p = m_game->m_extraPrefs;
    EXPECT_EQ(p.m_effectsVolume, 8);
    EXPECT_EQ(p.m_musicVolume, 9);
    EXPECT_TRUE(p.m_fullscreen);
    EXPECT_EQ(p.m_scale, 1);
    EXPECT_EQ(p.m_keys[KeyAction::Map], 'Z');
    EXPECT_EQ(seenAt(2900), std::to_string(GameState::Aiming));
    EXPECT_EQ(m_game->m_state, GameState::Overhead) << "Z did not open the map";

    play("at 1000 key T\nat 1100 key K\nat 1200 key D\nat 1300 key B\nat 1400 key B\n"
         "at 1600 key N\nat 1900 key 1\nat 3600 key Z\nat 4000 end\n");
    EXPECT_EQ(m_game->m_extraPrefs.m_keys[KeyAction::Map], Key::Map);
    EXPECT_EQ(m_game->m_state, GameState::Aiming) << "Z still opens the map after Defaults";
    play("at 1000 key N\nat 1300 key 1\nat 3000 key 7\nat 3500 end\n");
    EXPECT_EQ(m_game->m_state, GameState::Overhead);
}

TEST_F(MenusTest, StoredRoundIsOfferedAndSelected) {
    store(Record(7, 30, 2, 3));
    play("at 1500 end\n");
    EXPECT_EQ(keys(m_game->m_mainMenu), "NRCBSTHAQ");
    EXPECT_EQ(m_game->m_mainMenu->m_selected->getId(), 'R');
    EXPECT_TRUE(m_game->m_soundOff);
    EXPECT_STREQ(m_game->m_soundItem->toString()->c_str(), "Sound: off");
    EXPECT_EQ(m_game->m_golferImage, 55);
    EXPECT_EQ(m_game->m_hole, 7);  // set up behind the menu
    EXPECT_STREQ(m_game->m_terrainName->c_str(), "c2_holes_7-9");
}

// On a first start no round exists: neither Help nor a new screen size
// brings "Resume", and its key resumes nothing. A round started with the
// first hole named offers it.
TEST_F(MenusTest, ResumeOnlyForARoundThatExists) {
    for (const char* detour : {"at 1000 key H\nat 1300 key 9\n", "at 1000 resize 320 480\n"}) {
        play(std::string(detour) + "at 1600 key R\nat 2000 end\n");
        EXPECT_EQ(keys(m_game->m_mainMenu), "NBSTHAQ") << detour;
        EXPECT_EQ(m_game->m_state, 9) << detour;
        EXPECT_TRUE(m_game->m_mainMenu->isLinked()) << detour;
    }
    play("at 1000 key 9\nat 1500 end\n", 480, 320, 1, 4);
    EXPECT_EQ(keys(m_game->m_mainMenu), "NRCBSTHAQ");
    EXPECT_EQ(m_game->m_mainMenu->m_selected->getId(), 'R');
}

TEST_F(MenusTest, EighteenthHoleEntersTheBestRoundsAndTheNextCourseFollows) {
    store(Record(17, 70, 2, 0, {{71, 0}, {75, 1}, {90, 2}}));
    m_puttAfter = 0;
    watch([](ProbeGolf& g) {
        ref<Vsprite> panel = topScores(g);
        if (!panel) return std::string("none");
        std::string all;
        for (const std::string& l : lines(panel)) all += l + "|";
        return all;
    });
    play(
        "at 1000 key R\n"
        "at 2000 key 5\n"
        "at 2300 key 5\n"
        "at 9000 key 5\n"
        "at 9500 key 8\n"
        "at 10000 key enter\n"
        "at 12000 end\n");
    // The round just ended is dated today (UTC); the older ones have no date.
    char today[16];
    time_t now = time(nullptr);
    strftime(today, sizeof today, "%Y-%m-%d", gmtime(&now));
    std::string table = "Best Rounds|\tScore\t\tDate\tCourse|1.\t-1\t(71)\t" + std::string(today) +
                        "\tRuzivavu Zuvid|2.\t-1\t(71)\t-\tBrambleton Classic|3.\t+3\t(75)\t-\tDedadu Dodir|"
                        "4.\t+18\t(90)\t-\tRuzivavu Zuvid|5.\t--\t\t\t|6.\t--\t\t\t|7.\t--\t\t\t|";
    EXPECT_EQ(seenAt(8900), "none");
    EXPECT_EQ(seenAt(9400), table);
    EXPECT_EQ(seenAt(9900), table);  // '8' is no key to leave it
    EXPECT_EQ(seenAt(11900), "none");
    Array<signed char> r = stored();
    EXPECT_EQ(word(r, 0), 0);
    EXPECT_EQ(word(r, 2), 0);
    std::vector<std::pair<int, int>> best = {{71, 2}, {71, 0}, {75, 1}, {90, 2}, {0, 0}, {0, 0}, {0, 0}};
    EXPECT_EQ(bestRounds(r), best);
    // After course 2 comes course 0, from its first hole.
    EXPECT_EQ(m_game->m_course, 0);
    EXPECT_EQ(m_game->m_hole, 0);
    EXPECT_EQ(m_game->m_roundScore, 0);
    EXPECT_STREQ(m_game->m_terrainName->c_str(), "c0_holes_1-3");
}

// A round begun on a later hole is no round: its end leaves the best rounds alone.
TEST_F(MenusTest, RoundStartedOnTheLastHoleStaysOutOfTheBestRounds) {
    store(Record(0, 0, 0, 0, {{80, 1}}));
    m_puttAfter = 0;
    play("at 1500 key 5\nat 1800 key 5\nat 8000 end\n", 480, 320, 0, 17);
    ASSERT_EQ(m_game->m_state, 10);
    Array<signed char> r = stored();
    EXPECT_EQ(word(r, 0), 0);
    EXPECT_EQ(word(r, 2), 0);
    std::vector<std::pair<int, int>> best = {{80, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
    EXPECT_EQ(bestRounds(r), best);
}

// Records from another version or damaged ones start the game at sane values.
TEST_F(MenusTest, DamagedRecordFallsBackToTheDefaults) {
    struct Case {
        const char* what;
        Record record;
        int hole, score, course;
        bool soundOff;
        int golfer;
        std::vector<std::pair<int, int>> best;
    } cases[] = {
        {"hole above 17", Record(25, 40, 1), 0, 0, 0, false, 32, {}},
        {"course above 2", Record(4, 15, 9), 0, 0, 0, false, 32, {}},
        {"strokes before the first hole", Record(0, 33, 1), 0, 0, 1, false, 32, {}},
        {"other flag bits", Record(3, 12, 2, 0xFFFD), 3, 12, 2, true, 32, {}},
        {"holes in the table", Record(0, 0, 0, 0, {{0, 0}, {75, 1}, {90, 9}, {5, 0}, {72, 2}, {0, 0}, {80, 0}}),
         0, 0, 0, false, 32, {{72, 2}, {75, 1}, {80, 0}}},
        {"more strokes than the holes can take", Record(17, 65530, 1), 0, 0, 1, false, 32, {}},
        {"fewer strokes than holes", Record(10, 9, 2), 0, 0, 2, false, 32, {}},
        {"a stroke a hole", Record(10, 10, 2), 10, 10, 2, false, 32, {}},
        {"best rounds beyond 18 holes", Record(0, 0, 0, 0, {{991, 0}, {990, 1}, {65535, 2}}), 0, 0, 0, false, 32,
         {{990, 1}}},
    };
    for (const Case& c : cases) {
        store(c.record);
        play("at 1500 key R\nat 2500 end\n");
        EXPECT_EQ(m_game->m_hole, c.hole) << c.what;
        EXPECT_EQ(m_game->m_roundScore, c.score) << c.what;
        EXPECT_EQ(m_game->m_course, c.course) << c.what;
        EXPECT_EQ(m_game->m_soundOff, c.soundOff) << c.what;
        EXPECT_EQ(m_game->m_golferImage, c.golfer) << c.what;
        // A record left with no round offers none to resume.
        EXPECT_EQ(m_game->m_state, c.hole != 0 || c.score != 0 ? 6 : 9) << c.what;
        std::vector<std::pair<int, int>> best = c.best;
        best.resize(7, {0, 0});
        EXPECT_EQ(bestRounds(m_game->m_prefs), best) << c.what;
    }
}

// 480 x 320 with f16: the box is 400 wide at x 40, the icons at x 428.
TEST_F(MenusTest, HelpScrollsByArrowsPageKeysAndDrags) {
    watch([](ProbeGolf& g) {
        ref<Vtext> t = helpText(g);
        return t ? std::to_string(t->getY() >> 15) : std::string("closed");
    });
    play(
        "at 1000 key H\n"
        "at 1200 key 8\n"
        "at 1400 key 8\n"
        "at 1600 key 2\n"
        "at 1800 key up\n"
        "at 2000 key 2\n"
        "at 2200 tap 440 290\n"   // the down arrow
        "at 2400 tap 440 80\n"    // the up arrow
        "at 2600 down 200 200\n"  // a finger on the text, dragged up
        "at 2610 move 200 150\n"
        "at 2620 up 200 150\n"
        "at 2800 down 200 100\n"  // and down again, past the top
        "at 2810 move 200 180\n"
        "at 2820 up 200 180\n"
        "at 3000 tap 440 200\n"  // between the arrows: nothing
        "at 3200 tap 100 20\n"   // outside the icon column: nothing
        "at 3400 tap 440 20\n"   // the close icon
        "at 3800 end\n");
    int line = Vtext::m_fontDefault->getHeight();
    ASSERT_GT(line, 0);
    std::string page = std::to_string(-line * (320 / line - 1)), pages2 = std::to_string(-2 * line * (320 / line - 1));
    EXPECT_EQ(seenAt(1150), "0");
    EXPECT_EQ(seenAt(1350), page);
    EXPECT_EQ(seenAt(1550), pages2);
    EXPECT_EQ(seenAt(1750), page);
    EXPECT_EQ(seenAt(1950), "0");
    EXPECT_EQ(seenAt(2150), "0");  // page up at the top stays at the top
    EXPECT_EQ(seenAt(2350), page);
    EXPECT_EQ(seenAt(2550), "0");
    EXPECT_EQ(seenAt(2750), "-50");
    EXPECT_EQ(seenAt(2950), "0");
    EXPECT_EQ(seenAt(3150), "0");
    EXPECT_EQ(seenAt(3350), "0");
    EXPECT_EQ(seenAt(3750), "closed");
    EXPECT_TRUE(m_game->m_mainMenu->isLinked());
}

TEST_F(MenusTest, AboutClosesOnATouchButNotOnTheArrowCodes) {
    watch([](ProbeGolf& g) { return std::string(g.m_aboutPanel->isLinked() ? "about" : "menu"); });
    play(
        "at 1000 key A\n"
        "at 1200 key left\n"
        "at 1300 key right\n"
        "at 1400 key up\n"
        "at 1500 key down\n"
        "at 1800 tap 20 20\n"
        "at 2200 end\n");
    EXPECT_EQ(seenAt(1150), "about");
    EXPECT_EQ(seenAt(1750), "about");
    EXPECT_EQ(seenAt(2150), "menu");
    EXPECT_EQ(m_game->m_aboutPanel->m_color, static_cast<int>(0x80008080));
    EXPECT_TRUE(m_game->m_mainMenu->isLinked());
}

// Font, touch buttons or key-help lists, and the information panel by screen size.
TEST_F(MenusTest, HeadsUpObjectsFollowTheScreenSize) {
    struct Case {
        int w, h;
        const char* font;
        int buttons;
        const char *perspectiveKeys, *overheadKeys;
    } cases[] = {
        {480, 320, "f16.bin", 72, "917465", "9218346"}, {320, 480, "f16.bin", 72, "917465", "9218346"},
        {240, 320, "f13.bin", 48, "917465", "9218346"}, {176, 208, "f10.bin", 48, "917465", "9218346"},
        {128, 160, "f10.bin", 0, "145679", "1328469"}, {1920, 1080, "f24.bin", 108, "917465", "9218346"},
    };
    for (const Case& c : cases) {
        std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
        play("at 1500 end\n", c.w, c.h);
        ref<Vfont> expected = new Vfont();
        ASSERT_TRUE(expected->open(String::intern(c.font)));
        ref<Vfont> font = Vtext::m_fontDefault;
        EXPECT_EQ(font->getHeight(), expected->getHeight()) << at;
        EXPECT_EQ(font->stringWidth(String::intern("Brambleton Golf")),
                  expected->stringWidth(String::intern("Brambleton Golf")))
            << at;
        EXPECT_EQ(m_game->m_buttonSize, c.buttons) << at;
        EXPECT_EQ(m_game->m_perspectiveMenu->m_buttonSize, c.buttons) << at;
        EXPECT_EQ(keys(m_game->m_perspectiveMenu), c.perspectiveKeys) << at;
        EXPECT_EQ(keys(m_game->m_overheadMenu), c.overheadKeys) << at;
        // Each entry of a key list, arrow pictures included, lies inside its button.
        for (ref<Vmenu> menu : {m_game->m_perspectiveMenu, m_game->m_overheadMenu}) {
            if (menu->m_buttonSize != 0) continue;
            for (ref<Vsprite> slot = menu->getChild(); slot; slot = slot->m_next) {
                ref<Vsprite> entry = slot->getChild()->m_next;
                int top = entry->getY() >> 15, height = (entry->getHeight() * entry->getScale()) >> 15;
                EXPECT_GE(top, 0) << at << " " << char(slot->getId());
                EXPECT_LE(top + height, slot->getHeight()) << at << " " << char(slot->getId());
            }
        }
        // The panel lists hole, par line, score, distance, club and wind from
        // the top; the wind arrow sits after the wind line, raised.
        std::vector<ref<Vsprite>> rows = {m_game->m_holeLabel, m_game->m_parLabel, m_game->m_scoreLabel,
                                          m_game->m_distanceLabel, m_game->m_clubLabel, m_game->m_windLabel};
        for (size_t i = 1; i < rows.size(); i++) EXPECT_GT(rows[i]->getY(), rows[i - 1]->getY()) << at << " " << i;
        ref<Vsprite> wind = m_game->m_windLabel, arrow = m_game->m_windArrow;
        EXPECT_EQ(arrow->getParent().get(), m_game->m_infoPanel.get()) << at;
        int dx = (arrow->getX() - wind->getX()) >> 15;
        // Past the widest wind the label tells, and inside the panel.
        int widest = font->stringWidth(String::intern("Wind 99 mph"));
        EXPECT_GT(dx, widest) << at;
        EXPECT_LE(dx, widest + 2 * font->charWidth('0')) << at;
        EXPECT_LE((arrow->getX() >> 15) + 16, m_game->m_infoPanel->getWidth()) << at;
        int raised = std::string(c.font) == "f10.bin" ? 8 : std::string(c.font) == "f24.bin" ? 9 : 6;
        EXPECT_EQ((wind->getY() - arrow->getY()) >> 15, raised) << at;
    }
}

// Every credit line fits the 200-pixel panel in every font (300 in the
// large one), and in the smallest font the 176-pixel screen that the panel
// overhangs.
TEST_F(MenusTest, AboutLinesFitThePanelInEveryFont) {
    play("at 1500 end\n");
    std::vector<std::string> credits = lines(m_game->m_aboutPanel);
    ASSERT_GT(credits.size(), 4u);
    for (const char* file : {"f10.bin", "f13.bin", "f16.bin", "f24.bin"}) {
        ref<Vfont> font = new Vfont();
        ASSERT_TRUE(font->open(String::intern(file))) << file;
        // The large font's panel is half as wide again.
        int room = std::string(file) == "f10.bin" ? 176 - 4 : std::string(file) == "f24.bin" ? 300 - 4 : 200 - 4;
        for (const std::string& line : credits) {
            int width = font->stringWidth(String::intern(line.c_str()));
            EXPECT_GT(width, 0) << file << " " << line;
            EXPECT_LE(width, room) << file << " " << line;
        }
    }
}

// Every screen at the three screen sizes: each is drawn and differs from the
// one before. GOLF_SHOTS names a folder to keep the pictures in.
TEST_F(MenusTest, EveryScreenIsDrawnAtEverySize) {
    const char* keep = std::getenv("GOLF_SHOTS");
    const char* const names[] = {"title", "main", "newgame", "help", "help2", "about", "club", "perspective",
                                 "overhead", "hidden", "scorecard", "topscores"};
    std::string script =
        "at 100 shot title.png\n"
        "at 1000 shot main.png\n"
        "at 1100 key N\nat 1300 shot newgame.png\nat 1400 key 9\n"
        "at 1600 key H\nat 1800 shot help.png\nat 1900 key 8\nat 2100 shot help2.png\nat 2200 key 9\n"
        "at 2400 key A\nat 2600 shot about.png\nat 2700 key 5\n"
        "at 2900 key R\nat 3500 key 1\nat 3800 shot club.png\nat 3900 key 0\n"
        "at 4500 shot perspective.png\n"
        "at 4600 key 7\nat 5500 shot overhead.png\nat 5600 key 0\nat 5800 key 9\n"
        "at 6800 shot hidden.png\nat 6900 key 0\n"
        "at 7500 key 5\nat 7800 key 5\nat 13000 shot scorecard.png\n"
        "at 13100 key 5\nat 13600 shot topscores.png\nat 13700 key enter\nat 14000 end\n";
    for (auto [w, h] : {std::pair{480, 320}, {320, 480}, {176, 208}}) {
        std::string size = std::to_string(w) + "x" + std::to_string(h);
        fs::path shots = keep ? fs::path(keep) / size : m_dir / size;
        fs::create_directories(shots);
        store(Record(17, 75, 1, 0, {{80, 0}}));
        m_puttAfter = 3;
        play(script, w, h, -1, 0, shots);
        std::string before;
        for (const char* name : names) {
            std::ifstream in(shots / (std::string(name) + ".png"), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_FALSE(bytes.empty()) << size << " " << name;
            EXPECT_NE(bytes, before) << size << " " << name;
            before = bytes;
        }
    }
}

}  // namespace

namespace {

// Quit and Escape on the main menu end the run (before the script does)
// with the record saved, at once when no round exists; while one does they
// ask first: "Keep playing" (also Escape) goes back to the menu.
TEST_F(MenusTest, QuitEndsTheGameAndAsksFirstWhileARoundIsOn) {
    struct Case {
        const char* what;
        std::string script;
        int course;  // -1: the title screen first
        bool ends;
    } cases[] = {
        {"Quit on a first start", "at 1000 key Q\n", -1, true},
        {"Escape on a first start", "at 1000 key escape\n", -1, true},
        {"Quit in a round, confirmed", "at 1000 key 9\nat 1500 key Q\nat 1800 key Q\n", 0, true},
        {"Quit in a round, kept", "at 1000 key 9\nat 1500 key Q\nat 1800 key B\n", 0, false},
        {"Escape in a round, confirmed", "at 1000 key 9\nat 1500 key escape\nat 1800 key up\nat 2000 key enter\n", 0, true},
        {"Escape in a round, kept", "at 1000 key 9\nat 1500 key escape\nat 1800 key enter\n", 0, false},
        {"Escape in a round, Escape", "at 1000 key 9\nat 1500 key escape\nat 1800 key escape\n", 0, false},
    };
    for (const Case& c : cases) {
        int64_t last = 0;
        m_probe = [&last](ProbeGolf&, int64_t t) { last = t; };
        play(c.script + "at 30000 end\n", 480, 320, c.course, 3);
        // The script's end stops the game too, but only at 30 s.
        EXPECT_EQ(last < 3000, c.ends) << c.what << " last " << last << " state " << m_game->m_state;
        if (c.ends) {
            EXPECT_EQ(word(stored(), 0), c.course < 0 ? 0 : 3) << c.what;
        } else {
            EXPECT_EQ(m_game->m_state, 9) << c.what;
            EXPECT_TRUE(m_game->m_mainMenu->isLinked()) << c.what;
        }
    }
}

// Practice plays the chosen hole with every shot free to play again, and
// leaves the stored round and the best rounds as they were, byte for byte,
// even when it holes out on the 18th.
TEST_F(MenusTest, PracticePlaysAnyHoleAndLeavesTheRecordAlone) {
    Record kept(7, 30, 1, 0, {{75, 0}, {80, 2}});
    store(kept);
    Array<signed char> before = stored();
    // New Game, Practice, hole 2, 1, then 18 (left wraps), Ruzivavu Zuvid.
    const std::string hole18 = "at 1000 key N\nat 1300 key T\nat 1500 key O\nat 1600 key left\nat 1700 key left\nat 1800 key 3\n";
    play(hole18 + "at 2500 key 9\nat 3000 end\n");
    EXPECT_EQ(m_game->m_state, 9);
    EXPECT_TRUE(m_game->m_practice);
    EXPECT_EQ(m_game->m_course, 2);
    EXPECT_EQ(m_game->m_hole, 17);
    EXPECT_STREQ(m_game->m_terrainName->c_str(), "c2_holes_16-18");
    EXPECT_EQ(keys(m_game->m_mainMenu), "NRYCBSTHAQ");
    m_puttAfter = 0;
    play(hole18 + "at 3000 key 5\nat 3300 key 5\nat 9000 key 5\nat 9500 key enter\nat 10000 key 9\nat 10500 key Q\nat 10800 key Q\nat 12000 end\n");
    Array<signed char> after = stored();
    EXPECT_EQ(std::vector<signed char>(after.a, after.a + 40), std::vector<signed char>(before.a, before.a + 40));
}

// A retry puts the ball back where the shot was played and takes the
// stroke back; outside practice the key does nothing.
TEST_F(MenusTest, RetryTakesTheLastShotBackInPracticeOnly) {
    for (bool practice : {true, false}) {
        std::string start = practice ? "at 1000 key N\nat 1300 key T\nat 1600 key 1\n" : "at 1000 key N\nat 1300 key 1\n";
        play(start + "at 2500 key 5\nat 3500 key 5\nat 20000 end\n");
        ASSERT_EQ(m_game->m_strokes, 1) << practice;
        int x = m_game->m_ball->getWx(), z = m_game->m_ball->getWz();
        play(start + "at 2500 key 5\nat 3500 key 5\nat 20000 key Y\nat 21000 end\n");
        EXPECT_EQ(m_game->m_state, 6) << practice;
        EXPECT_EQ(m_game->m_strokes, practice ? 0 : 1) << practice;
        bool onTee = m_game->m_ball->getWx() >> 15 == Golf::m_holeCoords[0][0] &&
                     m_game->m_ball->getWz() >> 15 == Golf::m_holeCoords[0][1];
        EXPECT_EQ(onTee, practice) << practice;
        if (!practice) {
            EXPECT_EQ(m_game->m_ball->getWx(), x);
            EXPECT_EQ(m_game->m_ball->getWz(), z);
        }
    }
}

// Without a sound output the game plays silently, but the player's choice
// stays the stored one: a machine with sound plays them again.
TEST_F(MenusTest, SilenceWithoutASoundDeviceIsNotStored) {
    store(Record(0, 0, 0));
    SoundPlayer* output = Vdisplay::m_player;
    Vdisplay::m_player = nullptr;
    play("at 1000 key N\nat 1300 key 1\nat 2500 key 5\nat 3500 key 5\nat 8000 end\n");
    Vdisplay::m_player = output;
    EXPECT_TRUE(m_game->m_soundOff);
    EXPECT_EQ(word(stored(), 4) & 1, 0);
}

// Every key that selects selects in the title menus: '5' (a controller's A),
// The rules entry switches Classic and Championship; the choice is kept
// with the settings and the next start plays by it.
TEST_F(MenusTest, RulesEntrySwitchesTheRulesAndTheNextStartKeepsThem) {
    watch([](ProbeGolf& g) {
        ref<Vmenu> menu = newGameMenu(g);
        if (!menu) return std::string("no menu");
        menu->select('U');
        return std::string(menu->getSelectedText()->toString()->c_str()) + " " +
               std::to_string(static_cast<int>(g.m_shotRules->m_ruleSet));
    });
    play("at 1000 key N\nat 1300 key U\nat 1600 end\n");
    EXPECT_EQ(seenAt(1250), "Rules: Classic 0");
    EXPECT_EQ(seenAt(1550), "Rules: Champ 1");
    play("at 1000 key N\nat 1300 key 1\nat 3000 end\n");
    EXPECT_EQ(seenAt(1250), "Rules: Champ 1");
    EXPECT_EQ(m_game->m_shotRules->m_ruleSet, ShotRules::RuleSet::Championship);
    play("at 1000 key N\nat 1300 key U\nat 1600 end\n");
    EXPECT_EQ(seenAt(1550), "Rules: Classic 0");
}

// Enter and Space open the highlighted New Game, and choose a course.
TEST_F(MenusTest, FiveEnterAndSpaceSelectInTheMenus) {
    for (const char* k : {"5", "enter", "space"}) {
        store(Record(0, 0, 0));
        play(std::string("at 1000 key ") + k + "\nat 1300 key down\nat 1500 key " + k + "\nat 3000 end\n");
        EXPECT_EQ(m_game->m_state, 6) << k;
        EXPECT_EQ(m_game->m_course, 1) << k;
        EXPECT_FALSE(m_game->m_practice) << k;
    }
}

}  // namespace

// The strokes of the holes of a stored round come from the second record
// only when they make the round's score: otherwise each shows unknown and
// the card's round line keeps the round's score.
TEST_F(MenusTest, StoredHoleStrokesMustMakeTheRoundsScore) {
    struct Case {
        int strokes[3];
        bool kept;
    } cases[] = {{{4, 3, 5}, true}, {{4, 3, 6}, false}, {{4, 0, 5}, false}};
    for (const Case& c : cases) {
        store(Record(3, 12, 0));
        ExtraPrefs extra;
        for (int h = 0; h < 3; h++) extra.m_holeStrokes[h] = c.strokes[h];
        extra.m_holeStrokes[5] = 4;  // a hole not played yet
        ref<Vdisplay> d = new Vdisplay();
        ASSERT_TRUE(extra.save(*d));
        play("at 1000 key R\nat 3000 end\n");
        std::string at = std::to_string(c.strokes[2]);
        for (int h = 0; h < 3; h++) EXPECT_EQ(m_game->m_holeStrokes[h], c.kept ? c.strokes[h] : 0) << at << " hole " << h;
        EXPECT_EQ(m_game->m_holeStrokes[5], 0) << at;
        EXPECT_EQ(m_game->m_roundScore, 12) << at;
    }
}
