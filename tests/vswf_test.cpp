// The SWF shape reader: the file subset, the transform, curve flattening and
// damaged files, with fixtures written by the map tools' SWF writer.
#include <gtest/gtest.h>

#include <random>

#include "DataFolder.h"
#include "PlanarMap.h"
#include "StackedShapes.h"
#include "SwfWriter.h"
#include "Vilib.h"
#include "Vswf.h"

namespace {

constexpr int PX = 32768;

using Bytes = std::vector<uint8_t>;

// A polygon that counts the straight pieces it is given.
class CountingPolyn : public Vpolyn {
public:
    // Straight edges and the pieces of a curve end up here, so the count shows how finely a curve
    // was split; the call goes on so that the table still fills.
    void line(int x0, int y0, int x1, int y1, int color0, int color1) override {
        lines++;
        Vpolyn::line(x0, y0, x1, y1, color0, color1);
    }
    int lines = 0;
};

struct Loaded {
    ref<CountingPolyn> poly;
    std::string out;  // what the reader printed
};

Loaded load(const Bytes& bytes, int size = 512, int ncolors = 48, int angle = 0) {
    test_support::DataFolder dir("golf-swf");
    EXPECT_TRUE(dir.write("map", bytes));
    Loaded l{new CountingPolyn(), ""};
    ref<Vswf> reader = new Vswf();
    testing::internal::CaptureStdout();
    reader->make(l.poly, String::intern("map"), size, size, 1000, ncolors, angle);
    l.out = testing::internal::GetCapturedStdout();
    return l;
}

// A file made of the given tags after the header of a square frame.
Bytes fileWithTags(int frame, const std::vector<std::pair<int, Bytes>>& tags, bool longHeaders = false) {
    swf::BitWriter w;
    for (char c : {'F', 'W', 'S'}) w.u8(c);
    // Version, file length, frame rectangle, frame rate in 8.8 fixed point and frame count, in the
    // order of the SWF header; the length is left at 0.
    w.u8(8);
    w.u32(0);
    w.rect(0, frame, 0, frame);
    w.u16(12 << 8);
    w.u16(1);
    for (const auto& [code, body] : tags) swf::Writer::tag(w, code, body, longHeaders);
    swf::Writer::tag(w, 0, {}, false);
    return w.out;
}

Bytes fileOf(int frame, const std::vector<swf::Shape>& shapes, bool longHeaders = false) {
    swf::Writer w(frame);
    for (const swf::Shape& s : shapes) w.add(s);
    w.setLongHeaders(longHeaders);
    return w.bytes();
}

// Takes pixels with fractions, so a test can probe just before an edge, and returns an index into
// m_colors, 0 for no fill.
int colorAt(ref<Vpolyn> p, double x, double y) { return p->getXy2(int(x * PX), int(y * PX)); }

// The table is whole: rows in order inside the array, colours inside the table.
void expectSoundTable(ref<Vpolyn> p) {
    // The crossings of row r run from entry r of m_rowStart up to entry r + 1, and the last entry
    // is the total. A crossing keeps x in sixteenths of a pixel in its low 13 bits and the colour
    // index in the 6 bits above. A failed ASSERT leaves only this helper; the calling test goes
    // on.
    int rows = p->m_rowStart.length - 1;
    EXPECT_EQ(p->m_rowStart[0], 0);
    for (int r = 0; r < rows; r++) ASSERT_LE(p->m_rowStart[r], p->m_rowStart[r + 1]);
    ASSERT_LE(p->m_rowStart[rows], p->m_capacity);
    for (int k = 0; k < p->m_rowStart[rows]; k++) ASSERT_LT((p->m_crossings[k] >> 13) & 63, p->m_ncolors);
    EXPECT_LE(p->m_ncolors, p->m_colors.length);
}

TEST(Vswf, MissingFileSaysSoAndLeavesAnEmptyShape) {
    test_support::DataFolder dir("golf-swf");
    ref<Vpolyn> poly = new Vpolyn();
    ref<Vswf> reader = new Vswf();
    testing::internal::CaptureStderr();
    reader->make(poly, String::intern("c9_holes_1-3"), 512, 512, 100, 48, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "golf: the map c9_holes_1-3 could not be read\n");
    EXPECT_EQ(poly->m_rowStart[512], 0);
    EXPECT_EQ(poly->getXy2(100 * PX, 100 * PX), 0);
}

// Thousands of rectangles over one another: far more crossings than any map.
TEST(Vswf, AMapOfStackedShapesIsRefusedByName) {
    test_support::DataFolder dir("golf-swf");
    ASSERT_TRUE(dir.write("stacked", swf::stackedShapes(5000)));
    ref<Vpolyn> poly = new Vpolyn();
    ref<Vswf> reader = new Vswf();
    testing::internal::CaptureStderr();
    reader->make(poly, String::intern("stacked"), 512, 512, 16900, 48, 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "golf: stacked: too many crossings (" + std::to_string(poly->crossingsOffered()) +
                       ", at most 262144)\n");
    EXPECT_EQ(poly->crossingsOffered(), 3190190);  // each one counted, as a table without bound holds them
    // A map over the limit is dropped whole and not cut short, so no crossings remain although the
    // count kept running to the end.
    EXPECT_EQ(poly->m_rowStart[512], 0);
    EXPECT_EQ(poly->getXy2(256 * PX, 256 * PX), 0);
    // A few hundred of them still fit, and load whole.
    ASSERT_TRUE(dir.write("stacked", swf::stackedShapes(300)));
    testing::internal::CaptureStderr();
    reader->make(poly, String::intern("stacked"), 512, 512, 16900, 48, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(poly->m_rowStart[512], poly->crossingsOffered());
    EXPECT_GT(poly->m_rowStart[512], 100000);
    expectSoundTable(poly);
}

TEST(Vswf, FrameScalesToThePolygonWidth) {
    // 1024 twips into 512 pixels: half a pixel per twip.
    Loaded l = load(fileOf(1024, {swf::rectangle(600, 100, 800, 300, 0xFF00A000)}));
    EXPECT_EQ(l.out, "");
    EXPECT_EQ(l.poly->m_ncolors, 2);
    EXPECT_EQ(l.poly->m_colors[1], static_cast<int>(0xFF00A000));
    // Left and top edges belong to the shape, right and bottom edges do not: 600 twips become
    // pixel 300, which is inside, and 800 become 400, which is outside.
    EXPECT_EQ(colorAt(l.poly, 299.9, 100), 0);
    EXPECT_EQ(colorAt(l.poly, 300, 100), 1);
    EXPECT_EQ(colorAt(l.poly, 399.9, 149.9), 1);
    EXPECT_EQ(colorAt(l.poly, 400, 100), 0);
    EXPECT_EQ(colorAt(l.poly, 350, 49.9), 0);
    EXPECT_EQ(colorAt(l.poly, 350, 150), 0);
    EXPECT_EQ(l.poly->m_crossings[l.poly->m_rowStart[100]] & 8191, 300 * 16);
}

TEST(Vswf, QuarterTurnMakesHorizontalEdgesVertical) {
    // A bar across the middle of the frame turns about the centre into a
    // bar down the middle of the polygon.
    Bytes bar = fileOf(1024, {swf::rectangle(212, 502, 812, 522, 0xFF0000FF)});
    Loaded flat = load(bar);
    // 8192 is a quarter turn, so 32768 would be a full one. The bar covers x 106 to 406 and y 251
    // to 261 in pixels, and turning it about (256, 256) swaps these ranges.
    Loaded turned = load(bar, 512, 48, 8192);
    EXPECT_EQ(colorAt(flat.poly, 256, 256), 1);
    EXPECT_EQ(colorAt(flat.poly, 256, 100), 0);
    EXPECT_EQ(colorAt(flat.poly, 150, 256), 1);
    EXPECT_EQ(colorAt(turned.poly, 256, 256), 1);
    EXPECT_EQ(colorAt(turned.poly, 256, 120), 1);
    EXPECT_EQ(colorAt(turned.poly, 150, 256), 0);
    EXPECT_EQ(colorAt(turned.poly, 256, 90), 0);
    EXPECT_EQ(colorAt(turned.poly, 262, 256), 0);
}

TEST(Vswf, LongTagHeadersAreSkippedExactly) {
    Bytes shortForm = fileOf(1024, {swf::rectangle(100, 100, 500, 700, 0xFFA00000)});
    Loaded a = load(shortForm);
    Loaded b = load(fileOf(1024, {swf::rectangle(100, 100, 500, 700, 0xFFA00000)}, true));
    // Equal totals keep the loop below inside both tables, and a total above 0 rules out two empty
    // shapes that agree.
    ASSERT_EQ(a.poly->m_rowStart[512], b.poly->m_rowStart[512]);
    EXPECT_GT(a.poly->m_rowStart[512], 0);
    for (int k = 0; k < a.poly->m_rowStart[512]; k++) EXPECT_EQ(a.poly->m_crossings[k], b.poly->m_crossings[k]);
}

TEST(Vswf, FillStyleCountsFrom255OnFollowAsAWord) {
    swf::Shape s;
    const uint32_t colors[] = {0xFF100000, 0xFF001000, 0xFF000010};
    // A count byte of 255 means that the real count follows in 16 bits. The 300 fills repeat three
    // colours, which share entries, so the table has 3 plus entry 0. Styles count from 1: style
    // 299 is k = 298, and 298 % 3 = 1.
    for (int k = 0; k < 300; k++) s.addFill(colors[k % 3]);
    s.moveTo(0, 0);
    s.setFills(0, 299);  // style 299 is the second colour
    s.lineTo(1024, 0);
    s.lineTo(1024, 1024);
    s.lineTo(0, 1024);
    s.lineTo(0, 0);
    Loaded l = load(fileOf(1024, {s}));
    EXPECT_EQ(l.poly->m_ncolors, 4);
    EXPECT_EQ(l.poly->m_colors[colorAt(l.poly, 200, 200)], static_cast<int>(0xFF001000));
}

TEST(Vswf, NoFillOnBothSidesAddsCrossingsOfColourZero) {
    swf::Shape s;
    s.addFill(0xFF00FF00);
    s.moveTo(100, 0);
    s.setFills(0, 0);
    s.lineTo(100, 1024);
    Loaded l = load(fileOf(1024, {s}));
    // One crossing for each row: an edge with no fill on either side is not dropped, as it sets
    // colour 0 to its right.
    EXPECT_EQ(l.poly->m_rowStart[512], 512);
    for (int k = 0; k < 512; k++) EXPECT_EQ((l.poly->m_crossings[k] >> 13) & 63, 0);
}

TEST(Vswf, TwoShapesShareOneTableWithoutStacking) {
    // Rows 10..20: the first shape covers x 0..100, the second 50..150.
    Loaded l = load(fileOf(1024, {swf::rectangle(0, 20, 200, 40, 0xFFFF0000),
                                  swf::rectangle(100, 20, 300, 40, 0xFF0000FF)}));
    EXPECT_EQ(l.poly->m_ncolors, 3);
    EXPECT_EQ(colorAt(l.poly, 25, 15), 1);
    EXPECT_EQ(colorAt(l.poly, 75, 15), 2);
    // The colour is that of the last crossing to the left. The first shape's right edge at 100
    // sets 0, and the second shape has no crossing between there and 125, although it reaches to
    // 150.
    EXPECT_EQ(colorAt(l.poly, 125, 15), 0);
    EXPECT_EQ(colorAt(l.poly, 175, 15), 0);
}

TEST(Vswf, BitReaderAndNumbers) {
    test_support::DataFolder dir("golf-swf");
    // The first two bytes hold 16 bits and the three bit fields use 3 + 7 + 6, so getWord starts
    // on a whole byte. Words and double words have their low byte first.
    dir.write("bits", {0xA5, 0x0F, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12});
    ref<Vswf> r = new Vswf();
    r->m_in = Class_::getResourceAsStream(String::intern("bits"));
    ASSERT_TRUE(r->m_in);
    EXPECT_EQ(r->getBits(3), 5);     // 101
    EXPECT_EQ(r->getBits(7), 20);    // 00101 00
    EXPECT_EQ(r->getSBits(6), 15);   // 001111
    EXPECT_EQ(r->getWord(), 0x1234);
    EXPECT_EQ(r->getDWord(), 0x12345678);
    EXPECT_EQ(r->m_pos, 8);
    // Past the end every bit is set.
    EXPECT_EQ(r->getBits(4), 15);
    EXPECT_EQ(r->getSBits(4), -1);
    EXPECT_EQ(r->read(), -1);
    EXPECT_EQ(r->getByte(), -1);
}

TEST(Vswf, DistanceSquaredToLine) {
    struct Case {
        int px, py, ax, ay, bx, by, d;
    };
    // The foot of the perpendicular has to fall within the line: (5, 3) gives 3 * 3 = 9, while
    // (-1, 4) lies before the start and gets the maximum. So does a foot on the far end, as for
    // (10, 4), but the end point itself gives 0. A line of no length gives the maximum too.
    for (Case c : {Case{0, 0, 0, 0, 10, 0, 0}, {10, 0, 0, 0, 10, 0, 0}, {3, 3, 5, 5, 5, 5, 0x7FFFFFFF},
                   {5, 3, 0, 0, 10, 0, 9}, {1, 1, 0, 0, 0, 2, 1}, {-1, 4, 0, 0, 10, 0, 0x7FFFFFFF},
                   {10, 4, 0, 0, 10, 0, 0x7FFFFFFF}, {8, 8, 0, 0, 16, 16, 0}}) {
        ref<Vswf> r = new Vswf();
        EXPECT_EQ(r->distanceSquaredToLine(c.px, c.py, c.ax, c.ay, c.bx, c.by), c.d)
            << c.px << "," << c.py << " to " << c.ax << "," << c.ay << "-" << c.bx << "," << c.by;
    }
}

TEST(Vswf, CurveFlattening) {
    struct Case {
        double x0, y0, x1, y1, x2, y2;  // pixels
        int lines;
    };
    // In the third case the curve's midpoint is x = (0 + 2 * 2 + 0) / 4 = 1 and y = (0 + 2 * 1 +
    // 2) / 4 = 1, one pixel from the chord at x = 0, so the curve is split.
    for (Case c : {Case{0, 5.2, 50, 5.5, 100, 5.9, 1},  // one row
                   {0, 0, 8, 8, 16, 16, 1},             // midpoint on the chord
                   {0, 0, 2, 1, 0, 2, 2},               // midpoint one pixel off: split once
                   {0, 0, 0, 1.5, 0.5, 1.9, 1}}) {      // neighbouring rows, control on one of them
        ref<CountingPolyn> poly = new CountingPolyn();
        poly->init(64, 64, 100, 4);
        ref<Vswf> r = new Vswf();
        r->m_poly = poly;
        r->quad(int(c.x0 * PX), int(c.y0 * PX), int(c.x1 * PX), int(c.y1 * PX), int(c.x2 * PX), int(c.y2 * PX));
        EXPECT_EQ(poly->lines, c.lines) << c.x1 << "," << c.y1;
    }
}

TEST(Vswf, CurvesArePiecedInOrderAndFollowTheArc) {
    // A half ellipse bulging right from (100, 50) to (100, 450) pixels.
    swf::Shape s;
    int fill = s.addFill(0xFFFFFF00);
    s.moveTo(200, 100);
    // Fill 1 lies to the right of the direction of travel; for a curve going down the page that is
    // the left-hand side, inside the bulge.
    s.setFills(0, fill);
    s.curveTo(600, 500, 200, 900);
    s.lineTo(200, 100);
    Loaded l = load(fileOf(1024, {s}));
    EXPECT_GT(l.poly->lines, 8);
    // The curve's extreme at the middle row is half way to the control point.
    EXPECT_EQ(colorAt(l.poly, 198, 250), 1);
    EXPECT_EQ(colorAt(l.poly, 202, 250), 0);
    EXPECT_EQ(colorAt(l.poly, 99, 250), 0);
    EXPECT_EQ(colorAt(l.poly, 101, 250), 1);
}

// Damaged and foreign files end as partial or empty shapes, never outside an array.
TEST(Vswf, DamagedFiles) {
    Bytes good = fileOf(1024, {swf::rectangle(100, 100, 900, 900, 0xFF00A000),
                               swf::rectangle(300, 300, 600, 600, 0xFF0000C0)});
    std::vector<std::pair<std::string, Bytes>> files;
    // Every cut is tried, from the empty file to one byte short of the whole.
    for (size_t n = 0; n < good.size(); n++) files.push_back({"first " + std::to_string(n) + " bytes",
                                                              Bytes(good.begin(), good.begin() + n)});
    Bytes compressed = good;
    compressed[0] = 'C';
    std::mt19937 random(3);
    for (size_t k = 8; k < compressed.size(); k++) compressed[k] = random() & 255;
    files.push_back({"compressed", compressed});
    files.push_back({"zero-sized frame", fileOf(0, {swf::rectangle(0, 0, 10, 10, 0xFF00A000)})});

    // One fill, but the shape selects style 31 of a 5-bit field.
    swf::BitWriter body;
    // Shape number, bounds, one solid fill in RGBA order, no line styles.
    body.u16(1);
    body.rect(0, 1024, 0, 1024);
    body.u8(1);
    body.u8(0);
    for (int v : {0, 255, 0, 255}) body.u8(v);
    body.u8(0);
    body.bits(5, 4);
    body.bits(0, 4);
    body.bits(0, 1);
    // Flags first, then the move, then the fill index: the order is fixed, and index 31 fits the
    // 5-bit field although the table has one fill.
    body.bits(4 | 1, 5);  // fill1 and move
    body.bits(12, 5);
    body.sbits(100, 12);
    body.sbits(0, 12);
    body.bits(31, 5);
    body.bits(0b11, 2);  // straight edge, 12 bits, vertical
    body.bits(10, 4);
    body.bits(0b01, 2);
    body.sbits(900, 12);
    body.bits(0, 6);
    body.align();
    files.push_back({"fill style beyond the table", fileWithTags(1024, {{32, body.out}})});

    swf::Shape many;
    // The greens run from 1 to 199 in steps of 2, so all 100 colours differ, against the 48
    // entries that load allows.
    for (int k = 0; k < 100; k++) many.addFill(0xFF000000u | uint32_t(k * 2 + 1) << 8);
    for (int k = 1; k <= 100; k++) {
        many.moveTo(k * 10, 0);
        many.setFills(k, k > 1 ? k - 1 : 0);
        many.lineTo(k * 10, 1024);
    }
    files.push_back({"more colours than the table", fileOf(1024, {many})});

    swf::Shape far;
    int fill = far.addFill(0xFF00A000);
    // A thousand million twips are 500 million pixels here, far beyond what 32 bits hold in 17.15.
    far.moveTo(-1000000000, 500);
    far.setFills(fill, 0);
    far.lineTo(1000000000, 600);
    far.lineTo(100, 700);
    far.curveTo(500, 60000, 100, -60000);
    far.curveTo(-60000, 200, 512, 512);
    far.lineTo(-1000000000, 500);
    files.push_back({"far outside the frame, curves over thousands of rows", fileOf(1024, {far})});

    Bytes longTag = fileWithTags(1024, {{9, {1, 2, 3}}});
    // Takes off the two-byte End tag, so the next tag follows directly. 0x023F is code 8 with
    // length 63, which announces a 32-bit length, here 0x7FFFFFF0, with just two bytes behind it.
    longTag.resize(longTag.size() - 2);
    for (int v : {0x3F, 0x02, 0xF0, 0xFF, 0xFF, 0x7F, 1, 2}) longTag.push_back(uint8_t(v));
    files.push_back({"tag longer than the file", longTag});

    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        Loaded l = load(bytes);
        EXPECT_EQ(l.out, "");
        expectSoundTable(l.poly);
        colorAt(l.poly, 256, 256);
    }
}

TEST(Vswf, ExtraColoursFallBackToTheNearest) {
    swf::Shape s;
    const uint32_t colors[] = {0xFF00A000, 0xFF0000A0, 0xFF00A100, 0xFF0000A2};
    for (uint32_t c : colors) s.addFill(c);
    for (int k = 0; k < 4; k++) {
        s.moveTo(200 * (k + 1), 0);
        // On a line drawn downwards fill 0 is the right-hand side of the page, so style k + 2
        // begins where k + 1 ends; pixels 100 to 200 have style 2.
        s.setFills(k + 2 <= 4 ? k + 2 : 0, k + 1);
        s.lineTo(200 * (k + 1), 1024);
    }
    // The three entries hold 0, 0xFF00A000 and 0xFF0000A0, so the last two styles find the table
    // full.
    Loaded l = load(fileOf(1024, {s}), 512, 3);
    EXPECT_EQ(l.poly->m_ncolors, 3);
    EXPECT_EQ(l.poly->m_colors[colorAt(l.poly, 150, 10)], static_cast<int>(0xFF0000A0));
    EXPECT_EQ(l.poly->m_colors[colorAt(l.poly, 250, 10)], static_cast<int>(0xFF00A000));  // style 3 is near style 1
    EXPECT_EQ(l.poly->m_colors[colorAt(l.poly, 350, 10)], static_cast<int>(0xFF0000A0));  // style 4 near style 2
}

}  // namespace
