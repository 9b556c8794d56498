// The SWF writer of the map tools: bit packing, file layout, and planar maps
// that the game's reader turns back into the painted ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "DataFolder.h"
#include "PlanarMap.h"
#include "SwfWriter.h"
#include "Vilib.h"
#include "VpolyTerrain.h"
#include "Vswf.h"

namespace {

// Each corner is named once, in order around the outline; the side from the last corner back to
// the first is left for the map to close.
std::vector<swf::Point> rectangle(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Samples the outline at equal angles, with k staying below points so that the starting point is
// not repeated. With 40 points they stand 9 degrees apart.
std::vector<swf::Point> ellipse(double cx, double cy, double rx, double ry, int points) {
    std::vector<swf::Point> out;
    for (int k = 0; k < points; k++) {
        double a = 2 * M_PI * k / points;
        out.push_back({cx + rx * cos(a), cy + ry * sin(a)});
    }
    return out;
}

// The same kind of ground a little lower: every channel dimmed by a tenth per step.
uint32_t dimmed(uint32_t argb, int steps) {
    uint32_t out = argb & 0xFF000000u;
    // Multiplying before dividing keeps the precision: 0xA0 (160) at one step gives 160 * 9 / 10 =
    // 144, or 0x90. steps has to stay between 0 and 10, since a negative factor would wrap in the
    // unsigned product.
    for (int shift = 0; shift < 24; shift += 8) out |= (((argb >> shift) & 255) * (10 - steps) / 10) << shift;
    return out;
}

TEST(SwfWriter, SignedAndUnsignedBitWidths) {
    struct Case {
        int64_t v;
        int sbits;
    };
    // A signed width includes the sign bit: 127 fits in 8 bits, 128 needs 9, and -128 still fits
    // in 8. One bit is enough for both 0 and -1.
    for (Case c : {Case{0, 1}, {1, 2}, {-1, 1}, {-2, 2}, {127, 8}, {-128, 8}, {128, 9}, {16384, 16}, {-16385, 16}}) {
        EXPECT_EQ(swf::signedBits(c.v), c.sbits) << c.v;
    }
    EXPECT_EQ(swf::unsignedBits(0), 0);
    EXPECT_EQ(swf::unsignedBits(1), 1);
    EXPECT_EQ(swf::unsignedBits(255), 8);
    EXPECT_EQ(swf::unsignedBits(256), 9);
}

TEST(SwfWriter, PacksBitsFromTheTopAndAlignsBytes) {
    swf::BitWriter w;
    w.bits(5, 3);    // 101
    w.sbits(-2, 3);  // 110
    w.u8(0x7F);      // aligns: 10111000
    // Whole words go low byte first, 0x34 then 0x12, although bit fields fill each byte from the
    // top.
    w.u16(0x1234);
    w.rect(0, 16384, 0, 16384);  // 16 bits each: 5 + 64 bits
    ASSERT_EQ(w.out.size(), 4u + 9u);
    EXPECT_EQ(w.out[0], 0xB8);
    EXPECT_EQ(w.out[1], 0x7F);
    EXPECT_EQ(w.out[2], 0x34);
    EXPECT_EQ(w.out[3], 0x12);
    // The rectangle opens with its field width in five bits, so dropping the lower three bits of
    // its first byte leaves 16.
    EXPECT_EQ(w.out[4] >> 3, 16);
}

TEST(SwfWriter, FileHeaderAndTags) {
    swf::Shape shape;
    int fill = shape.addFill(0xFF336699);
    shape.moveTo(0, 0);
    // Fill 0 means no fill. With y pointing down, the path keeps the triangle on the right of the
    // pen, which is the side of the second argument.
    shape.setFills(0, fill);
    shape.lineTo(100, 0);
    shape.lineTo(100, 100);
    shape.lineTo(0, 0);
    swf::Writer writer(1024);
    writer.add(shape);
    std::vector<uint8_t> bytes = writer.bytes();
    ASSERT_GT(bytes.size(), 20u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "FWS");
    // The length is stored low byte first. The top byte is widened to unsigned before its shift,
    // since 24 places could carry an int into the sign bit.
    uint32_t length = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uint32_t(bytes[7]) << 24;
    EXPECT_EQ(length, bytes.size());
    // The file ends with the end tag.
    EXPECT_EQ(bytes[bytes.size() - 2], 0);
    EXPECT_EQ(bytes[bytes.size() - 1], 0);

    // The same shape is written again with only the form of the tag headers changed, so the growth
    // comes from the headers alone.
    writer.setLongHeaders(true);
    EXPECT_GT(writer.bytes().size(), bytes.size());
}

TEST(SwfWriter, ShapeListsItsStraightEdgesWithBothFills) {
    swf::Shape shape;
    int a = shape.addFill(0xFF00FF00), b = shape.addFill(0xFF0000FF);
    shape.moveTo(10, 10);
    shape.setFills(a, b);
    shape.lineTo(20, 10);
    // lines() leaves the curve out, but the curve still moves the pen: the next line starts at its
    // end point (30, 20).
    shape.curveTo(30, 10, 30, 20);
    shape.lineTo(30, 40);
    std::vector<swf::Shape::Line> lines = shape.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].x0, 10);
    EXPECT_EQ(lines[0].x1, 20);
    EXPECT_EQ(lines[1].y0, 20);
    EXPECT_EQ(lines[1].fill0, a);
    EXPECT_EQ(lines[1].fill1, b);
}

