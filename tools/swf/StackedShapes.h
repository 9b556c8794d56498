// A hostile map for the reader's tests and benchmarks: many filled
// rectangles, each its own shape, thrown over one another across the frame,
// so every row of the polygon holds thousands of crossings (a real map's
// partition holds a few dozen a row).
#pragma once

#include <cstdint>
#include <vector>

namespace swf {

constexpr int STACKED_FRAME_TWIPS = 16384;

// The SWF bytes of count overlapping rectangles, the same for the same count.
std::vector<uint8_t> stackedShapes(int count);

}  // namespace swf
