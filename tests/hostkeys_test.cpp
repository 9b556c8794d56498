// Both hosts' keys and controller buttons: the desktop's SDL keys and the
// page's DOM keys reach the same game key through each shared name, and
// every shared name is reachable from both.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DomKeys.h"
#include "GamePads.h"
#include "KeyNames.h"
#include "MyView.h"

namespace {

struct KeyCase {
    std::string name;
    SDL_Keycode sym;
    Uint16 mod;
    std::string domKey;
};

std::vector<KeyCase> keyboardCases() {
    std::vector<KeyCase> cases = {
        {"*", SDLK_8, KMOD_LSHIFT, "*"},  {"#", SDLK_3, KMOD_RSHIFT, "#"},   {"Left", SDLK_LEFT, 0, "ArrowLeft"},
        {"Right", SDLK_RIGHT, 0, "ArrowRight"}, {"Up", SDLK_UP, 0, "ArrowUp"}, {"Down", SDLK_DOWN, 0, "ArrowDown"},
        {"Enter", SDLK_RETURN, 0, "Enter"}, {"Space", SDLK_SPACE, 0, " "}, {"Escape", SDLK_ESCAPE, 0, "Escape"},
        {"Backspace", SDLK_BACKSPACE, 0, "Backspace"},
    };
    for (int d = 0; d <= 9; d++) {
        std::string digit(1, static_cast<char>('0' + d));
        cases.push_back({digit, SDLK_0 + d, 0, digit});
    }
    for (int l = 0; l < 26; l++) {
        cases.push_back({std::string(1, static_cast<char>('A' + l)), SDLK_a + l, 0,
                         std::string(1, static_cast<char>('a' + l))});
    }
    return cases;
}

struct PadCase {
    std::string name;
    SDL_GameControllerButton sdlButton;
    int standardButton;  // the Gamepad API's standard layout
};

const PadCase kPadCases[] = {
    {"PadA", SDL_CONTROLLER_BUTTON_A, 0},
    {"PadB", SDL_CONTROLLER_BUTTON_B, 1},
    {"PadX", SDL_CONTROLLER_BUTTON_X, 2},
    {"PadY", SDL_CONTROLLER_BUTTON_Y, 3},
    {"PadLeftShoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4},
    {"PadRightShoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5},
    {"PadUp", SDL_CONTROLLER_BUTTON_DPAD_UP, 12},
    {"PadDown", SDL_CONTROLLER_BUTTON_DPAD_DOWN, 13},
    {"PadLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT, 14},
    {"PadRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 15},
};

// The web host's codes: its own names, then the shared table.
char webKey(const std::string& domKey) { return KeyNames::gameKey(DomKeys::keyName(domKey)); }
char webButton(int button) { return KeyNames::gameKey(DomKeys::buttonName(button)); }

TEST(HostKeys, BothKeyboardsGiveTheSameGameKeyForEachName) {
    for (const KeyCase& c : keyboardCases()) {
        EXPECT_EQ(MyView::keyName(c.sym, c.mod), c.name) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(DomKeys::keyName(c.domKey), c.name) << "'" << c.domKey << "'";
        EXPECT_NE(KeyNames::gameKey(c.name), 0) << c.name;
        EXPECT_EQ(MyView::keyCode(c.sym, c.mod), webKey(c.domKey)) << c.name;
    }
}

TEST(HostKeys, BothControllersGiveTheSameGameKeyForEachName) {
    for (const PadCase& c : kPadCases) {
        EXPECT_EQ(GamePads::buttonName(c.sdlButton), c.name);
        EXPECT_EQ(DomKeys::buttonName(c.standardButton), c.name);
        EXPECT_NE(KeyNames::gameKey(c.name), 0) << c.name;
        EXPECT_EQ(GamePads::buttonCode(c.sdlButton), webButton(c.standardButton)) << c.name;
    }
}

// A name added to the table without a key on both hosts fails here.
TEST(HostKeys, EveryNameHasAKeyOnBothHosts) {
    std::set<std::string> covered;
    for (const KeyCase& c : keyboardCases()) covered.insert(c.name);
    for (const PadCase& c : kPadCases) covered.insert(c.name);
    std::vector<std::string> names = KeyNames::names();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), covered);
}

// Keys that are the browser's or the window's stay theirs on both hosts.
TEST(HostKeys, OtherKeysAreNoneOnBothHosts) {
    const char* domKeys[] = {"F5", "Tab", "Shift", "Control", "", "ArrowLeftX", "é", "+", "Left", "PadA"};
    for (const char* k : domKeys) EXPECT_EQ(webKey(k), 0) << "'" << k << "'";
    for (int button : {6, 7, 8, 9, 10, 11, 16, -1}) EXPECT_EQ(webButton(button), 0) << button;
    EXPECT_EQ(KeyNames::gameKey("a"), 0);
    EXPECT_EQ(KeyNames::gameKey(""), 0);
}

}  // namespace