// Every fill's boundary closes up: orienting each edge so that the fill lies
// on its right, every vertex has as many edges in as out.
void expectClosedBoundaries(const swf::Shape& shape) {
    // Counts, for a fill and a vertex, the edges leaving minus the edges arriving.
    std::map<std::pair<int, std::pair<int, int>>, int> balance;
    for (const swf::Shape::Line& e : shape.lines()) {
        ASSERT_NE(e.fill0, e.fill1);
        for (int fill : {e.fill0, e.fill1}) {
            if (fill == 0) continue;
            // fill1 lies on the right of the edge as drawn, so fill0 sees the edge reversed. An
            // edge from (0, 0) to (50, 0) leaves (0, 0) for fill1 and leaves (50, 0) for fill0.
            bool forward = fill == e.fill1;
            balance[{fill, {forward ? e.x0 : e.x1, forward ? e.y0 : e.y1}}]++;
            balance[{fill, {forward ? e.x1 : e.x0, forward ? e.y1 : e.y0}}]--;
        }
    }
    for (const auto& [vertex, count] : balance) {
        EXPECT_EQ(count, 0) << "fill " << vertex.first << " at " << vertex.second.first << ","
                            << vertex.second.second;
    }
}

TEST(PlanarMap, OverlappingRegionsBecomeOnePartition) {
    swf::PlanarMap map(1000);
    map.addRegion(rectangle(0, 0, 1000, 1000), 0xFF008000);
    map.addRegion(rectangle(100, 100, 600, 600), 0xFF00C000);
    map.addRegion(rectangle(400, 400, 900, 900), 0xFF0000FF);       // covers part of the one before
    map.addRegion(rectangle(600, 100, 900, 400), 0xFFC0C000);       // shares an edge with the second
    map.addRegion(rectangle(-500, 950, 1500, 1500), 0xFFFF0000);    // cut off by the frame
    map.addRegion(ellipse(250, 800, 120, 90, 40), 0xFF0000FF);
    swf::Shape shape = map.build();
    // Six regions give five fills, because the third region and the ellipse have the same colour
    // and share one.
    EXPECT_EQ(shape.fillCount(), 5);
    expectClosedBoundaries(shape);
    // The point lies in both overlapping squares and takes the colour of the one added later.
    EXPECT_EQ(map.colorAt({500, 500}), 0xFF0000FFu);
    EXPECT_EQ(map.colorAt({200, 200}), 0xFF00C000u);
    EXPECT_EQ(map.colorAt({500, 980}), 0xFFFF0000u);
    EXPECT_EQ(map.colorAt({250, 800}), 0xFF0000FFu);
    // No edge runs inside the blue square, where the second square was covered.
    for (const swf::Shape::Line& e : shape.lines()) {
        // The strict comparisons pass over the square's own outline, which has to be there.
        bool inside = std::min(e.x0, e.x1) > 400 && std::max(e.x0, e.x1) < 900 && std::min(e.y0, e.y1) > 400 &&
                      std::max(e.y0, e.y1) < 900;
        EXPECT_FALSE(inside) << e.x0 << "," << e.y0 << " " << e.x1 << "," << e.y1;
    }
}

TEST(PlanarMap, SharedEdgesAreWrittenOnce) {
    swf::PlanarMap map(100);
    map.addRegion(rectangle(0, 0, 50, 100), 0xFF00FF00);
    map.addRegion(rectangle(50, 0, 100, 100), 0xFF0000FF);
    swf::Shape shape = map.build();
    expectClosedBoundaries(shape);
    int middle = 0;
    for (const swf::Shape::Line& e : shape.lines()) {
        if (e.x0 == 50 && e.x1 == 50) middle++;
    }
    EXPECT_EQ(middle, 1);
    // Three outer sides for each rectangle and one common side make seven; a middle side written
    // twice would make eight.
    EXPECT_EQ(shape.lines().size(), 7u);
}

TEST(PlanarMap, EdgesOverlappingInPartAreSplitWhereTheyMeet) {
    swf::PlanarMap map(100);
    map.addRegion(rectangle(0, 0, 50, 100), 0xFF00FF00);
    map.addRegion(rectangle(50, 20, 100, 60), 0xFF0000FF);
    swf::Shape shape = map.build();
    expectClosedBoundaries(shape);
    std::vector<std::pair<int, int>> middle;
    for (const swf::Shape::Line& e : shape.lines()) {
        // An edge may run either way along the line, so its ends are put in order before
        // comparing.
        if (e.x0 == 50 && e.x1 == 50) middle.push_back({std::min(e.y0, e.y1), std::max(e.y0, e.y1)});
    }
    std::sort(middle.begin(), middle.end());
    // The left rectangle's side spans 0 to 100 and the right one touches it from 20 to 60. What
    // lies across the side changes at 20 and 60, so it has to be cut there.
    EXPECT_EQ(middle, (std::vector<std::pair<int, int>>{{0, 20}, {20, 60}, {60, 100}}));
}

