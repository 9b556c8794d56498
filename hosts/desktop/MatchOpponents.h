// The computer players of a match in the window: they stand over the ball a
// moment, their shots fly as any, and a key, a click or a controller's
// button during their play speeds the rest of it up (Escape still opens the
// main menu).
#pragma once

#include "GolferClock.h"
#include "MatchGolfers.h"

class MatchOpponents : public GolferClock {
public:
    explicit MatchOpponents(TouchView& view);

protected:
    bool plays() override { return m_golfers.computerPlays(); }
    void act() override { m_golfers.act(); }
    void pressed() override { m_golfers.speedUp(); }
    // Escape, the screenshot and the full-screen keys.
    bool keepsKey(SDL_Keycode key) const override {
        return key == SDLK_ESCAPE || key == SDLK_F12 || key == SDLK_F11;
    }

private:
    MatchGolfers m_golfers;
};
