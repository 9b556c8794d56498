#include "DomKeys.h"

namespace {

struct Renamed {
    const char* dom;
    const char* name;
};

const Renamed kRenamed[] = {{"ArrowLeft", "Left"}, {"ArrowRight", "Right"}, {"ArrowUp", "Up"},
                            {"ArrowDown", "Down"},  {" ", "Space"},          {"Enter", "Enter"},
                            {"Escape", "Escape"},   {"Backspace", "Backspace"}};

// A digit, a letter, '*' or '#' as typed (Shift included, on any keypad).
bool isTyped(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '*' || c == '#';
}

}  // namespace

// The DOM gives the character a key types, a letter in either case.
std::string DomKeys::keyName(const std::string& domKey) {
    if (domKey.size() == 1 && isTyped(domKey[0])) {
        char c = domKey[0];
        return std::string(1, c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    for (const Renamed& r : kRenamed) {
        if (domKey == r.dom) return r.name;
    }
    return "";
}

const char* DomKeys::buttonName(int button) {
    switch (button) {
        case 0: return "PadA";
        case 1: return "PadB";
        case 2: return "PadX";
        case 3: return "PadY";
        case 4: return "PadLeftShoulder";
        case 5: return "PadRightShoulder";
        case 12: return "PadUp";
        case 13: return "PadDown";
        case 14: return "PadLeft";
        case 15: return "PadRight";
        default: return "";
    }
}
