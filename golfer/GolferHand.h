// How far a computer golfer's shots go off the plan, by strength: the swing
// meter stopped a few milliseconds early or late, the line misread by a few
// taps of the aim keys. An expert stops within 20 ms either way and aims
// exactly; an amateur is up to 100 ms off either way and misreads the line by
// up to two taps (a putt by one); a novice up to 200 ms and four taps (a putt
// by two). Each error is uniform over its range and drawn from the hand's
// own random numbers, so a seed gives the same round every time.
//
// The planner weighs the same errors: spread() gives each one's chance (a
// second stop of the meter spreads as the first).
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "GolferSkill.h"

// One error of a shot: meter frames late (negative: early), aim taps right
// (negative: left) and, where the meter has a second stop, frames late at it.
struct HandError {
    int m_frames = 0;
    int m_keys = 0;
    int m_backFrames = 0;
};

// An error of one kind and its chance.
struct ErrorChance {
    int m_by = 0;
    double m_chance = 1;
};

// The two errors of a shot, each over its range; they are drawn apart.
struct HandSpread {
    std::vector<ErrorChance> m_frames;
    std::vector<ErrorChance> m_keys;
};

class GolferHand {
public:
    GolferHand(GolferSkill skill, uint32_t seed);

    // How the next shot goes off the plan; a second stop of the meter is off
    // as the first one may be, drawn apart.
    HandError draw(bool putt, bool secondStop = false);
    // The chances of every error of a full swing or a putt.
    const HandSpread& spread(bool putt) const { return putt ? m_puttSpread : m_swingSpread; }

    // Meter frames off for a press ms milliseconds late (negative: early):
    // the game reads the key in the frame nearest the press.
    static int framesOff(double ms);

private:
    static HandSpread spreadOf(double mostMs, int mostKeys);
    int drawFrames();
    double uniform();

    double m_mostMs;
    int m_swingKeys;
    int m_puttKeys;
    HandSpread m_swingSpread;
    HandSpread m_puttSpread;
    std::mt19937 m_random;
};
