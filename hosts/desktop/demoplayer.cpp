#include "DemoPlayer.h"

// Slow enough to be watched: a moment over the ball, the cards left up a while.
DemoPlayer::DemoPlayer(TouchView& view, GolferSkill skill, uint32_t seed) : m_golfer(view, skill, seed) {
    m_golfer.m_addressMs = 1200;
    m_golfer.m_cardMs = 3000;
}
