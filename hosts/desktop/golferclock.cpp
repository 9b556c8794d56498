/*
 * Chains the golfer in front of the clock that was current, so start() must come before any sleep
 * or time query through it, and filters input events while the golfer plays.
 */
#include "GolferClock.h"

void GolferClock::start() {
    m_clock = Vclock::m_current;
    Vclock::m_current = this;
}

void GolferClock::stop() {
    if (Vclock::m_current == this) Vclock::m_current = m_clock;
}

void GolferClock::sleepMs(int ms) {
    act();
    m_clock->sleepMs(ms);
}

bool GolferClock::takesEvent(const SDL_Event& e) {
    if (!plays()) return false;
    // Tested for both down and up, so a kept key's release is let through like its press.
    if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && keepsKey(e.key.keysym.sym)) return false;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
            pressed();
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
