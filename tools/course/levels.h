// Cutting the painted field into regions of one fill colour each: a kind of
// ground at one height level. The fill colour codes both (the terrain
// classes): its hue the kind of ground, its main channel the height in
// eighths of a yard.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "field.h"

namespace course {

constexpr int MAX_FILL_COLORS = 47;  // the game's map has 48 colour indices, 0 the outside

struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A region's label: the kind of ground and the height value 1..255.
struct Level {
    Ground ground;
    int value;
};

struct LevelMap {
    int n = 0;
    double cell = 0;
    std::vector<uint16_t> label;  // n * n indices into levels
    std::vector<Level> levels;
    double finest = 0, coarsest = 0;  // yards between neighbouring height levels
};

// 0xFFRRGGBB of a level: the terrain class's channels with the height in
// its main channel.
uint32_t fillColor(Level level);

// Picks the height levels (evenly spaced by the given step in yards, or,
// with step 0, as close as MAX_FILL_COLORS allows, closest where the land is
// gentlest), assigns every cell its level and removes specks too small to
// draw. Throws BuildError when the map needs too many colours.
LevelMap cutLevels(const Field& field, double stepYards);

}  // namespace course
