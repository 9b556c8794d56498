// The game's actions by the name of a key or a controller's button, one
// table for every host: a host only turns its own key events into these
// names, so a key added here reaches every keyboard and controller.
//   keyboard: "0".."9", "A".."Z", "*", "#", "Left", "Right", "Up", "Down",
//             "Enter", "Space", "Escape", "Backspace"
//   controller (the standard layout): "PadLeft", "PadRight", "PadUp",
//             "PadDown", "PadA", "PadB", "PadX", "PadY", "PadLeftShoulder",
//             "PadRightShoulder"
#pragma once

#include <string>
#include <vector>

class KeyNames {
public:
    // The game's key code for a key's name; 0 for none.
    static char gameKey(const std::string& name);
    // Every name that gives a game key.
    static std::vector<std::string> names();
};
