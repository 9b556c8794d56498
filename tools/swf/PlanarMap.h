// Turns painted regions into one planar partition of the frame, written as a
// single SWF shape whose every edge carries the fills of both of its sides.
//
//   swf::PlanarMap map(16384);                  // square frame, twips
//   map.addRegion(rough, 0xFF006400);           // painted in order: later
//   map.addRegion(fairway, 0xFF00A000);         // regions cover earlier ones
//   swf::Writer file(16384);
//   file.add(map.build());
//   file.save("c0_holes_1-3");
//
// A region is a closed polygon (points in twips from the frame's top-left,
// either orientation, inside by the even-odd rule; curves are given as
// sampled polylines) with a colour 0xAARRGGBB; a colour of 0 paints "no fill".
// Vertices are rounded to whole twips and parts outside the frame are cut
// off. build() splits all boundaries where they cross or overlap, keeps each
// piece once, and drops pieces with the same colour on both sides.
#pragma once

#include <cstdint>
#include <vector>

#include "SwfWriter.h"

namespace swf {

struct Point {
    double x = 0, y = 0;
};

class PlanarMap {
public:
    explicit PlanarMap(int frameTwips) : m_frame(frameTwips) {}

    void addRegion(const std::vector<Point>& polygon, uint32_t argb);
    // The partition as one shape, with one fill style per distinct colour.
    Shape build() const;
    // The colour painted at p (0 outside every region): what the shape shows there.
    uint32_t colorAt(Point p) const;
    // Number of straight edges the last build() wrote.
    int edgeCount() const { return m_edgeCount; }
    int frameTwips() const { return m_frame; }

    struct IntPoint {
        int x = 0, y = 0;
        bool operator==(const IntPoint&) const = default;
    };

private:
    struct Region {
        std::vector<IntPoint> points;
        uint32_t argb = 0;
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
    };
    static bool contains(const Region& r, double x, double y);

    int m_frame;
    std::vector<Region> m_regions;
    mutable int m_edgeCount = 0;
};

}  // namespace swf
