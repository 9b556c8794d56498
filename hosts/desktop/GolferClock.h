// A computer golfer in the window stands in for the game's clock: each sleep
// of the game thread first lets the golfer look and press keys, so the game
// holds still while it is looked at. While it plays, the player's input
// events are its own: a key, a click, a finger or a controller's button is a
// press (the demo hands over, a match's computer player speeds up), the rest
// is swallowed.
#pragma once

#include <SDL.h>

#include "Host.h"

class GolferClock : public Vclock {
public:
    virtual ~GolferClock() = default;

    // Before the game thread starts: this becomes the game's clock.
    void start();
    // After the game thread has ended: the clock it replaced comes back.
    void stop();
    // Interface thread: true when the event is taken from the game.
    bool takesEvent(const SDL_Event& e);

    int64_t nowMs() override { return m_clock->nowMs(); }
    void sleepMs(int ms) override;

protected:
    virtual bool plays() = 0;
    virtual void act() = 0;
    virtual void pressed() = 0;
    // Keys that stay the player's while the golfer plays.
    virtual bool keepsKey(SDL_Keycode key) const = 0;

private:
    Vclock* m_clock = nullptr;
};
