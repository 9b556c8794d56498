// A hostile map for the reader's tests and benchmarks: many filled
// rectangles, each its own shape, thrown over one another across the frame,
// so every row of the polygon holds thousands of crossings (a real map's
// partition holds a few dozen a row).
#pragma once

#include <cstdint>
#include <vector>

#include "SwfWriter.h"

namespace swf {

constexpr int STACKED_FRAME_TWIPS = 16384;

// A closed rectangle of one fill, in twips, clockwise on screen (inside on fill1).
Shape rectangle(int x0, int y0, int x1, int y1, uint32_t argb);

// The SWF bytes of count overlapping rectangles, the same for the same count.
std::vector<uint8_t> stackedShapes(int count);

}  // namespace swf
