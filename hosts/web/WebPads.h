// Game controllers in the browser (the Gamepad API's standard layout): the
// same buttons and stick as the desktop's controllers, read by polling.
#pragma once

#include <map>
#include <utility>

#include "TouchView.h"

class WebPads {
public:
    // Reads every controller and presses or releases the keys that changed.
    void poll(TouchView& view);
    // The game's key for a button of the standard layout; 0 for none.
    static char buttonCode(int button);

private:
    void stick(TouchView& view, int pad, int axis, double value);
    void set(TouchView& view, std::pair<int, int> key, char code);

    // The key each pressed button (or stick axis, after the buttons) of
    // each controller gave.
    std::map<std::pair<int, int>, char> m_held;
};
