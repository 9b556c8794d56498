#include "StackedShapes.h"

#include "SwfWriter.h"

namespace swf {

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
        int left = next(half), top = next(half);
        int right = left + half + next(half - left), bottom = top + half + next(half - top);
        Shape shape;
        int fill = shape.addFill(0xFF000000u | static_cast<uint32_t>(next(1 << 24)));
        shape.moveTo(left, top);
        shape.setFills(0, fill);
        shape.lineTo(right, top);
        shape.lineTo(right, bottom);
        shape.lineTo(left, bottom);
        shape.lineTo(left, top);
        writer.add(shape);
    }
    return writer.bytes();
}

}  // namespace swf
