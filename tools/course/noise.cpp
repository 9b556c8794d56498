/*
 * Sums octaves of hashed lattice values, blended across each square, and divides by their total
 * weight. The single-point call is a row of one, so both share the mutable store, which saves work
 * without changing results.
 */
#include "noise.h"

#include <cmath>

namespace course {

double Noise::lattice(int i, int j) const {
    unsigned h = unsigned(i) * 0x8DA6B343u ^ unsigned(j) * 0xD8163841u ^ m_seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return (h & 0xFFFFFF) / double(0x7FFFFF) - 1.0;
}

Noise::Axis Noise::axis(double t) {
    // Rounding down rather than towards zero keeps the fraction in 0..1 for negative t: -0.25
    // gives cell -1 and 0.75 across.
    double ft = std::floor(t);
    double u = t - ft;
    // Quintic fade: no creases at the lattice lines.
    return {int(ft), u * u * u * (u * (u * 6 - 15) + 10)};
}

Noise::Corners Noise::square(int i, int j) const {
    return {i, j, lattice(i, j), lattice(i + 1, j), lattice(i, j + 1), lattice(i + 1, j + 1)};
}

Noise::Kept& Noise::keptFor(double size) const {
    for (Kept& k : m_kept)
        if (k.size == size) return k;
    // Stores are replaced in turn. The fresh one holds NAN and INT_MIN again, so its first lookups
    // compute their values anew.
    Kept& k = m_kept[m_nextKept];
    m_nextKept = (m_nextKept + 1) % KEPT_SIZES;
    k = Kept{size, {}, {}};
    return k;
}

double Noise::at(double x, double z, double size, int octaves) const {
    double value;
    row(&x, 1, z, size, octaves, &value);
    return value;
}

void Noise::row(const double* xs, size_t count, double z, double size, int octaves, double* out) const {
    for (size_t k = 0; k < count; k++) out[k] = 0;
    double amplitude = 1, total = 0;
    double f = 1.0 / size;
    Kept& kept = keptFor(size);
    for (int octave = 0; octave < octaves; octave++) {
        // Offsets keep the octaves from lining up at the origin.
        Line& line = kept.lines[octave % KEPT_OCTAVES];
        double t = z * f - 9.1 * octave;
        if (t != line.t) line = {t, axis(t)};
        Axis v = line.axis;
        // Octaves 0 and 4 share a slot; the cell test below replaces corners left by the other
        // one.
        Corners c = kept.squares[octave % KEPT_OCTAVES];
        for (size_t k = 0; k < count; k++) {
            Axis u = axis(xs[k] * f + 17.3 * octave);
            if (u.cell != c.i || v.cell != c.j) c = square(u.cell, v.cell);
            out[k] += amplitude * ((c.a + (c.b - c.a) * u.fade) * (1 - v.fade) + (c.c + (c.d - c.c) * u.fade) * v.fade);
        }
        kept.squares[octave % KEPT_OCTAVES] = c;
        total += amplitude;
        amplitude *= 0.5;
        f *= 2.03;
    }
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75. At least one octave is needed, or total stays 0.
    for (size_t k = 0; k < count; k++) out[k] /= total;
}

}  // namespace course
