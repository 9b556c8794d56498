#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Viewport.h"
#include "Vmenu.h"

namespace {

// Menus of the built 16-pixel font, as on a 480 x 320 screen.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedDir = InputStream::m_resourceDir;
        InputStream::m_resourceDir = GOLF_DATA_DIR;
        ref<Vfont> font = new Vfont();
        ASSERT_TRUE(font->open(String::intern("f16.bin")));
        ASSERT_EQ(font->getHeight(), 16);
        Vtext::m_fontDefault = font;
        Vmenu::m_colorDefault = 0x80008080;
        Vmenu::m_mouse = true;
    }
    void TearDown() override {
        for (ref<Vsprite> m : m_menus) m->removeAllStar();  // parents and children hold each other
        Vtext::m_fontDefault = nullptr;
        Vmenu::m_colorDefault = 0;
        Vmenu::m_mouse = false;
        InputStream::m_resourceDir = m_savedDir;
    }
    ref<Vmenu> menu() {
        ref<Vmenu> m = new Vmenu();
        m_menus.push_back(m);
        return m;
    }
    ref<Vmenu> listMenu(std::vector<const char*> entries) {
        ref<Vmenu> m = menu();
        for (const char* e : entries) m->add(String::intern(e));
        return m;
    }
    ref<Vmenu> buttonMenu(int n) {
        ref<Vmenu> m = menu();
        m->m_buttonSize = 72;
        for (int i = 0; i < n; i++) m->addTouch('1' + i, i);
        return m;
    }

    std::string m_savedDir;
    std::vector<ref<Vsprite>> m_menus;
};

// The key of the selected entry and the opacity of every entry, as "R:+--".
std::string state(ref<Vmenu> m) {
    std::string s = m->m_selected ? std::string(1, static_cast<char>(m->m_selected->getId())) : "?";
    s += ':';
    for (ref<Vsprite> e = m->getChild(); e; e = e->m_next) {
        s += e->getAlpha() == 32768 ? '+' : e->getAlpha() == m->m_dimAlpha ? '-' : '?';
    }
    return s;
}

TEST_F(MenuTest, EntriesKeepTheirKeyAndStackSixPixelsApart) {
    struct Case {
        bool mouse;
        const char* text;
        const char* shown;
        char key;
    } cases[] = {
        {true, "4 Left", "Left", '4'},
        {true, "New Game", "New Game", 'N'},
        {true, "Back", "Back", 'B'},
        {false, "4 Left", "4 Left", '4'},
    };
    for (const Case& c : cases) {
        Vmenu::m_mouse = c.mouse;
        ref<Vmenu> m = menu();
        ref<Vtext> e = m->add(String::intern(c.text));
        EXPECT_STREQ(e->toString()->c_str(), c.shown);
        EXPECT_EQ(e->getId(), c.key);
    }
    ref<Vmenu> m = listMenu({"New Game", "Resume", "Sound: on"});
    EXPECT_EQ(m->m_color, static_cast<int>(0x80008080));
    EXPECT_EQ(m->m_z, -1000);
    EXPECT_EQ(m->getHeight(), 3 * (16 + 6));
    int y = 3;
    for (ref<Vsprite> e = m->getChild(); e; e = e->m_next, y += 22) EXPECT_EQ(e->getY(), y * 32768);
    EXPECT_EQ(state(m), "N:+--");
}

TEST_F(MenuTest, KeysMoveWrapConfirmAndToggle) {
    struct Case {
        std::vector<char> keys;
        char result;  // of the last key
        const char* state;
    } cases[] = {
        {{4}, 0, "R:-+-"},
        {{3}, 0, "S:--+"},  // up from the first wraps to the last
        {{4, 4, 4}, 0, "N:+--"},  // down from the last wraps to the first
        {{4, 10}, 'R', "R:-+-"},
        {{5}, 'N', "N:+--"},  // a touch without a position confirms
        {{4, '5'}, 'R', "R:-+-"},  // '5' and Space select as Enter does
        {{4, ' '}, 'R', "R:-+-"},
        {{3, 1}, 'S', "S:--+"},  // left on "Sound: on" toggles it
        {{2}, 2, "N:+--"},  // right on "New Game" is no choice
        {{'R'}, 'R', "R:-+-"},  // shortcut
        {{4, 'Z'}, 'Z', "R:-+-"},  // no such entry: the code, the selection stays
        {{4, 0}, 0, "R:-+-"},
    };
    for (const Case& c : cases) {
        ref<Vmenu> m = listMenu({"New Game", "Resume", "Sound: on"});
        char result = -1;
        for (char k : c.keys) result = m->key(k, 0, 0);
        EXPECT_EQ(result, c.result) << "after " << c.keys.size() << " keys, last " << int(c.keys.back());
        EXPECT_EQ(state(m), c.state) << "after " << c.keys.size() << " keys, last " << int(c.keys.back());
    }
}

TEST_F(MenuTest, TouchesOnAListHitEntryRowsOnly) {
    ref<Viewport> screen = new Viewport();
    m_menus.push_back(screen);
    screen->setWidthHeight(480, 320);
    ref<Vmenu> m = listMenu({"New Game", "Resume", "Sound: on"});
    m->setXyi(100, 50);
    screen->add(m);
    screen->render();  // the extents of the menu and its entries
    ref<Vsprite> second = m->getChild()->m_next;
    ASSERT_EQ(second->m_y0, 50 + 25);
    ASSERT_EQ(second->m_y1, 50 + 25 + 16);
    struct Case {
        int x, y;
        char result;
        const char* state;
    } cases[] = {
        {m->m_x1 - 1, 75, 'R', "R:-+-"},      // any column of the menu
        {110, 90, 'R', "R:-+-"},              // the entry's last row
        {110, 91, 0, "N:+--"},                // its bottom edge: the gap below it
        {110, 72, 0, "N:+--"},                // in the 6-pixel gap above
        {m->m_x1, 80, 0, "N:+--"},            // beside the menu
        {110, 50 + 47, 'S', "S:--+"},
    };
    for (const Case& c : cases) {
        m->select('N');
        EXPECT_EQ(m->key(5, c.x, c.y), c.result) << c.x << ", " << c.y;
        EXPECT_EQ(state(m), c.state) << c.x << ", " << c.y;
    }
}

