// Writing the partition as the map file: one SWF shape, one solid fill per
// level, every chain drawn once with the fills of both of its sides.
#pragma once

#include <string>
#include <vector>

#include "SwfWriter.h"
#include "partition.h"

namespace course {

constexpr int TWIPS_PER_YARD = 32;  // a 16384-twip frame: the game's reader scales it by exactly 1024
constexpr int FRAME_TWIPS = 512 * TWIPS_PER_YARD;

struct MapShape {
    swf::Shape shape;
    int edges = 0;
};

// With snapTurns, the chains' turning points and ends move onto row lines.
MapShape buildShape(const std::vector<Chain>& chains, const std::vector<Level>& levels, bool snapTurns);

}  // namespace course
