// Loudness as the ear weighs it: the K-weighting of broadcast loudness meters
// (a high-pass near 38 Hz and a +4 dB shelf above about 1.7 kHz), then the
// RMS of the loudest 100 ms, as a fraction of full scale. Bass-heavy and
// bright sounds normalised to the same value sound about equally loud.
#pragma once

#include <vector>

double loudestWeightedRms(const std::vector<float>& samples, int rate);
