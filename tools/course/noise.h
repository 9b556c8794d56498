// Smooth value noise for natural shapes: rolling ground and wobbly edges.
#pragma once

#include <climits>
#include <cmath>
#include <cstddef>

namespace course {

class Noise {
public:
    explicit Noise(unsigned seed) : m_seed(seed) {}
    // About -1..1, features about `size` yards across, finer detail in
    // each further octave.
    double at(double x, double z, double size, int octaves = 3) const;
    // at(xs[k], z, size, octaves) into out[k] for a row of `count` points:
    // the same values, the work that depends on z done once for the row.
    void row(const double* xs, size_t count, double z, double size, int octaves, double* out) const;

private:
    // A coordinate in lattice squares: its square and how far across it,
    // faded.
    struct Axis {
        int cell;
        double fade;
    };
    static Axis axis(double t);

    // The lattice values at the corners of one lattice square, kept for the
    // next point: neighbouring cells of a map mostly fall in the same square
    // of each octave as the cell before.
    struct Corners {
        int i = INT_MIN, j = INT_MIN;
        double a = 0, b = 0, c = 0, d = 0;
    };
    // The z axis of the last row, kept too: a map is visited row by row.
    struct Line {
        double t = NAN;
        Axis axis = {0, 0};
    };
    // Kept for each of a few sizes, as shapes mix the noise of a few sizes
    // point by point, and for each of the first octaves.
    static constexpr int KEPT_OCTAVES = 4;
    static constexpr int KEPT_SIZES = 4;
    struct Kept {
        double size = 0;
        Corners squares[KEPT_OCTAVES];
        Line lines[KEPT_OCTAVES];
    };
    Kept& keptFor(double size) const;

    double lattice(int i, int j) const;
    Corners square(int i, int j) const;
    unsigned m_seed;
    // Only a store of values already found: a Noise is not for sharing between threads.
    mutable Kept m_kept[KEPT_SIZES] = {};
    mutable int m_nextKept = 0;  // the store to give to a new size
};

}  // namespace course
