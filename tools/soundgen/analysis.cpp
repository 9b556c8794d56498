/*
 * Computes level, length and spectrum figures from 16-bit samples scaled so that 32768 is 1.0.
 * measure takes peak and RMS in one pass, then has the loudness, centroid and edge level worked
 * out separately. The spectrum code reads samples through a helper that gives silence outside the
 * sound, so a window may overhang either end.
 */
#include "analysis.h"

#include "loudness.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCentroidWindow = 2048;

void fft(std::vector<std::complex<double>>& a) {
    size_t n = a.size();
    // Bit-reversal permutation: j counts with its bits mirrored, and i < j swaps each pair once.
    // For n = 8, 1 trades places with 4, and 3 with 6.
    for (size_t i = 1, j = 0; i < n; i++) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> w = std::polar(1.0, -2 * M_PI / len);
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> u = 1;
            for (size_t k = 0; k < len / 2; k++, u *= w) {
                std::complex<double> x = a[i + k], y = a[i + k + len / 2] * u;
                a[i + k] = x + y;
                a[i + k + len / 2] = x - y;
            }
        }
    }
}

double sample(const WavSound& s, long i) {
    return i >= 0 && i < static_cast<long>(s.samples.size()) ? s.samples[i] / 32768.0 : 0.0;
}

std::vector<float> fullScaleFractions(const WavSound& s) {
    std::vector<float> out(s.samples.size());
    for (size_t i = 0; i < out.size(); i++) out[i] = s.samples[i] / 32768.0f;
    return out;
}

// Power-weighted mean frequency over the whole sound.
double centroid(const WavSound& s) {
    double weighted = 0, total = 0;
    // Windows advance by half their length, so the samples that one Hann window fades out are
    // weighted up by the next.
    for (long first = 0; first < static_cast<long>(s.samples.size()); first += kCentroidWindow / 2) {
        std::vector<double> p = powerSpectrum(s, first, kCentroidWindow);
        // Bin 0 would add to total but nothing to weighted, pulling the mean down. Bin k stands
        // for k * rate / 2048 Hz: at 44100 Hz, bin 100 is about 2153 Hz.
        for (size_t k = 1; k < p.size(); k++) {
            weighted += p[k] * k * s.rate / kCentroidWindow;
            total += p[k];
        }
    }
    return total > 0 ? weighted / total : 0;
}

double edgePeak(const WavSound& s) {
    long edge = std::min<long>(s.rate / 1000, s.samples.size());
    long n = s.samples.size();
    double peak = 0;
    for (long i = 0; i < edge; i++) peak = std::max({peak, std::fabs(sample(s, i)), std::fabs(sample(s, n - 1 - i))});
    return peak;
}

}  // namespace

std::vector<double> powerSpectrum(const WavSound& s, long first, int n) {
    std::vector<std::complex<double>> a(n);
    for (int i = 0; i < n; i++) a[i] = sample(s, first + i) * (0.5 - 0.5 * std::cos(2 * M_PI * i / n));
    fft(a);
    std::vector<double> p(n / 2 + 1);
    for (int k = 0; k <= n / 2; k++) p[k] = std::norm(a[k]);
    return p;
}

// Silence gives -120 instead of minus infinity; 0.5 gives about -6.02.
double toDb(double level) { return level > 0 ? 20 * std::log10(level) : -120; }

SoundStats measure(const WavSound& s) {
    SoundStats st;
    // Returning the zero defaults here keeps the divisions below from dividing by zero.
    if (s.samples.empty() || s.rate <= 0) return st;
    double sum = 0;
    for (int16_t v : s.samples) {
        st.peak = std::max(st.peak, std::fabs(v / 32768.0));
        sum += (v / 32768.0) * (v / 32768.0);
    }
    st.seconds = static_cast<double>(s.samples.size()) / s.rate;
    st.rms = std::sqrt(sum / s.samples.size());
    st.loudest = loudestWeightedRms(fullScaleFractions(s), s.rate);
    st.centroid = centroid(s);
    st.firstSample = s.samples.front();
    st.lastSample = s.samples.back();
    st.edgePeak = edgePeak(s);
    return st;
}
