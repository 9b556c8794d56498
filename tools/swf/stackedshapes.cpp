/*
 * Builds a repeatable test file of large overlapping rectangles in pseudo-random colours, one
 * shape each, from a fixed seed.
 */
#include "StackedShapes.h"

namespace swf {

Shape rectangle(int x0, int y0, int x1, int y1, uint32_t argb) {
    Shape s;
    int fill = s.addFill(argb);
    s.moveTo(x0, y0);
    // The outline runs clockwise with y downwards, so the inside is on the right, which is fill 1.
    s.setFills(0, fill);
    s.lineTo(x1, y0);
    s.lineTo(x1, y1);
    s.lineTo(x0, y1);
    s.lineTo(x0, y0);
    return s;
}

std::vector<uint8_t> stackedShapes(int count) {
    Writer writer(STACKED_FRAME_TWIPS);
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
    };
    for (int k = 0; k < count; k++) {
        // Each at least half the frame wide and tall: they all overlap.
        int half = STACKED_FRAME_TWIPS / 2;
        // With half = 100 and left = 30, right falls in 130..199, inside the frame.
        int left = next(half), top = next(half);
        int right = left + half + next(half - left), bottom = top + half + next(half - top);
        writer.add(rectangle(left, top, right, bottom, 0xFF000000u | static_cast<uint32_t>(next(1 << 24))));
    }
    return writer.bytes();
}

}  // namespace swf
