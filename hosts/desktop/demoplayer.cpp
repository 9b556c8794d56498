#include "DemoPlayer.h"

// Slow enough to be watched: a moment over the ball, the cards left up a while.
DemoPlayer::DemoPlayer(TouchView& view, GolferSkill skill, uint32_t seed) : m_golfer(view, skill, seed) {
    m_golfer.m_addressMs = 1200;
    m_golfer.m_cardMs = 3000;
}

void DemoPlayer::start() {
    m_clock = Vclock::m_current;
    Vclock::m_current = this;
}

void DemoPlayer::stop() {
    if (Vclock::m_current == this) Vclock::m_current = m_clock;
}

void DemoPlayer::sleepMs(int ms) {
    m_golfer.act();
    m_clock->sleepMs(ms);
}

bool DemoPlayer::takesEvent(const SDL_Event& e) {
    if (!m_golfer.isPlaying()) return false;
    // F12 is the host's screenshot, not the game's.
    if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.sym == SDLK_F12) return false;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
            m_golfer.handBack();
            return true;
        case SDL_CONTROLLERBUTTONUP:
        case SDL_KEYUP:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: return true;
        default: return false;
    }
}
