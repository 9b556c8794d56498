// The wind arrow: one filled outline in a square frame, pointing up the
// screen (north) at heading 0; the game turns it to 32 directions.
//
// Description: "frame SIZE" (pixels), "fill AARRGGBB" and one
// "polygon x y | x y | ..." in pixels of the frame, y downwards.
#pragma once

#include <string>

#include "SwfWriter.h"

namespace course {

struct ArrowShape {
    int frame = 0;
    swf::Shape shape;
    int edges = 0;
};

ArrowShape readArrow(const std::string& path);  // throws DescriptionError
int buildArrow(const std::string& input, const std::string& output);

}  // namespace course
