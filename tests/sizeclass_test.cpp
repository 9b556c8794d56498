// A window resized or turned from one size class to another (480 x 320,
// 1920 x 1080, 176 x 208) on the tee, in the club menu, at the main menu and
// in the new-game menu: every text on the screen takes the font of the new
// class and every touch button its size, and the selections stay.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameFolders.h"
#include "Golf.h"
#include "HeadlessHost.h"
#include "SoundLog.h"
#include "Vdisplay.h"
#include "Vfont.h"
#include "Vmenu.h"
#include "Vtext.h"

namespace {

// A game that looks at its screen before each frame's wait.
class WatchedGolf : public Golf {
public:
    void waitMs(int ms) override {
        if (m_watch) m_watch(*this);
        Golf::waitMs(ms);
    }
    // With m_holeOut, each player's first shot is a putt from beside the cup.
    void holeViewChange(int x, int z) override {
        if (m_holeOut && m_strokes == 0) {
            m_ball->setWxyz(m_cup->getWx(), m_cup->getWy(), m_cup->getWz() + 16384);
            Golf::holeViewChange(m_cup->getWx(), m_cup->getWz());
            return;
        }
        Golf::holeViewChange(x, z);
    }
    std::function<void(WatchedGolf&)> m_watch;
    bool m_holeOut = false;
};

struct SizeClass {
    int line;    // the font's line, pixels
    int button;  // a touch button's side
};

const std::map<int, SizeClass> kClasses = {{480, {16, 72}}, {1920, {24, 108}}, {176, {10, 48}}, {128, {10, 0}}};

// What one frame showed.
struct Frame {
    int width = 0;
    int line = 0;
    int staleTexts = 0;               // texts not in the screen's font
    std::set<int> buttonSizes;        // of the button menus shown
    int strayButtonMenus = 0;         // button menus shown that are not the game's controls
    std::string where;                // "tee", "clubs", "main" or "list"
    int selected = -1;                // the key (or club) selected there
};

void walk(ref<Vsprite> s, const std::function<void(ref<Vsprite>)>& visit) {
    for (ref<Vsprite> c = s->getChild(); c; c = c->m_next) {
        visit(c);
        walk(c, visit);
    }
}

Frame look(WatchedGolf& g) {
    Frame f;
    f.width = g.m_width;
    f.line = Vtext::m_fontDefault->getHeight();
    ref<Vmenu> list;
    walk(&g, [&](ref<Vsprite> s) {
        Vtext* t = dynamic_cast<Vtext*>(s.get());
        if (t && t->m_font != Vtext::m_fontDefault) f.staleTexts++;
        ref<Vmenu> m = dynamic_cast<Vmenu*>(s.get());
        if (!m) return;
        if (m->m_buttonSize != 0) {
            f.buttonSizes.insert(m->m_buttonSize);
            if (!(m == g.m_perspectiveMenu) && !(m == g.m_overheadMenu)) f.strayButtonMenus++;
        } else if (!(m == g.m_perspectiveMenu) && !(m == g.m_overheadMenu)) {
            list = m;
        }
    });
    if (g.m_clubMenu->isLinked()) {
        f.where = "clubs";
        f.selected = g.m_clubMenu->selectedOrdinal();
    } else if (g.m_mainMenu->isLinked()) {
        f.where = "main";
        f.selected = g.m_mainMenu->m_selected->getId();
    } else if (list) {
        f.where = "list";
        f.selected = list->m_selected ? list->m_selected->getId() : -1;
    } else if (g.m_perspectiveMenu->isLinked()) {
        f.where = "tee";
    }
    return f;
}

class SizeClassTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (m_game) m_game->removeAllStar();
        m_game = nullptr;
    }

    void play(const std::string& script, int players = 1) {
        HeadlessScript s;
        std::istringstream in(script);
        ASSERT_TRUE(s.parse(in, "script")) << s.m_error;
        m_game = new WatchedGolf();
        m_game->m_holeOut = players > 1;
        std::vector<Frame>& frames = m_frames;
        std::function<void(WatchedGolf&)> noteWatch = m_noteWatch;
        m_game->m_watch = [&frames, noteWatch](WatchedGolf& g) {
            frames.push_back(look(g));
            if (noteWatch) noteWatch(g);
        };
        HeadlessHost host(s, 480, 320, m_folders.dir().string());
        ref<WatchedGolf> game = m_game;
        host.run([game, players](GameView& view) {
            game->init(new Vdisplay());
            game->startAt(0, 0);
            const Match::Control people[Match::kMostPlayers] = {};
            if (players > 1) game->startMatchAt(0, players, people);
            game->setWidthHeight(view.boundsWidth(), view.boundsHeight());
            game->m_presenter = &view;
            view.setViewport(game.get());
            game->run();
        });
    }

    SoundLog m_sounds;
    test_support::GameFolders m_folders{"golf_sizeclass", "prefs", &m_sounds};
    ref<WatchedGolf> m_game;
    std::vector<Frame> m_frames;
    std::function<void(WatchedGolf&)> m_noteWatch;
    std::vector<std::string> m_notes;
};

