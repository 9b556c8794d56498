// Terrain maps: ground classes, the height map built from the crossings and
// smoothed, bilinear heights, shading and the textured overhead map.
#include <gtest/gtest.h>

#include "Vdisplay.h"
#include "Vilib.h"
#include "Vpicture.h"
#include "VpolyTerrain.h"

namespace {

constexpr int PX = 32768;

// A 512 x 512 map whose every row from `firstRow` on, stepping by `step`,
// starts colour 1 at x = 0 and colour 2 at x = split pixels.
ref<VpolyTerrain> twoColourMap(int h1, int h2, int split, int firstRow = 0, int step = 1) {
    ref<VpolyTerrain> t = new VpolyTerrain();
    t->init(512, 512, 2048, 8);
    t->addColor(h1);
    t->addColor(h2);
    for (int r = firstRow; r < 512; r += step) {
        t->addEdge(0, r, 0, 0, 1, true);
        // addEdge takes x in sixteenths of a pixel. A split of 512 or more lies past the last
        // column, so the second crossing is left out and colour 1 fills the whole row.
        if (split < 512) t->addEdge(split * 16, r, split * 16, 0, 2, true);
    }
    t->finish();
    return t;
}

// The heights are signed chars, so the mask undoes the sign: 200 is stored as -56 and reads as 200
// again.
int cell(ref<VpolyTerrain> t, int i, int j) { return t->m_heights[j * 256 + i] & 255; }

TEST(VpolyTerrain, GroundClassesByFillColour) {
    struct Case {
        int rgb, course;
        int height, friction, texture;
        bool water;
    };
    // The course changes the texture of some colours: 0x3000A0 gets 8, 5 or 10 on courses 0, 1 and
    // 2. The height is not simply the largest channel: 0x90A000 gives its red 0x90 = 144 and not
    // its green 160.
    for (Case c : {Case{0x0000FF, 0, 255, 32768, 3, true},
                   {0x000010, 1, 16, 32768, 3, true},
                   {0x00A000, 0, 160, 9830, 2, false},
                   {0x700000, 2, 112, 19660, 1, false},
                   {0x0030A0, 0, 160, 9830, 4, false},
                   {0x3000A0, 0, 160, 16384, 8, false},
                   {0x3000A0, 1, 160, 16384, 5, false},
                   {0x3000A0, 2, 160, 16384, 10, false},
                   {0x90A000, 1, 144, 22937, 6, false},
                   {0x102030, 0, 48, 16384, 9, false},
                   {0x102030, 1, 48, 16384, 7, false},
                   {0x102030, 2, 48, 16384, 11, false},
                   {0, 0, 0, 16384, 9, false},
                   {0, 2, 64, 16384, 11, false},
                   {static_cast<int>(0xFF000000), 2, 0, 16384, 11, false},  // opaque black is not 0
                   {static_cast<int>(0xFF00A000), 0, 160, 9830, 2, false}}) {
        VpolyTerrain::Ground g = VpolyTerrain::ground(c.rgb, c.course);
        SCOPED_TRACE(testing::Message() << std::hex << c.rgb << " course " << c.course);
        EXPECT_EQ(g.height, c.height);
        EXPECT_EQ(g.friction, c.friction);
        EXPECT_EQ(g.texture, c.texture);
        EXPECT_EQ(g.water, c.water);
    }
}

TEST(VpolyTerrain, ClassifyRewritesTheTables) {
    ref<VpolyTerrain> t = new VpolyTerrain();
    t->init(512, 512, 16, 8);
    t->addColor(0x00A000);
    t->addColor(0x000080);
    t->addColor(0xC0C000);
    t->finish();
    // classify returns the table index of the water colour, here 2 for 0x000080, or -1 when there
    // is none. With a null library the tables are still filled.
    EXPECT_EQ(t->classify(nullptr, 1), 2);
    EXPECT_EQ((std::vector<int>(t->m_colors.a, t->m_colors.a + 4)), (std::vector<int>{0, 160, 128, 192}));
    EXPECT_EQ((std::vector<int>(t->m_textures.a, t->m_textures.a + 4)), (std::vector<int>{7, 2, 3, 6}));
    EXPECT_EQ((std::vector<int>(t->m_friction.a, t->m_friction.a + 4)),
              (std::vector<int>{16384, 9830, 32768, 22937}));
    EXPECT_EQ(t->m_restitution[2], 0);
    ref<VpolyTerrain> dry = twoColourMap(0x00A000, 0x700000, 100);
    EXPECT_EQ(dry->classify(nullptr, 0), -1);
}

TEST(VpolyTerrain, SingleColourMapIsFlat) {
    ref<VpolyTerrain> t = twoColourMap(77, 0, 512);
    t->makeHeight();
    for (int k = 0; k < 65536; k += 257) EXPECT_EQ(t->m_heights[k] & 255, 77);
    EXPECT_EQ(t->m_outsideHeight, 77 * 4096);
    EXPECT_EQ(t->getHeight(100 * PX, 300 * PX), 77 * 4096);
}

TEST(VpolyTerrain, HeightRowsFromTheOddRowsAlone) {
    // Only map rows 1, 3 and so on to 511 get crossings, one for each of the 256 height rows;
    // heights taken from an even row would miss both colours. The split at pixel 256 falls on cell
    // 128.
    ref<VpolyTerrain> t = twoColourMap(40, 200, 256, 1, 2);
    t->makeHeight();
    for (int j : {0, 1, 100, 255}) {
        EXPECT_EQ(cell(t, 10, j), 40) << j;
        EXPECT_EQ(cell(t, 250, j), 200) << j;
        // The step at cell 128 is smoothed over a few cells only.
        EXPECT_EQ(cell(t, 124, j), 40) << j;
        EXPECT_EQ(cell(t, 131, j), 200) << j;
        EXPECT_GT(cell(t, 128, j), 40);
        EXPECT_LT(cell(t, 127, j), 200);
    }
}

TEST(VpolyTerrain, TheOneTwoOneFilter) {
    ref<VpolyTerrain> t = new VpolyTerrain();
    auto filtered = [&](std::vector<int> line) {
        int n = static_cast<int>(line.size());
        Array<signed char> src(n), dst(n);
        for (int k = 0; k < n; k++) src[k] = static_cast<signed char>(line[k]);
        t->blur2(dst, src, n, 1, 2);
        std::vector<int> out;
        for (int k = 0; k < n; k++) out.push_back(dst[k] & 255);
        return out;
    };
    EXPECT_EQ(filtered({0, 0, 255, 0, 0}), (std::vector<int>{0, 63, 127, 63, 0}));
    // An end value stands in for its own missing neighbour: (8 + 2 * 8 + 4) / 4 = 7 and (8 + 2 * 4
    // + 4) / 4 = 5.
    EXPECT_EQ(filtered({8, 4}), (std::vector<int>{7, 5}));
    // Two lines of three become two columns.
    Array<signed char> src(6), dst(6);
    for (int k = 0; k < 6; k++) src[k] = static_cast<signed char>(k < 3 ? 40 : 80);
    t->blur2(dst, src, 3, 2, 2);
    for (int m = 0; m < 3; m++) {
        EXPECT_EQ(dst[2 * m] & 255, 40);
        EXPECT_EQ(dst[2 * m + 1] & 255, 80);
    }
    // Both passes of blur keep the array's orientation.
    Array<signed char> a(65536), work(65536);
    // The first pass leaves 127 in the middle and 63 beside it; the second makes 63 and 31 of them
    // along the axes, and 63 / 4 = 15 on the diagonal.
    a[3 * 256 + 5] = static_cast<signed char>(255);
    t->blur(a, work, 2);
    EXPECT_EQ(a[3 * 256 + 5] & 255, 63);
    EXPECT_EQ(a[3 * 256 + 6] & 255, 31);
    EXPECT_EQ(a[4 * 256 + 5] & 255, 31);
    EXPECT_EQ(a[4 * 256 + 6] & 255, 15);
}

TEST(VpolyTerrain, HeightAtTheMapsEdgesAndOnSlopes) {
    ref<VpolyTerrain> t = twoColourMap(50, 50, 600);
    t->makeHeight();
    std::fill_n(t->m_heights.a, 65536, static_cast<signed char>(10));
    t->m_heights[254] = 20;
    t->m_heights[255] = 30;
    t->m_heights[256 + 2] = 12;  // cell (2, 1): from cell (1, 1) an even slope
    t->m_outsideHeight = 99;
    struct Case {
        int x, z, height;
    };
    // x = 254 * 65536 + 65535 lies 4095/4096 of the way from cell 254 to 255, which gives 20 *
    // 4096 + 10 * 4095. At cell 255 there is no further neighbour to blend with, so the outside
    // height comes back just as it is stored.
    for (Case c : {Case{254 * 65536 + 65535, 0, 20 * 4096 + 10 * 4095}, {255 * 65536, 0, 99}, {-1, 0, 99},
                   {0, -1, 99}, {0, 255 * 65536, 99}, {65536 + 32768, 65536, 11 * 4096}, {2 * 65536, 65536, 12 * 4096},
                   {3 * 65536, 3 * 65536, 10 * 4096}}) {
        EXPECT_EQ(t->getHeight(c.x, c.z), c.height) << c.x << "," << c.z;
    }
}

TEST(VpolyTerrain, Shade) {
    ref<VpolyTerrain> t = new VpolyTerrain();
    struct Case {
        int rgb, amount, out;
    };
    // The factor is 1 + amount / 32768: 8192 turns 0x40 into 0x50. Amounts below -16384 darken no
    // further than half, channels stop at 255, and the top byte is dropped.
    for (Case c : {Case{0xC8C8C8, -16384, 0x646464}, {0xC8C8C8, -40000, 0x646464}, {0xC8C8C8, 20000, 0xFFFFFF},
                   {static_cast<int>(0xFF408020), 8192, 0x50A028}, {static_cast<int>(0xFF408020), 0, 0x408020}}) {
        EXPECT_EQ(t->shade(c.rgb, c.amount), c.out) << std::hex << c.rgb << " " << std::dec << c.amount;
    }
}

// An image library whose picture i is a 64 x 64 tile with texel (row, col) = i << 16 | row << 8 | col.
ref<Vilib> tileLibrary() {
    ref<Vilib> lib = new Vilib(nullptr, String::intern("no such library"), 0);
    lib->m_count = 12;
    lib->m_pictures = Array<ref<Vpicture>>(12);
    for (int i = 0; i < 12; i++) {
        ref<Vpicture> p = new Vpicture();
        p->m_format = 'r';
        p->m_width = p->m_height = 64;
        p->m_pixels = Array<int>(4096);
        // Each texel names its own place, so a wrong picture, row or column shows in the value:
        // picture 2, row 20, column 10 is 0xFF02140A.
        for (int k = 0; k < 4096; k++) p->m_pixels[k] = static_cast<int>(0xFF000000u) | i << 16 | (k / 64) << 8 | k % 64;
        lib->m_pictures[i] = p;
    }
    return lib;
}

TEST(VpolyTerrain, TexturesAndTheOverheadMap) {
    ref<VpolyTerrain> t = twoColourMap(0x00A000, 0x0000FF, 300);
    ref<Vilib> lib = tileLibrary();
    // classify has to come before makeHeight, as it replaces the RGB values in m_colors by the
    // heights that makeHeight spreads over the map.
    t->classify(lib, 0);
    t->makeHeight();
    EXPECT_EQ(t->getTexture(10 * PX, 10 * PX), 2);
    EXPECT_EQ(t->getTexture(400 * PX, 10 * PX), 3);
    EXPECT_EQ(t->getTexture(-PX, 10 * PX), t->m_textures[0]);
    EXPECT_EQ(t->getTexture(10 * PX, 512 * PX), t->m_textures[0]);

    // A slope down towards the lower right under pixel (40, 40): cells (20, 20) and (21, 21).
    t->m_heights[20 * 256 + 20] = 30;
    t->m_heights[21 * 256 + 21] = 26;
    Array<int> frame(512 * 100);
    t->m_scaleNow = 32768;
    t->m_x0 = t->m_y0 = 0;
    t->draw(frame, 512, 100, 0, 0, 512, 100);
    // A map pixel spans two texels each way, so the 64-texel tile repeats every 32 map pixels.
    auto texel = [](int picture, int x, int y) { return 0xFF000000 | picture << 16 | ((2 * y) & 63) << 8 | ((2 * x) & 63); };
    EXPECT_EQ(uint32_t(frame[10 * 512 + 5]), texel(2, 5, 10));
    EXPECT_EQ(uint32_t(frame[10 * 512 + 450]), texel(3, 450, 10));
    EXPECT_EQ(frame[40 * 512 + 40], t->shade(texel(2, 40, 40), 4 * 1024));
    EXPECT_NE(frame[40 * 512 + 40], static_cast<int>(texel(2, 40, 40)));

    // At scale 2 each texel, half a map pixel, covers one screen pixel.
    Array<int> big(64 * 64);
    t->m_scaleNow = 65536;
    t->draw(big, 64, 64, 0, 0, 64, 64);
    EXPECT_EQ(uint32_t(big[20 * 64 + 10]), texel(2, 5, 10));
    // An odd screen pixel shows an odd texel, which texel() cannot name, as it yields even rows
    // and columns only.
    EXPECT_EQ(uint32_t(big[21 * 64 + 11]), 0xFF000000u | 2 << 16 | 21 << 8 | 11);
}

TEST(VpolyTerrain, MissingTexturesDrawPlainGround) {
    ref<VpolyTerrain> t = twoColourMap(0x00A000, 0x0000FF, 300);
    t->classify(new Vilib(nullptr, String::intern("no such library"), 0), 0);
    t->makeHeight();
    Array<int> frame(16 * 16);
    t->m_scaleNow = 32768;
    t->draw(frame, 16, 16, 0, 0, 16, 16);
    // With no picture to sample the ground is plain grey; the frame lies in the flat part of
    // colour 1, so no shading alters it.
    for (int k = 0; k < 256; k++) EXPECT_EQ(uint32_t(frame[k]), 0xFF808080u);
}

}  // namespace
