// Smooth value noise for natural shapes: rolling ground and wobbly edges.
#pragma once

namespace course {

class Noise {
public:
    explicit Noise(unsigned seed) : m_seed(seed) {}
    // About -1..1, features about `size` yards across, finer detail in
    // each further octave.
    double at(double x, double z, double size, int octaves = 3) const;

private:
    double lattice(int i, int j) const;
    double smooth(double x, double z) const;
    unsigned m_seed;
};

}  // namespace course
