// The map as a planar partition: the boundaries between cells of different
// levels traced into chains that run from junction to junction (or round a
// closed loop), each smoothed and simplified once and then used for the
// regions on both of its sides, so regions never overlap and never leave gaps.
#pragma once

#include <cstdint>
#include <vector>

#include "levels.h"

namespace course {

constexpr uint16_t OUTSIDE = 0xFFFF;  // beyond the map's frame

struct Vec2 {
    double x = 0, z = 0;
    bool operator==(const Vec2&) const = default;
};

struct Chain {
    std::vector<Vec2> points;  // yards; first == last for a closed loop
    // fill0 lies on the side (dz, -dx) of each piece (dx, dz): east of a
    // piece running south, as the game's polygons read fill style 0.
    uint16_t fill0 = OUTSIDE, fill1 = OUTSIDE;
};

std::vector<Chain> traceChains(const LevelMap& levels);

// Gaussian smoothing along each chain (sigma in yards); junctions stay put.
void smoothChains(std::vector<Chain>& chains, double sigma);

// Drops points while the chain stays within `tolerance` yards of them.
void simplifyChains(std::vector<Chain>& chains, double tolerance);

}  // namespace course
