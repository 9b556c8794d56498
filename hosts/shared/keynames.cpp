#include "KeyNames.h"

#include "GameCodes.h"

namespace {

struct NamedKey {
    const char* name;
    char code;
};

const NamedKey kNamedKeys[] = {
    {"*", '*'},
    {"#", '#'},
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"Enter", Key::Enter},
    {"Space", Key::Space},
    {"Escape", Key::Back},
    {"Backspace", Key::Cancel},
    // The controller: A swings or selects, B goes back, X shows the map, Y
    // hides the buttons, the shoulders pick the club and zoom out.
    {"PadLeft", Key::Left},
    {"PadRight", Key::Right},
    {"PadUp", Key::Up},
    {"PadDown", Key::Down},
    {"PadA", Key::Swing},
    {"PadB", Key::Back},
    {"PadX", Key::Map},
    {"PadY", Key::Hide},
    {"PadLeftShoulder", Key::Clubs},
    {"PadRightShoulder", Key::MapOut},
};

// Digits and capital letters are their own codes.
bool isOwnCode(const std::string& name) {
    if (name.size() != 1) return false;
    char c = name[0];
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

}  // namespace

char KeyNames::gameKey(const std::string& name) {
    if (isOwnCode(name)) return name[0];
    for (const NamedKey& k : kNamedKeys) {
        if (name == k.name) return k.code;
    }
    return Key::None;
}

std::vector<std::string> KeyNames::names() {
    std::vector<std::string> all;
    for (char c = '0'; c <= '9'; c++) all.emplace_back(1, c);
    for (char c = 'A'; c <= 'Z'; c++) all.emplace_back(1, c);
    for (const NamedKey& k : kNamedKeys) all.emplace_back(k.name);
    return all;
}
