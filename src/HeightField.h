// The ground height of a map's 256 x 256 height map at (x, z), as
// VpolyTerrain::getHeight gives it (bilinear, m_outsideHeight off the map),
// inlined for the ray's inner loop. Without early returns: on flat cells the
// interpolation gives the same values.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "VpolyTerrain.h"

class HeightField {
public:
    static constexpr uint32_t BOUND = (VpolyTerrain::CELLS - 1) << 16;  // x and z of the cells

    HeightField() = default;
    HeightField(const HeightField&) = delete;
    HeightField& operator=(const HeightField&) = delete;

    // Takes the heights of map g (none: cells stays null) and finds the
    // highest corner of each cell.
    void read(const VpolyTerrain& g);

    int at(int x, int z) const {
        uint32_t ux = static_cast<uint32_t>(x), uz = static_cast<uint32_t>(z);
        if (std::max(ux, uz) >= BOUND) return outside;
        return inside(ux, uz, cell(ux, uz));
    }

    // The height at (x, z), or y itself where the cell's highest corner is
    // not above y (then the ground is not either): most of a ray's steps
    // pass above the ground, and they need no interpolation.
    int atOrUnder(int x, int z, int y) const {
        uint32_t ux = static_cast<uint32_t>(x), uz = static_cast<uint32_t>(z);
        if (std::max(ux, uz) >= BOUND) return outside;
        uint32_t c = cell(ux, uz);
        if (y >= tops[c] << 12) return y;
        return inside(ux, uz, c);
    }

    const unsigned char* cells = nullptr;  // null without a height map
    const unsigned char* tops = nullptr;   // the highest corner of each cell
    int outside = 0;

private:
    static uint32_t cell(uint32_t ux, uint32_t uz) { return (uz >> 8 & 0xFF00u) | ux >> 16; }

    int inside(uint32_t ux, uint32_t uz, uint32_t cell) const {
        const unsigned char* c = cells + cell;
        int h00 = c[0], h10 = c[1], h01 = c[256], h11 = c[257];
        int fx = static_cast<int>(ux >> 4 & 4095), fz = static_cast<int>(uz >> 4 & 4095);
        int top = (h10 - h00) * fx + (h00 << 12);
        int bottom = (h11 - h01) * fx + (h01 << 12);
        return top + static_cast<int>((int64_t(fz) * (bottom - top)) >> 12);
    }

    static void findTops(const unsigned char* __restrict cells, unsigned char* __restrict tops);

    std::vector<unsigned char> m_tops;
};

// The ground of a map without a height map: m_outsideHeight everywhere.
struct FlatGround {
    int outside = 0;
    int at(int, int) const { return outside; }
    int atOrUnder(int, int, int) const { return outside; }
};
