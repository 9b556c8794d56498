// The polygon sprite: the crossing table, its order and its bound, the scan-line filler's
// blend weights and the point queries.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "Vilib.h"
#include "Vpolyn.h"

namespace {

constexpr int PX = 32768;  // one polygon pixel, 17.15

int wordX(int w) { return w & 8191; }
int wordColor(int w) { return (w >> 13) & 63; }
int wordRun(int w) { return w >> 19; }

ref<Vpolyn> polygon(int w, int h, int capacity = 64) {
    ref<Vpolyn> p = new Vpolyn();
    p->init(w, h, capacity, 8);
    return p;
}

// Draws the finished polygon at scale s into a fresh frame filled with background.
std::vector<int> render(ref<Vpolyn> p, int width, int height, int s, int background = 0) {
    Array<int> frame(width * height);
    std::fill_n(frame.a, frame.length, background);
    p->m_scaleNow = s;
    p->m_x0 = p->m_y0 = 0;
    p->draw(frame, width, height, 0, 0, width, height);
    return std::vector<int>(frame.a, frame.a + frame.length);
}

int channel(int rgb, int shift) { return (rgb >> shift) & 255; }

TEST(Vpolyn, EmptyShapeDrawsNothingOrTheOutsideColour) {
    ref<Vpolyn> p = polygon(8, 4);
    EXPECT_EQ(p->finish(), 0);
    EXPECT_EQ(p->getXy2(3 * PX, 2 * PX), 0);
    for (int v : render(p, 8, 4, 32768, 0x123456)) EXPECT_EQ(v, 0x123456);
    p->setColor(0, 0xFF00FF00);
    for (int v : render(p, 8, 4, 32768, 0x123456)) EXPECT_EQ(v, static_cast<int>(0xFF00FF00));
}

TEST(Vpolyn, ColourTable) {
    ref<Vpolyn> p = new Vpolyn();
    p->init(4, 4, 16, 4);
    EXPECT_EQ(p->addColor(0), 0);  // entry 0 is still 0
    EXPECT_EQ(p->addColor(0xFF0000), 1);
    EXPECT_EQ(p->addColor(0x00FF00), 2);
    EXPECT_EQ(p->addColor(0xFF0000), 1);
    EXPECT_EQ(p->addColor(0x0000FF), 3);
    // The table is full: further colours map to the closest one.
    EXPECT_EQ(p->addColor(0x0000F0), 3);
    EXPECT_EQ(p->addColor(0x00F000), 2);
    EXPECT_EQ(p->m_ncolors, 4);
}

TEST(Vpolyn, LineChoosesColourByDirectionAndSkipsHorizontals) {
    ref<Vpolyn> p = polygon(16, 8);
    p->line(2 * PX, 0, 2 * PX, 8 * PX, 1, 2);    // down: colour 1 to its right
    p->line(10 * PX, 8 * PX, 10 * PX, 0, 3, 4);  // up: colour 4 to its right
    p->line(0, 3 * PX, 16 * PX, 3 * PX + 100, 5, 6);  // within one row: nothing
    EXPECT_EQ(p->finish(), 16);
    for (int r = 0; r < 8; r++) {
        ASSERT_EQ(p->m_rowStart[r + 1] - p->m_rowStart[r], 2);
        EXPECT_EQ(wordColor(p->m_crossings[p->m_rowStart[r]]), 1);
        EXPECT_EQ(wordColor(p->m_crossings[p->m_rowStart[r] + 1]), 4);
    }
}

TEST(Vpolyn, LineSlopeAndRowsOutsideTheBox) {
    ref<Vpolyn> p = polygon(64, 4);
    // From x 0 at row -2 to x 48 at row 6: 6 pixels = 96 sixteenths a row.
    p->line(0, -2 * PX, 48 * PX, 6 * PX, 1, 0);
    EXPECT_EQ(p->finish(), 4);
    for (int r = 0; r < 4; r++) {
        int w = p->m_crossings[r];
        EXPECT_EQ(wordX(w), 96 * (r + 2));
        EXPECT_EQ(wordRun(w), 96);
    }
}

TEST(Vpolyn, CrossingsClampToTheirFields) {
    ref<Vpolyn> p = polygon(8, 2);
    p->addEdge(-50, 0, -40, 0, 1, false);
    p->addEdge(9000, 0, 9010, 0, 2, false);
    p->addEdge(100, 1, 100 + 20000, 0, 3, false);
    p->finish();
    EXPECT_EQ(wordX(p->m_crossings[0]), 0);
    EXPECT_EQ(wordRun(p->m_crossings[0]), -40);
    EXPECT_EQ(wordX(p->m_crossings[1]), 8191);
    // The run's 13 bits hold -4096..4095: longer runs stay at the largest that fits.
    EXPECT_EQ(wordRun(p->m_crossings[2]), 4095);
}

TEST(Vpolyn, CrossingOrderWithinARow) {
    ref<Vpolyn> p = polygon(32, 1);
    p->addEdge(100, 0, 110, 0, 1, false);
    p->addEdge(100, 0, 90, 0, 2, false);   // equal x, not first: after
    p->addEdge(50, 0, 50, 0, 3, false);    // smaller x: in front
    p->addEdge(100, 0, 95, 0, 4, true);    // first row at a vertex: by run
    p->addEdge(100, 0, 200, 0, 5, true);
    p->finish();
    std::vector<int> colors;
    for (int k = 0; k < 5; k++) colors.push_back(wordColor(p->m_crossings[k]));
    EXPECT_EQ(colors, (std::vector<int>{3, 4, 1, 2, 5}));
}

TEST(Vpolyn, RowsComeOutInPlaceInWhateverOrderTheyCame) {
    ref<Vpolyn> p = polygon(8, 4, 16);
    for (int r = 1; r < 4; r++) p->addEdge(16 * r, r, 16 * r, 0, 1, false);
    p->addEdge(5, 0, 5, 0, 2, false);
    p->addEdge(6, 0, 6, 0, 3, false);
    p->addEdge(40, 2, 40, 0, 4, false);
    EXPECT_EQ(p->finish(), 6);
    EXPECT_EQ((std::vector<int>{p->m_rowStart[0], p->m_rowStart[1], p->m_rowStart[2], p->m_rowStart[3],
                                p->m_rowStart[4]}),
              (std::vector<int>{0, 2, 3, 5, 6}));
    std::vector<int> colors;
    for (int k = 0; k < 6; k++) colors.push_back(wordColor(p->m_crossings[k]));
    EXPECT_EQ(colors, (std::vector<int>{2, 3, 1, 1, 4, 1}));
    EXPECT_EQ(p->m_rowCursor[3], 5);
}

TEST(Vpolyn, TableGrowsPastItsCapacity) {
    ref<Vpolyn> p = polygon(8, 8, 4);  // room for 4096 crossings
    for (int k = 0; k < 4; k++) p->addEdge(k, 1, k, 0, 1, false);
    p->addEdge(7, 0, 7, 0, 2, false);
    for (int k = 0; k < 2047; k++) p->addEdge(k % 100, k % 2, k % 100, 0, 3, false);
    EXPECT_EQ(p->finish(), 4 + 2048);
    EXPECT_GE(p->m_capacity, 4 + 2048);
    EXPECT_GE(p->m_crossings.length, 4 + 2048);
    for (int r = 0; r < 2; r++) {
        for (int k = p->m_rowStart[r] + 1; k < p->m_rowStart[r + 1]; k++) {
            EXPECT_LE(wordX(p->m_crossings[k - 1]), wordX(p->m_crossings[k]));
        }
    }
}

// The crossing order the table must give: each crossing placed in its row as
// it comes, after those of smaller x; at equal x a continuing one after all
// of them, a starting one before the first that leans further right.
std::vector<std::vector<int>> placedOneByOne(const std::vector<std::array<int, 4>>& edges, int rows) {
    std::vector<std::vector<int>> table(rows);
    for (auto [x, row, run, first] : edges) {
        std::vector<int>& r = table[row];
        size_t p = 0;
        while (p < r.size() && (wordX(r[p]) < x || (wordX(r[p]) == x && (!first || wordRun(r[p]) <= run)))) p++;
        r.insert(r.begin() + static_cast<long>(p), x | (1 << 13) | (run << 19));
    }
    return table;
}

TEST(Vpolyn, CrossingsTakeTheOrderOfPlacingEachAsItCame) {
    // Few places and runs, so that crossings meet at shared vertices often.
    std::mt19937 random(7);
    for (int trial = 0; trial < 200; trial++) {
        int rows = 1 + static_cast<int>(random() % 6), count = static_cast<int>(random() % 400);
        int places = 1 + static_cast<int>(random() % 12), runs = 1 + static_cast<int>(random() % 9);
        std::vector<std::array<int, 4>> edges;
        for (int k = 0; k < count; k++) {
            edges.push_back({static_cast<int>(random() % places) * 16, static_cast<int>(random() % rows),
                             static_cast<int>(random() % runs) * 8 - 32, static_cast<int>(random() % 2)});
        }
        ref<Vpolyn> p = polygon(8, rows, 16);
        for (auto [x, row, run, first] : edges) p->addEdge(x, row, x + run, 0, 1, first != 0);
        ASSERT_EQ(p->finish(), count);
        std::vector<std::vector<int>> expected = placedOneByOne(edges, rows);
        for (int r = 0; r < rows; r++) {
            std::vector<int> row(p->m_crossings.a + p->m_rowStart[r], p->m_crossings.a + p->m_rowStart[r + 1]);
            ASSERT_EQ(row, expected[r]) << "trial " << trial << ", row " << r;
        }
    }
}

TEST(Vpolyn, AShapeOfTooManyCrossingsLeavesTheTableEmpty) {
    // One crossing at a time into the 512 rows of a hole map.
    for (int extra : {0, 1, 1000}) {
        ref<Vpolyn> p = polygon(512, 512);
        EXPECT_EQ(p->maxCrossings(), 262144);
        int count = p->maxCrossings() + extra;
        for (int k = 0; k < count; k++) p->addEdge(k % 8000, k % 512, k % 8000, 0, 1, false);
        p->addEdge(5, 600, 5, 0, 1, false);  // outside the box: not counted
        EXPECT_EQ(p->crossingsOffered(), count);
        EXPECT_EQ(p->isOverfull(), extra > 0);
        EXPECT_EQ(p->finish(), extra > 0 ? 0 : count) << extra;
        EXPECT_EQ(p->getXy2(300 * PX, 300 * PX), extra > 0 ? 0 : 1) << extra;
    }
    // Whole lines over the 4 rows of a small shape: 2048 crossings fit; a
    // line more is still counted, every row of it.
    for (int lines : {512, 513, 600}) {
        ref<Vpolyn> p = polygon(16, 4);
        for (int k = 0; k < lines; k++) p->line(k * 900, -PX, k * 900, 8 * PX, 1, 0);
        EXPECT_EQ(p->crossingsOffered(), 4 * lines);
        EXPECT_EQ(p->finish(), lines == 512 ? 2048 : 0) << lines;
    }
}

TEST(Vpolyn, AClosedTableStaysClosedUntilInit) {
    ref<Vpolyn> p = polygon(8, 4, 16);
    p->addEdge(5, 1, 5, 0, 1, false);
    p->addEdge(9, 2, 9, 0, 2, false);
    EXPECT_EQ(p->finish(), 2);
    EXPECT_EQ(p->finish(), 2);
    p->addEdge(7, 0, 7, 0, 3, false);
    EXPECT_EQ((std::vector<int>{p->m_rowStart[0], p->m_rowStart[1], p->m_rowStart[2], p->m_rowStart[3],
                                p->m_rowStart[4]}),
              (std::vector<int>{0, 0, 1, 2, 2}));
    EXPECT_EQ(p->getXy2(PX, 2 * PX), 2);
}

TEST(Vpolyn, InitReusesTheTable) {
    ref<Vpolyn> p = polygon(8, 2, 4);
    for (int k = 0; k < 6; k++) p->addEdge(k, 0, k, 0, 1, false);
    p->finish();
    int capacity = p->m_capacity;
    int* words = p->m_crossings.a;
    p->init(8, 2, 4, 8);
    p->addEdge(3, 1, 3, 0, 2, false);
    EXPECT_EQ(p->finish(), 1);
    EXPECT_EQ(p->m_capacity, capacity);
    EXPECT_EQ(p->m_crossings.a, words);
    p->init(8, 2, 4, 8);
    EXPECT_EQ(p->finish(), 0);
    EXPECT_EQ(p->getXy2(PX, PX), 0);
}

// A square of colour 1 from x 2 to 6 over all rows of an 8 x 2 polygon.
ref<Vpolyn> band(int left16, int leftRun16, int right16) {
    ref<Vpolyn> p = polygon(8, 2);
    p->setColor(1, 0xFFFF0000);
    p->m_ncolors = 2;
    for (int r = 0; r < 2; r++) {
        p->addEdge(left16, r, left16 + leftRun16, 0, 1, r == 0);
        p->addEdge(right16, r, right16, 0, 0, r == 0);
    }
    p->finish();
    return p;
}

TEST(Vpolyn, BoundaryOnAPixelEdgeBlendsNothing) {
    std::vector<int> frame = render(band(2 * 16, 0, 6 * 16), 8, 1, 32768, 0x0000FF);
    EXPECT_EQ(frame[1], 0x0000FF);
    EXPECT_EQ(frame[2], static_cast<int>(0xFFFF0000));
    EXPECT_EQ(frame[5], static_cast<int>(0xFFFF0000));
    EXPECT_EQ(frame[6], 0x0000FF);  // colour 0 is see-through
}

TEST(Vpolyn, BlendWeights) {
    struct Case {
        int x16, run16;
        int pixel;
        int red;  // red of the blended pixel over black
    };
    // At 4/16 running 8/16: the midpoint, w = 8192 + 8192. Vertical at 8/16:
    // half. At 12/16 running a whole pixel: the first pixel keeps a triangle
    // of 1/32 old colour, the second 9/32.
    for (Case c : {Case{2 * 16 + 4, 8, 2, 127}, {2 * 16 + 8, 0, 2, 127}, {2 * 16 + 12, 16, 2, 7},
                   {2 * 16 + 12, 16, 3, 183}}) {
        std::vector<int> frame = render(band(c.x16, c.run16, 6 * 16), 8, 1, 32768, static_cast<int>(0xFF000000));
        EXPECT_EQ(channel(frame[c.pixel], 16), c.red) << c.x16 << " " << c.run16 << " pixel " << c.pixel;
    }
}

TEST(Vpolyn, ScaleTwoRepeatsAndScaleHalfSkips) {
    ref<Vpolyn> p = band(2 * 16 + 4, 8, 6 * 16);
    std::vector<int> big = render(p, 16, 4, 65536, static_cast<int>(0xFF000000));
    EXPECT_EQ(channel(big[4], 16), 127);
    EXPECT_EQ(big[5], big[4]);
    EXPECT_EQ(big[16 + 5], big[4]);
    EXPECT_EQ(big[3], static_cast<int>(0xFF000000));
    EXPECT_EQ(big[6], static_cast<int>(0xFFFF0000));
    std::vector<int> small = render(p, 4, 1, 16384, static_cast<int>(0xFF000000));
    // Screen pixels sample polygon pixels 0, 2, 4, 6.
    EXPECT_EQ(channel(small[1], 16), 127);
    EXPECT_EQ(small[2], static_cast<int>(0xFFFF0000));
    EXPECT_EQ(small[3], static_cast<int>(0xFF000000));
}

TEST(Vpolyn, PointQueriesAtABoundary) {
    ref<Vpolyn> p = polygon(16, 4);
    // A boundary from (4, 0) to (8, 4): one pixel right per row, colour 2 to its right.
    p->line(4 * PX, 0, 8 * PX, 4 * PX, 2, 0);
    p->line(12 * PX, 0, 12 * PX, 4 * PX, 0, 0);
    p->finish();
    struct Case {
        int x, y, color;
    };
    for (Case c : {Case{4 * PX - 2048, 0, 0}, {4 * PX, 0, 2}, {5 * PX - 2, PX - 1, 0}, {5 * PX - 1, PX - 1, 2},
                   {4 * PX + PX / 2, PX / 2, 2}, {4 * PX + PX / 2 - 2048, PX / 2, 0}, {11 * PX, 3 * PX, 2},
                   {12 * PX, 3 * PX, 0}, {15 * PX, 0, 0}, {0, 3 * PX, 0}}) {
        EXPECT_EQ(p->getXy2(c.x, c.y), c.color) << c.x / 2048.0 << "/16 px, row " << c.y / double(PX);
    }
}

TEST(Vpolyn, QueriesWalkBothWaysAndTheCacheHoldsOnlyItsInterval) {
    ref<Vpolyn> p = polygon(64, 1);
    for (int k = 1; k <= 6; k++) p->addEdge(k * 8 * 16, 0, k * 8 * 16, 0, k, false);
    p->finish();
    for (int k = 1; k <= 6; k++) p->setColor(k, 100 + k);
    p->m_ncolors = 7;
    // Forward and back along the row, through the cursor and the cache.
    for (int x : {60, 20, 45, 9, 3, 63, 30}) {
        int expected = x / 8 >= 1 ? std::min(x / 8, 6) : 0;
        EXPECT_EQ(p->getXy2(x * PX, 0), expected) << x;
        EXPECT_EQ(p->getRgb(x * PX, 0), expected ? 100 + expected : 0) << x;
    }
    // A query that starts after the cursor's crossing caches only from that crossing on.
    p->getXy2(20 * PX, 0);
    EXPECT_EQ(p->getXy2(22 * PX, 0), 2);
    EXPECT_EQ(p->getRgb(5 * PX, 0), 0);
    EXPECT_EQ(p->getRgb(23 * PX, 0), 102);
    EXPECT_EQ(p->getRgb(-PX, 0), 0);
    EXPECT_EQ(p->getRgb(64 * PX, 0), 0);
}

}  // namespace
