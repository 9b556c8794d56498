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

double Noise::smooth(double x, double z, Corners& kept) const {
    double fx = std::floor(x), fz = std::floor(z);
    int i = int(fx), j = int(fz);
    double u = x - fx, v = z - fz;
    // Quintic fade: no creases at the lattice lines.
    u = u * u * u * (u * (u * 6 - 15) + 10);
    v = v * v * v * (v * (v * 6 - 15) + 10);
    if (i != kept.i || j != kept.j)
        kept = {i, j, lattice(i, j), lattice(i + 1, j), lattice(i, j + 1), lattice(i + 1, j + 1)};
    const Corners& k = kept;
    return (k.a + (k.b - k.a) * u) * (1 - v) + (k.c + (k.d - k.c) * u) * v;
}

double Noise::at(double x, double z, double size, int octaves) const {
    double sum = 0, amplitude = 1, total = 0;
    double f = 1.0 / size;
    for (int octave = 0; octave < octaves; octave++) {
        // Offsets keep the octaves from lining up at the origin.
        sum += amplitude * smooth(x * f + 17.3 * octave, z * f - 9.1 * octave, m_kept[octave % KEPT_SQUARES]);
        total += amplitude;
        amplitude *= 0.5;
        f *= 2.03;
    }
    return sum / total;
}

}  // namespace course
