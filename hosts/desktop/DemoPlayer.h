// The desktop's demo: the computer golfer plays from the title screen on,
// round after round, until the player presses a key or clicks; it then leads
// the game back to the main menu and lets go there.
#pragma once

#include "ComputerGolfer.h"
#include "GolferClock.h"

class DemoPlayer : public GolferClock {
public:
    DemoPlayer(TouchView& view, GolferSkill skill, uint32_t seed);

protected:
    bool plays() override { return m_golfer.isPlaying(); }
    void act() override { m_golfer.act(); }
    void pressed() override { m_golfer.handBack(); }
    // F12 is the host's screenshot, not the game's.
    bool keepsKey(SDL_Keycode key) const override { return key == SDLK_F12; }

private:
    ComputerGolfer m_golfer;
};
