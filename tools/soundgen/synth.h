// The synthesiser: turns a sound description into 16-bit samples.
#pragma once

#include <cstdint>
#include <vector>

#include "description.h"

// The voices mixed at `rate` samples per second, before normalising.
std::vector<float> mixVoices(const SoundDescription& d, int rate);

// The finished sound: DC removed, faded in and out, brought to the
// description's loudness (loudness.h) with the peak kept at -1 dBFS at most,
// rounded to 16 bits.
std::vector<int16_t> masterSound(std::vector<float> mix, const SoundDescription& d, int rate);

inline std::vector<int16_t> synthesise(const SoundDescription& d, int rate) {
    return masterSound(mixVoices(d, rate), d, rate);
}
