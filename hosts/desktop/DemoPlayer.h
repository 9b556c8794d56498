// The desktop's demo: the computer golfer plays from the title screen on,
// round after round, until the player presses a key or clicks; it then leads
// the game back to the main menu and lets go there.
//
// It stands in for the clock while the game runs: each sleep of the game
// thread first lets the golfer look and press keys, so the game holds still
// while it is looked at.
#pragma once

#include <SDL.h>

#include "ComputerGolfer.h"
#include "Host.h"

class DemoPlayer : public Vclock {
public:
    DemoPlayer(TouchView& view, GolferSkill skill, uint32_t seed);

    // Before the game thread starts: the demo becomes the game's clock.
    void start();
    // After the game thread has ended: the clock it replaced comes back.
    void stop();
    // Interface thread: true when the event is the demo's to take. While the
    // golfer plays, every input event is taken, and a key, a click or a
    // game controller's button asks it to hand over.
    bool takesEvent(const SDL_Event& e);

    int64_t nowMs() override { return m_clock->nowMs(); }
    void sleepMs(int ms) override;

private:
    ComputerGolfer m_golfer;
    Vclock* m_clock = nullptr;
};
