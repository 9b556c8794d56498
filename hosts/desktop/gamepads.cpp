/*
 * Turns SDL controller events into key presses and releases of the view. A button's code is looked
 * up through its shared name, while each axis of the left stick acts as one more button. Both
 * paths note the code they pressed in m_held, and the release sends that noted code instead of
 * looking it up again, so press and release match.
 */
#include "GamePads.h"

#include "GameCodes.h"
#include "KeyNames.h"

namespace {

// The stick presses an arrow beyond half way and lets go of it below a
// quarter, so that a stick held near the mark does not flicker.
const int kStickPress = 16384;
const int kStickRelease = 8192;

}  // namespace

// The controllers in m_pads are owned here, so this has to run before SDL is shut down.
GamePads::~GamePads() {
    for (const auto& [id, pad] : m_pads) SDL_GameControllerClose(pad);
}

char GamePads::buttonCode(int button) { return KeyNames::gameKey(buttonName(button)); }

const char* GamePads::buttonName(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "PadLeft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "PadRight";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "PadUp";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "PadDown";
        case SDL_CONTROLLER_BUTTON_A: return "PadA";
        case SDL_CONTROLLER_BUTTON_B: return "PadB";
        case SDL_CONTROLLER_BUTTON_X: return "PadX";
        case SDL_CONTROLLER_BUTTON_Y: return "PadY";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "PadLeftShoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "PadRightShoulder";
        default: return "";
    }
}

bool GamePads::handleEvent(const SDL_Event& e, TouchView& view) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // The index of a device that arrives; its instance id from then on.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                // SDL counts the opens of one device, so closing a controller already in the map
                // drops only the extra count and the stored pointer stays good.
                if (m_pads.count(id)) {
                    SDL_GameControllerClose(pad);
                } else {
                    m_pads[id] = pad;
                }
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            // SDL lifts the buttons of a controller that leaves before it says so.
            auto pad = m_pads.find(e.cdevice.which);
            if (pad == m_pads.end()) return true;
            SDL_GameControllerClose(pad->second);
            m_pads.erase(pad);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: button(e.cbutton, view); return true;
        case SDL_CONTROLLERAXISMOTION: stick(e.caxis, view); return true;
        default: return false;
    }
}

void GamePads::button(const SDL_ControllerButtonEvent& b, TouchView& view) {
    auto key = std::make_pair(b.which, static_cast<int>(b.button));
    if (b.type == SDL_CONTROLLERBUTTONUP) {
        auto held = m_held.find(key);
        // Nothing is noted for a button without a code or one already lifted by releaseButtons, so
        // its release is not passed on.
        if (held == m_held.end()) return;
        view.keyReleased(held->second);
        m_held.erase(held);
        return;
    }
    char k = buttonCode(b.button);
    if (k == 0 || m_held.count(key)) return;
    m_held[key] = k;
    view.keyPressed(k);
}

void GamePads::stick(const SDL_ControllerAxisEvent& a, TouchView& view) {
    bool across = a.axis == SDL_CONTROLLER_AXIS_LEFTX;
    if (!across && a.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    char back = across ? 1 : 3, forth = across ? 2 : 4;  // left, right; up, down
    auto key = std::make_pair(a.which, SDL_CONTROLLER_BUTTON_MAX + static_cast<int>(a.axis));
    auto held = m_held.find(key);
    if (held != m_held.end()) {
        // With left held, -12000 keeps it and -5000 lifts it. A jump to 20000 lifts left and goes
        // on below to press right in the same event.
        bool stays = held->second == back ? a.value < -kStickRelease : a.value > kStickRelease;
        if (stays) return;
        view.keyReleased(held->second);
        m_held.erase(held);
    }
    char k = a.value <= -kStickPress ? back : a.value >= kStickPress ? forth : 0;
    if (k == 0) return;
    m_held[key] = k;
    view.keyPressed(k);
}

// Clearing the table makes the later button-up events do nothing; a stick still pushed over
// presses its arrow again at its next motion event.
void GamePads::releaseButtons(TouchView& view) {
    for (const auto& [key, k] : m_held) view.keyReleased(k);
    m_held.clear();
}