TEST_F(MenuTest, SelectionByKeyAndOrdinal) {
    ref<Vmenu> m = listMenu({"1 Classic", "2 Dedadu", "1 Again"});
    m->select('1');  // several entries of the key: the last one ends selected
    EXPECT_EQ(state(m), "1:--+");
    EXPECT_EQ(m->selectedOrdinal(), 2);
    m->selectOrdinal(1);
    EXPECT_EQ(state(m), "2:-+-");
    m->selectOrdinal(5);  // beyond the last: the old entry stays, dimmed
    EXPECT_EQ(state(m), "2:---");
    EXPECT_EQ(m->selectedOrdinal(), 1);
    m->select('9');
    EXPECT_EQ(state(m), "2:---");
    ref<Vmenu> empty = new Vmenu();
    EXPECT_EQ(empty->selectedOrdinal(), 0);

    // Entries with a picture, and sprites that are not texts, give no text.
    ref<Vmenu> icons = menu();
    icons->addIcon(String::intern("P Putter"), 12);
    EXPECT_FALSE(icons->getSelectedText());
    icons->addSprite(new Vsprite(0, 0, 10, 10, 0));
    icons->selectOrdinal(1);
    EXPECT_FALSE(icons->getSelectedText());
    EXPECT_EQ(icons->key(1, 0, 0), 1);
    m->selectOrdinal(0);
    ASSERT_TRUE(m->getSelectedText());
    EXPECT_STREQ(m->getSelectedText()->toString()->c_str(), "Classic");
}

TEST_F(MenuTest, ButtonLayoutAlongTheEdges) {
    struct Case {
        int buttons, width, height, menuHeight;
        std::vector<std::pair<int, int>> at;
    } cases[] = {
        {6, 480, 320, 240, {{-20, 38}, {427, 38}, {-20, 187}, {129, 187}, {278, 187}, {427, 187}}},
        {7, 320, 480, 256, {{-20, 12}, {268, 12}, {-20, 108}, {268, 108}, {-20, 204}, {76, 204}, {172, 204}}},
        {6, 480, 200, 166, {{-20, 14}, {427, 14}, {-20, 114}, {129, 114}, {278, 114}, {427, 114}}},
        {2, 480, 320, 91, {{-20, 38}, {129, 38}}},  // too few for pairs: one bottom row
    };
    for (const Case& c : cases) {
        ref<Vmenu> m = buttonMenu(c.buttons);
        m->resize(c.width, c.height);
        EXPECT_EQ(m->getWidth(), 0);
        EXPECT_EQ(m->getHeight(), c.menuHeight) << c.buttons << " buttons on " << c.width << " x " << c.height;
        size_t i = 0;
        for (ref<Vsprite> b = m->getChild(); b; b = b->m_next, i++) {
            ASSERT_LT(i, c.at.size());
            EXPECT_EQ(b->getX() >> 15, c.at[i].first) << "button " << i << " of " << c.buttons;
            EXPECT_EQ(b->getY() >> 15, c.at[i].second) << "button " << i << " of " << c.buttons;
            EXPECT_EQ(b->getWidth(), 72);
            EXPECT_EQ(b->getChild()->getAlpha(), m->m_dimAlpha);
        }
        EXPECT_EQ(i, c.at.size());
    }
    ref<Vmenu> list = listMenu({"New Game"});
    list->resize(480, 320);  // a list menu ignores it
    EXPECT_EQ(list->getHeight(), 22);
}

TEST_F(MenuTest, TouchedButtonLightsUpAndFadesBack) {
    ref<Vmenu> m = buttonMenu(6);
    m->m_dimAlpha = 24576;
    int x = 0;
    for (ref<Vsprite> b = m->getChild(); b; b = b->m_next, x += 100) b->setExtent(x, 200, x + 72, 272);
    struct Case {
        int px, py;
        char result;
    } cases[] = {
        {172, 272, '2'},  // the right and bottom edge pixels still hit
        {100, 200, '2'},
        {173, 230, 0},  // between two buttons
        {0, 199, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(m->key(5, c.px, c.py), c.result) << c.px << ", " << c.py;

    EXPECT_EQ(m->key(5, 310, 210), '4');
    ref<Vsprite> icon = m->getChild()->m_next->m_next->m_next->getChild();
    EXPECT_EQ(icon->getAlpha(), 32768);
    EXPECT_EQ(m->getChild()->m_next->getChild()->getAlpha(), 24576);  // the one touched before is dimmed
    for (int i = 0; i < 15; i++) m->key(0, 0, 0);
    EXPECT_EQ(icon->getAlpha(), 24576 + 512);
    m->key(0, 0, 0);
    EXPECT_EQ(icon->getAlpha(), 24576);
    m->key(0, 0, 0);
    EXPECT_EQ(icon->getAlpha(), 24576);
    EXPECT_EQ(m->key('6', 0, 0), '6');  // shortcuts work on buttons too
    EXPECT_EQ(m->m_selected->getId(), '6');
}

}  // namespace
