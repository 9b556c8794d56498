// Smooth value noise for natural shapes: rolling ground and wobbly edges.
#pragma once

#include <climits>

namespace course {

class Noise {
public:
    explicit Noise(unsigned seed) : m_seed(seed) {}
    // About -1..1, features about `size` yards across, finer detail in
    // each further octave.
    double at(double x, double z, double size, int octaves = 3) const;

private:
    // The lattice values at the corners of one lattice square, kept for the
    // next point: neighbouring cells of a map mostly fall in the same square
    // of each octave as the cell before.
    struct Corners {
        int i = INT_MIN, j = INT_MIN;
        double a = 0, b = 0, c = 0, d = 0;
    };
    static constexpr int KEPT_SQUARES = 4;  // one for each of the first octaves

    double lattice(int i, int j) const;
    double smooth(double x, double z, Corners& kept) const;
    unsigned m_seed;
    // Only a store of values already found: a Noise is not for sharing between threads.
    mutable Corners m_kept[KEPT_SQUARES] = {};
};

}  // namespace course
