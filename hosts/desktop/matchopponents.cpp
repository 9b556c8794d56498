#include "MatchOpponents.h"

namespace {

// As the demo: a moment over the ball, the card left up a while.
const int kAddressMs = 1200;
const int kCardMs = 3000;

}  // namespace

MatchOpponents::MatchOpponents(TouchView& view) : m_golfers(view, kGolferSeed) {
    m_golfers.setPace(kAddressMs, kCardMs);
}
