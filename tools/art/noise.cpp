/*
 * Derives smooth, repeating patterns from an integer hash. Lattice values and feature points
 * depend only on cell coordinates and seed, so equal arguments give equal results. Cell
 * coordinates are wrapped before lookup or hashing, which makes opposite edges meet.
 */
#include "noise.h"

#include <cmath>

namespace art {

float hash01(uint32_t a, uint32_t b, uint32_t seed) {
    uint32_t h = a * 0x8da6b343u ^ b * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    // Keeps the top 24 bits, which a float holds exactly, so the result stops at 16777215/16777216
    // and never rounds up to 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

PeriodicNoise::PeriodicNoise(int period, uint32_t seed) : m_period(period), m_grid(period * period) {
    for (int y = 0; y < period; ++y)
        for (int x = 0; x < period; ++x) m_grid[y * period + x] = hash01(x, y, seed);
}

static float smooth(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// A negative int leaves a negative remainder: -1 with n = 8 gives -1, then 7.
static int wrap(int i, int n) { return ((i % n) + n) % n; }

float PeriodicNoise::at(float u, float v) const {
    float x = u * m_period, y = v * m_period;
    // Rounding down, not towards zero, suits negative input: x = -0.4 gives x0 = -1 and fraction
    // 0.6.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = smooth(x - x0), fy = smooth(y - y0);
    int xa = wrap(x0, m_period), xb = wrap(x0 + 1, m_period);
    int ya = wrap(y0, m_period), yb = wrap(y0 + 1, m_period);
    float top = m_grid[ya * m_period + xa] + (m_grid[ya * m_period + xb] - m_grid[ya * m_period + xa]) * fx;
    float bot = m_grid[yb * m_period + xa] + (m_grid[yb * m_period + xb] - m_grid[yb * m_period + xa]) * fx;
    return top + (bot - top) * fy;
}

float fbm(float u, float v, int basePeriod, int octaves, uint32_t seed, float gain) {
    float sum = 0, amp = 1, norm = 0;
    int period = basePeriod;
    for (int o = 0; o < octaves; ++o) {
        PeriodicNoise n(period, seed + 977u * o);
        sum += n.at(u, v) * amp;
        norm += amp;
        amp *= gain;
        period *= 2;
    }
    // Three octaves at gain 0.5 weigh 1.75 together; dividing by that restores 0..1. Needs at
    // least one octave.
    return sum / norm;
}

float wrapDelta(float d) { return d - std::round(d); }

Cell cellular(float u, float v, int cells, uint32_t seed) {
    Cell best;
    best.d1 = best.d2 = 1e9f;
    int cx = static_cast<int>(std::floor(u * cells)), cy = static_cast<int>(std::floor(v * cells));
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int gx = wrap(cx + dx, cells), gy = wrap(cy + dy, cells);
            float px = (gx + hash01(gx, gy, seed)) / cells;
            float py = (gy + hash01(gx, gy, seed + 1)) / cells;
            // Measures the short way round the tile: a point at 0.95 seen from 0.05 is -0.1 away,
            // not 0.9.
            float ex = wrapDelta(px - u), ey = wrapDelta(py - v);
            // Scaled to cell widths, so d1 and d2 stay comparable across cell counts.
            float d = std::sqrt(ex * ex + ey * ey) * cells;
            if (d < best.d1) {
                best.d2 = best.d1;
                best.d1 = d;
                best.id = static_cast<uint32_t>(hash01(gx, gy, seed + 2) * 16777216.0f);
                best.cx = px;
                best.cy = py;
            } else if (d < best.d2) {
                best.d2 = d;
            }
        }
    return best;
}

}  // namespace art
