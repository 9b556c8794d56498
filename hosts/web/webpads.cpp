#include "WebPads.h"

#include <emscripten/html5.h>

#include "DomKeys.h"
#include "GameCodes.h"
#include "KeyNames.h"

namespace {

// The stick presses an arrow beyond half way and lets go of it below a
// quarter, as on the desktop, so that a stick held near the mark does not flicker.
const double kStickPress = 0.5;
const double kStickRelease = 0.25;
// Axis keys come after the buttons in the held map.
const int kAxisBase = 64;

}  // namespace

char WebPads::buttonCode(int button) { return KeyNames::gameKey(DomKeys::buttonName(button)); }

// A controller that leaves lets go of its keys.
void WebPads::poll(TouchView& view) {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    int pads = emscripten_get_num_gamepads();
    for (int pad = 0; pad < pads; pad++) {
        EmscriptenGamepadEvent s;
        bool connected = emscripten_get_gamepad_status(pad, &s) == EMSCRIPTEN_RESULT_SUCCESS && s.connected;
        for (int b = 0; b < 16; b++) {
            bool down = connected && b < s.numButtons && s.digitalButton[b];
            set(view, {pad, b}, down ? buttonCode(b) : Key::None);
        }
        for (int axis = 0; axis < 2; axis++) stick(view, pad, axis, connected && axis < s.numAxes ? s.axis[axis] : 0);
    }
}

void WebPads::stick(TouchView& view, int pad, int axis, double value) {
    char back = axis == 0 ? Key::Left : Key::Up, forth = axis == 0 ? Key::Right : Key::Down;
    std::pair<int, int> key = {pad, kAxisBase + axis};
    auto held = m_held.find(key);
    char code = Key::None;
    if (held != m_held.end()) {
        bool stays = held->second == back ? value < -kStickRelease : value > kStickRelease;
        if (stays) return;
    }
    if (value <= -kStickPress) code = back;
    if (value >= kStickPress) code = forth;
    set(view, key, code);
}

void WebPads::set(TouchView& view, std::pair<int, int> key, char code) {
    auto held = m_held.find(key);
    char was = held == m_held.end() ? Key::None : held->second;
    if (was == code) return;
    if (was != Key::None) {
        view.keyReleased(was);
        m_held.erase(held);
    }
    if (code == Key::None) return;
    m_held[key] = code;
    view.keyPressed(code);
}
