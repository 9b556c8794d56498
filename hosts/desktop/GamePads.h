// Game controllers through SDL's controller API, plugged in at any time: the
// d-pad (and the left stick pushed well over) gives the arrow codes, A swings
// or selects ('5'), B goes back (code 7), X shows the map ('7'), Y hides the
// buttons ('0'), the shoulders pick the club ('1') and zoom out ('3').
#pragma once

#include <SDL.h>

#include <map>

#include "TouchView.h"

class GamePads {
public:
    GamePads() = default;
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;
    ~GamePads();

    // Interface thread: opens a controller that arrives, closes one that
    // leaves, and turns buttons into keys of the view. False for any event
    // that is not a controller's.
    bool handleEvent(const SDL_Event& e, TouchView& view);
    // Lifts every button still held (the window lost the keyboard).
    void releaseButtons(TouchView& view);

    // The game's key code for a button; 0 for none.
    static char buttonCode(int button);
    // The shared name of a button (KeyNames); empty for none.
    static const char* buttonName(int button);

private:
    void button(const SDL_ControllerButtonEvent& b, TouchView& view);
    void stick(const SDL_ControllerAxisEvent& a, TouchView& view);

    std::map<SDL_JoystickID, SDL_GameController*> m_pads;
    // The code of each held button, by controller and button (the stick's
    // axes count as buttons after the last one).
    std::map<std::pair<SDL_JoystickID, int>, char> m_held;
};