TEST(SwfWriter, LongEdgesAreSplitAndEndExactlyWhereTheyShould) {
    swf::Shape s;
    int fill = s.addFill(0xFF00A000);
    s.moveTo(0, 0);
    s.setFills(0, fill);
    // A straight record holds signed 17-bit deltas, at most 65535, so 150001 takes three. It does
    // not divide by three, so equal pieces alone would miss the end.
    s.lineTo(150001, 7);                // three straight records
    s.curveTo(-200000, 300, 10, 900);   // halved until every delta fits
    s.lineTo(0, 0);
    swf::Writer writer(1024);
    writer.add(s);
    test_support::DataFolder dir("golf-swf");
    ASSERT_TRUE(dir.write("long", writer.bytes()));
    ref<Vpolyn> poly = new Vpolyn();
    ref<Vswf> reader = new Vswf();
    reader->make(poly, String::intern("long"), 512, 512, 100, 4, 0);
    // The pen came back to the start through every piece, and nothing after
    // the shape was misread.
    EXPECT_EQ(reader->m_penX, reader->m_originX);
    EXPECT_EQ(reader->m_penY, reader->m_originY);
    EXPECT_EQ(poly->m_ncolors, 2);
    EXPECT_GT(poly->m_rowStart[512], 0);
}

// A planar map of every kind of ground, written, read by the game's reader and
// classified, gives the painted class at points away from boundaries.
TEST(PlanarMap, RoundTripThroughTheGamesReader) {
    // 32 twips make a pixel, so pixel 100 lies at 3200 in the map.
    const int frame = 16384, twipsPerPixel = frame / 512;
    swf::PlanarMap map(frame);
    // Painted first and over the whole frame, so that each point sampled below has a colour
    // whether or not a later region covers it.
    map.addRegion(rectangle(0, 0, frame, frame), 0xFF006000);  // rough, G only
    std::mt19937 random(7);
    std::uniform_real_distribution<double> where(0, frame), size(300, 3000);
    const uint32_t grounds[] = {0xFF000080, 0xFF00A000, 0xFFA00000, 0xFF00A0A0, 0xFFA000A0,
                                0xFFA0A000, 0xFF808080, 0xFF0000FF, 0xFF004000};
    for (int k = 0; k < 40; k++) {
        // For example, k = 10 takes the second colour at one step: 0xFF00A000 becomes 0xFF009000.
        uint32_t argb = dimmed(grounds[k % 9], k / 9);  // other heights of the same kind
        if (k % 2) {
            map.addRegion(ellipse(where(random), where(random), size(random), size(random), 48), argb);
        } else {
            // Kept in variables because each serves two corners; drawing again would give a
            // different value.
            double x = where(random), y = where(random);
            map.addRegion(rectangle(x, y, x + size(random), y + size(random)), argb);
        }
    }
    swf::Writer writer(frame);
    writer.add(map.build());
    test_support::DataFolder dir("golf-swf");
    ASSERT_TRUE(dir.write("c0_holes_1-3", writer.bytes()));

    ref<VpolyTerrain> terrain = new VpolyTerrain();
    ref<Vswf> reader = new Vswf();
    reader->make(terrain, String::intern("c0_holes_1-3"), 512, 512, 17000, 48, 0);
    // Copied before classify, which replaces the colours in m_colors with heights. The painted
    // colours could not be compared afterwards.
    std::vector<int> colors(terrain->m_colors.a, terrain->m_colors.a + terrain->m_ncolors);
    terrain->classify(nullptr, 0);

    // The margin of two pixels keeps the probes below, 1.5 pixels to each side, within the frame.
    std::uniform_real_distribution<double> pixel(2, 510);
    int checked = 0;
    for (int k = 0; k < 5000; k++) {
        double px = pixel(random), py = pixel(random);
        uint32_t painted = map.colorAt({px * twipsPerPixel, py * twipsPerPixel});
        bool clear = true;
        // Four probes around the point have to show the same colour. Closer to a boundary, the
        // reader's pixel may fall on the other side of it, and the point is skipped.
        for (double d : {-1.5, 1.5}) {
            clear = clear && map.colorAt({(px + d) * twipsPerPixel, py * twipsPerPixel}) == painted &&
                    map.colorAt({px * twipsPerPixel, (py + d) * twipsPerPixel}) == painted;
        }
        if (!clear) continue;
        // getXy2 takes positions in units of 1/32768 pixel.
        int index = terrain->getXy2(int(px * 32768), int(py * 32768));
        ASSERT_LT(index, int(colors.size()));
        EXPECT_EQ(uint32_t(colors[index]), painted) << px << "," << py;
        VpolyTerrain::Ground expected = VpolyTerrain::ground(int(painted), 0);
        EXPECT_EQ(terrain->m_textures[index], expected.texture);
        EXPECT_EQ(terrain->m_colors[index], expected.height);
        checked++;
    }
    // Keeps the test from passing with nearly all points skipped.
    EXPECT_GT(checked, 3000);
}

}  // namespace
