// Tileable noise for the ground textures: every function here repeats exactly
// over the unit square, so a texture sampled on [0,1) x [0,1) tiles without seams.
#pragma once

#include <cstdint>
#include <vector>

namespace art {

// Integer hash -> [0,1).
float hash01(uint32_t a, uint32_t b, uint32_t seed);

// Value noise on a lattice of period x period cells over the unit square.
class PeriodicNoise {
public:
    PeriodicNoise(int period, uint32_t seed);
    float at(float u, float v) const;  // 0..1, u and v in tile units (any real)

private:
    int m_period;
    std::vector<float> m_grid;
};

// Sum of octaves, periods base, 2 base, 4 base ...; amplitudes halve by `gain`.
// Result roughly 0..1 around 0.5.
float fbm(float u, float v, int basePeriod, int octaves, uint32_t seed, float gain = 0.5f);

// Cellular noise: distances to the nearest and second-nearest feature points of a
// periodic jittered grid (cells x cells per tile); `id` is a hash of the nearest cell.
struct Cell {
    float d1 = 0;
    float d2 = 0;
    uint32_t id = 0;
    float cx = 0;  // nearest feature point, tile units
    float cy = 0;
};
Cell cellular(float u, float v, int cells, uint32_t seed);

// Wraps a tile-unit difference into -0.5..0.5.
float wrapDelta(float d);

// A scattered shape (leaf, pebble, tuft): centre in pixels, size, angle, random tone.
struct Splat {
    float x = 0, y = 0;
    float radius = 0;
    float angle = 0;
    float tone = 0;
    uint32_t index = 0;
};

// Calls visit(px, py, lx, ly, splat) for every pixel of a size x size tile within
// `reach` radii of each of `count` random splats, wrapping across the edges; lx, ly
// are the pixel's coordinates in the splat's frame, in radii.
template <typename Visit>
void scatter(int size, int count, uint32_t seed, float minRadius, float maxRadius, float reach, Visit visit);

}  // namespace art

#include <cmath>

template <typename Visit>
void art::scatter(int size, int count, uint32_t seed, float minRadius, float maxRadius, float reach, Visit visit) {
    for (int i = 0; i < count; ++i) {
        Splat s;
        s.index = static_cast<uint32_t>(i);
        s.x = hash01(i, 1, seed) * size;
        s.y = hash01(i, 2, seed) * size;
        s.radius = minRadius + (maxRadius - minRadius) * hash01(i, 3, seed);
        s.angle = hash01(i, 4, seed) * 6.2831853f;
        s.tone = hash01(i, 5, seed);
        float ca = std::cos(s.angle), sa = std::sin(s.angle);
        int r = static_cast<int>(std::ceil(s.radius * reach));
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                int px = static_cast<int>(std::floor(s.x)) + dx, py = static_cast<int>(std::floor(s.y)) + dy;
                float ox = px + 0.5f - s.x, oy = py + 0.5f - s.y;
                float lx = (ox * ca + oy * sa) / s.radius, ly = (-ox * sa + oy * ca) / s.radius;
                visit(((px % size) + size) % size, ((py % size) + size) % size, lx, ly, s);
            }
    }
}