TEST_F(SizeClassTest, MenusAndPanelsTakeTheFontAndButtonsOfTheNewClassAndKeepTheirSelection) {
    play(
        "at 1500 resize 1920 1080\n"
        "at 1800 resize 176 208\n"
        "at 2100 resize 480 320\n"
        "at 2400 key 1\n"           // the club menu
        "at 2600 key down\n"        // the 3-wood
        "at 2800 resize 1920 1080\n"
        "at 3100 resize 176 208\n"
        "at 3400 resize 480 320\n"
        "at 3700 resize 1920 1080\n"
        "at 4000 key enter\n"       // back on the tee with the 3-wood
        "at 4300 key 9\n"           // the main menu
        "at 4500 key down\n"
        "at 4700 resize 176 208\n"
        "at 5000 resize 480 320\n"
        "at 5300 resize 1920 1080\n"
        "at 5600 key N\n"           // the new-game menu
        "at 5800 key down\n"
        "at 6000 resize 176 208\n"
        "at 6300 resize 480 320\n"
        "at 6600 resize 1920 1080\n"
        "at 6900 end\n");
    ASSERT_FALSE(m_frames.empty());
    std::map<std::string, std::set<int>> widthsSeen, selections;
    for (const Frame& f : m_frames) {
        std::string at = f.where + " at " + std::to_string(f.width);
        ASSERT_TRUE(kClasses.count(f.width)) << at;
        const SizeClass& c = kClasses.at(f.width);
        EXPECT_EQ(f.line, c.line) << at;
        EXPECT_EQ(f.staleTexts, 0) << at;
        EXPECT_EQ(f.strayButtonMenus, 0) << at;
        for (int b : f.buttonSizes) {
            EXPECT_EQ(b, c.button) << at;
        }
        if (f.where.empty()) continue;
        widthsSeen[f.where].insert(f.width);
        if (f.where == "tee") {
            EXPECT_EQ(f.buttonSizes, std::set<int>{c.button}) << at;
        }
        if (f.where != "tee") selections[f.where].insert(f.selected);
    }
    // Each screen was seen in each class it was resized into.
    EXPECT_EQ(widthsSeen["tee"], (std::set<int>{176, 480, 1920}));
    EXPECT_EQ(widthsSeen["clubs"], (std::set<int>{176, 480, 1920}));
    EXPECT_EQ(widthsSeen["main"], (std::set<int>{176, 480, 1920}));
    EXPECT_EQ(widthsSeen["list"], (std::set<int>{176, 480, 1920}));
    // Before and after its key down a menu holds two selections, never more.
    EXPECT_EQ(selections["clubs"], (std::set<int>{0, 1}));
    EXPECT_EQ(selections["main"].size(), 2u);
    EXPECT_EQ(selections["list"].size(), 2u);
    EXPECT_EQ(m_game->m_club, 1);
}

// The message after a drive keeps its words through the classes, each time
// in the new font and within the screen.
TEST_F(SizeClassTest, MessageAfterAShotKeepsItsWordsInTheNewFont) {
    std::vector<std::string>& notes = m_notes;
    m_noteWatch = [&notes](WatchedGolf& g) {
        if (!g.m_shotNote) return;
        Vtext* line = static_cast<Vtext*>(g.m_shotNote->getChild().get());
        EXPECT_EQ(line->m_font, Vtext::m_fontDefault) << g.m_width;
        EXPECT_LE(g.m_shotNote->m_x1, g.m_width) << g.m_width;
        std::string text = line->m_text->c_str();
        if (notes.empty() || notes.back() != text) notes.push_back(text);
    };
    play("at 1500 key 5\nat 2500 key 5\nat 20000 resize 1920 1080\nat 20300 resize 128 160\n"
         "at 20600 resize 480 320\nat 20900 end\n");
    ASSERT_EQ(notes.size(), 1u) << notes.back();
    EXPECT_EQ(notes.front().substr(0, 6), "Drive ");
}

// Two players hole out on the first green; the window is resized under the
// match's card after the hole: it is laid out again as the match's card.
TEST_F(SizeClassTest, MatchCardAfterAHoleIsLaidOutAgainForTheNewSize) {
    play("at 1500 key 5\nat 1800 key 5\nat 6000 key 5\nat 6300 key 5\nat 11000 resize 1920 1080\nat 11500 end\n", 2);
    ASSERT_TRUE(m_game->m_match.isOn());
    ASSERT_EQ(m_game->m_state, GameState::Scorecard);
    ASSERT_TRUE(m_game->m_card->isLinked());
    EXPECT_STREQ(m_game->m_cardTitle->toString()->c_str(), "Hole 1, par 4");
    EXPECT_EQ(m_game->m_cardTitle->m_font, Vtext::m_fontDefault);
    EXPECT_EQ(Vtext::m_fontDefault->getHeight(), 24);
    const Vsprite& card = *m_game->m_card;
    EXPECT_TRUE(card.m_x0 >= 0 && card.m_y0 >= 0 && card.m_x1 <= 1920 && card.m_y1 <= 1080);
    EXPECT_NEAR(card.m_x0 + card.m_x1, 1920, 1);
}

}  // namespace
