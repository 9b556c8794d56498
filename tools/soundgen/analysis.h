// Measurements of a finished sound, for reviewing the sounds without a loudspeaker.
#pragma once

#include <complex>
#include <vector>

#include "wavfile.h"

struct SoundStats {
    double seconds = 0;
    double peak = 0;        // fraction of full scale
    double rms = 0;         // over the whole sound
    double loudest = 0;     // weighted RMS of the loudest 100 ms (loudness.h)
    double centroid = 0;    // spectral centroid in Hz, weighted by power
    int firstSample = 0;
    int lastSample = 0;
    double edgePeak = 0;    // largest level in the first and last millisecond
};

SoundStats measure(const WavSound& s);

// Power spectrum (|X|^2 for bins 0..n/2) of n samples from `first`, under a
// Hann window; n a power of two; samples past the end count as silence.
std::vector<double> powerSpectrum(const WavSound& s, long first, int n);

double toDb(double level);
