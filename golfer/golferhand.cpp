#include "GolferHand.h"

#include <algorithm>
#include <cmath>

#include "ShotRules.h"

namespace {

struct Strength {
    double mostMs;  // the meter's stop, either way
    int swingKeys;  // the line of a full swing, either way
    int puttKeys;   // the line of a putt
};

Strength strengthOf(GolferSkill skill) {
    switch (skill) {
        case GolferSkill::Expert: return {20, 0, 0};
        case GolferSkill::Novice: return {200, 4, 2};
        case GolferSkill::Amateur: break;
    }
    return {100, 2, 1};
}

}  // namespace

GolferHand::GolferHand(GolferSkill skill, uint32_t seed) : m_random(seed) {
    Strength s = strengthOf(skill);
    m_mostMs = s.mostMs;
    m_swingKeys = s.swingKeys;
    m_puttKeys = s.puttKeys;
    m_swingSpread = spreadOf(m_mostMs, m_swingKeys);
    m_puttSpread = spreadOf(m_mostMs, m_puttKeys);
}

int GolferHand::framesOff(double ms) { return static_cast<int>(std::lround(ms / ShotRules::kFrameMs)); }

// A press off by up to mostMs either way, the size uniform: frames n off for
// sizes of n frames less half a frame up to n frames and a half.
HandSpread GolferHand::spreadOf(double mostMs, int mostKeys) {
    HandSpread s;
    double half = ShotRules::kFrameMs / 2.0;
    for (int n = 0; n * ShotRules::kFrameMs - half <= mostMs; n++) {
        double from = std::max(0.0, n * ShotRules::kFrameMs - half);
        double to = std::min(mostMs, n * ShotRules::kFrameMs + half);
        double chance = mostMs > 0 ? (to - from) / mostMs : 1;
        if (chance <= 0) continue;
        if (n == 0) {
            s.m_frames.push_back({0, chance});
        } else {
            s.m_frames.push_back({-n, chance / 2});
            s.m_frames.push_back({n, chance / 2});
        }
    }
    for (int k = -mostKeys; k <= mostKeys; k++) s.m_keys.push_back({k, 1.0 / (2 * mostKeys + 1)});
    return s;
}

// Uniform in [0, 1), the same from every standard library.
double GolferHand::uniform() { return m_random() / 4294967296.0; }

int GolferHand::drawFrames() {
    double ms = uniform() * m_mostMs;
    if (m_random() & 1) ms = -ms;
    return framesOff(ms);
}

HandError GolferHand::draw(bool putt, bool secondStop) {
    int keys = putt ? m_puttKeys : m_swingKeys;
    HandError e;
    e.m_frames = drawFrames();
    e.m_keys = static_cast<int>(m_random() % static_cast<uint32_t>(2 * keys + 1)) - keys;
    if (secondStop) e.m_backFrames = drawFrames();
    return e;
}
