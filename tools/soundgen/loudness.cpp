/*
 * Runs the samples through two biquad filters in series and keeps a sliding sum of the squared
 * output over a tenth of a second. The largest sum gives the result, as an RMS value. Filter state
 * starts at zero on each call, so nothing carries over between sounds.
 */
#include "loudness.h"

#include <algorithm>
#include <cmath>

namespace {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double next(double x) {
        // The coefficients are already divided by a0. The histories shift only afterwards, older
        // slot first, or x2 and y2 would lose their values.
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of the K-weighting, designed for any sample rate.
Biquad highShelf(int rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    // The tangent prewarps f0 for the bilinear transform, so the corner stays in place at any
    // rate.
    double k = std::tan(M_PI * f0 / rate);
    double vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad highPass(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    double k = std::tan(M_PI * f0 / rate);
    double a0 = 1 + k / q + k * k;
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

}  // namespace

double loudestWeightedRms(const std::vector<float>& samples, int rate) {
    // At 44100 Hz the window is 4410 samples; a shorter sound is measured over its full length.
    size_t window = std::min(samples.size(), static_cast<size_t>(rate / 10));
    if (window == 0) return 0;
    Biquad shelf = highShelf(rate), pass = highPass(rate);
    std::vector<double> squares(samples.size());
    for (size_t i = 0; i < samples.size(); i++) {
        double y = pass.next(shelf.next(samples[i]));
        squares[i] = y * y;
    }
    double sum = 0, best = 0;
    for (size_t i = 0; i < squares.size(); i++) {
        sum += squares[i];
        if (i >= window) sum -= squares[i - window];
        if (i + 1 >= window) best = std::max(best, sum);
    }
    return std::sqrt(std::max(best, 0.0) / window);
}
