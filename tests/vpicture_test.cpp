/*
 * Checks how a Vpicture decodes its run-length bytes and how it paints pixels. drawRle with one
 * argument fills an array with words that carry a level from 1 to 7 in their top three bits; given
 * an offset and a row width, it blends straight into a frame. draw and drawShadow start from
 * m_pixels instead and treat the top byte of a frame word as depth, smaller being nearer. Helpers
 * build the pictures, and frames whose spare tail exposes stray writes.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Vpicture.h"

namespace {

const int ONE = 32768;

Array<signed char> bytesOf(const std::vector<int>& bytes) {
    Array<signed char> a(static_cast<int>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); i++) a[static_cast<int>(i)] = static_cast<signed char>(bytes[i]);
    return a;
}

ref<Vpicture> rlePicture(int w, int h, const std::vector<int>& bytes) {
    ref<Vpicture> p = new Vpicture();
    p->m_format = 'r';
    p->m_width = static_cast<short>(w);
    p->m_height = static_cast<short>(h);
    p->m_data = bytesOf(bytes);
    return p;
}

ref<Vpicture> decodedPicture(int w, int h, const std::vector<uint32_t>& words) {
    // The byte stream stays empty, since draw and drawShadow take their pixels from m_pixels.
    ref<Vpicture> p = rlePicture(w, h, {});
    p->m_pixels = Array<int>(w * h);
    for (int i = 0; i < w * h; i++) p->m_pixels[i] = static_cast<int>(words[static_cast<size_t>(i)]);
    return p;
}

std::vector<uint32_t> decode(ref<Vpicture> p) {
    Array<int> pixels(p->m_width * p->m_height);
    p->drawRle(pixels);
    return std::vector<uint32_t>(pixels.a, pixels.a + pixels.length);
}

// A frame of `length` pixels that lies at the front of a larger buffer
// filled with `fill`, so that a write past its end shows in the rest.
struct GuardedFrame {
    GuardedFrame(int length, uint32_t fill) : whole(length + 64) {
        for (int i = 0; i < whole.length; i++) whole[i] = static_cast<int>(fill);
        frame.a = whole.a;
        frame.length = length;
    }
    uint32_t at(int i) const { return static_cast<uint32_t>(whole[i]); }
    bool guardIntact(uint32_t fill) const {
        for (int i = frame.length; i < whole.length; i++) {
            if (at(i) != fill) return false;
        }
        return true;
    }
    Array<int> whole;
    Array<int> frame;  // shares whole's elements without owning them
};

struct RleCase {
    const char* name;
    int width;
    std::vector<int> bytes;
    std::vector<std::pair<int, uint32_t>> drawn;  // every other pixel stays 0
};

TEST(PictureRle, DecodesIntoPixelWords) {
    const uint32_t red = 0xFFF80000;
    // A first byte below 128 opens a two-byte colour of five bits a channel, 150 names ring slot
    // 0, and 137 skips 137 - 134 = 3 pixels. 130 sets level 3 for the next pixel. The byte after
    // 134 holds the skip less 16 in its upper five bits and a level in the lower three: 0xFF skips
    // 31 + 16 = 47 and leaves level 7.
    const std::vector<RleCase> cases = {
        {"literal then ring slot 0", 2, {0x7C, 0x00, 0x96}, {{0, red}, {1, red}}},
        {"white expands to F8", 1, {0x7F, 0xFF}, {{0, 0xFFF8F8F8}}},
        {"long skip with level 5", 17, {134, 0x05, 0x7C, 0x00}, {{16, 5u << 29 | 0xF80000}}},
        {"long skip leaving level 7", 17, {134, 0x07, 0x7C, 0x00}, {{16, red}}},
        {"longest skip", 48, {134, 0xFF, 0x7C, 0x00}, {{47, red}}},
        {"level 0 after long skip changes nothing", 17, {134, 0x00, 0x7C, 0x00}, {{16, red}}},
        {"level survives a short skip, for one pixel", 5, {130, 137, 0x7C, 0x00, 0x96}, {{3, 3u << 29 | 0xF80000}, {4, red}}},
        {"ring starts black", 1, {0xA0}, {{0, 0xFF000000}}},
        {"stream cut at the last pixel", 2, {0x7C, 0x00, 0x7C, 0x00, 0x7C, 0x00}, {{0, red}, {1, red}}},
        {"skip past the end stops", 2, {140, 0x7C, 0x00}, {}},
        {"half a literal draws nothing", 2, {0x7C}, {}},
        {"long skip without its byte", 2, {134}, {}},
    };
    for (const RleCase& c : cases) {
        std::vector<uint32_t> expected(static_cast<size_t>(c.width), 0);
        for (auto [i, w] : c.drawn) expected[static_cast<size_t>(i)] = w;
        EXPECT_EQ(decode(rlePicture(c.width, 1, c.bytes)), expected) << c.name;
    }
}

TEST(PictureRle, HundredSeventhLiteralOverwritesRingSlotZero) {
    std::vector<int> bytes;
    // The ring has 106 slots, so the last literal lands on slot 0 again. The 107 colours all
    // differ, which lets the checks tell the new content of slot 0 from px[0].
    for (int i = 0; i < 107; i++) {
        bytes.push_back(i >> 8);  // literal colour i + 1 (blue channel steps)
        bytes.push_back(i + 1);
    }
    bytes.push_back(150);  // ring slot 0
    bytes.push_back(151);  // slot 1: still the second literal
    std::vector<uint32_t> px = decode(rlePicture(109, 1, bytes));
    EXPECT_EQ(px[107], px[106]);
    EXPECT_EQ(px[108], px[1]);
    EXPECT_NE(px[107], px[0]);
}

TEST(PictureRle, DrawsIntoFrameAcrossRowEnds) {
    // 4 x 3 picture in a frame 10 wide: red, skip 5 (rest of row 0 and two of
    // row 1), white at (2, 1), then a long skip of 16 crossing two row ends.
    ref<Vpicture> p = rlePicture(4, 3, {0x7C, 0x00, 139, 0x7F, 0xFF, 134, 0x07, 0x7C, 0x00});
    GuardedFrame f(30, 0x55123456);
    p->drawRle(f.frame, 0, 10);
    EXPECT_EQ(f.at(0), 0x00F80000u);
    EXPECT_EQ(f.at(12), 0x00F8F8F8u);
    // Skipped pixels keep their whole frame word, while drawn ones lose the old top byte 0x55.
    for (int i : {1, 2, 3, 4, 10, 11, 13, 20, 21, 22, 23}) EXPECT_EQ(f.at(i), 0x55123456u) << i;
    EXPECT_TRUE(f.guardIntact(0x55123456));  // the last red falls past the frame and is dropped
}

TEST(PictureRle, StraightDrawBlendsInThreeGrades) {
    // White (0xF8F8F8) over 0x404040 at each level.
    const uint32_t expected[] = {0x6E6E6E, 0x6E6E6E, 0x9C9C9C, 0x9C9C9C, 0xCACACA, 0xCACACA, 0xF8F8F8};
    for (int level = 1; level <= 7; level++) {
        std::vector<int> bytes = {0x7F, 0xFF};
        // Bytes 128 to 133 give levels 1 to 6; a literal without one has level 7. Levels 1 and 2
        // go a quarter of the way to white, 64 + 184 / 4 = 110 = 0x6E, the next pair half way,
        // then three quarters.
        if (level < 7) bytes.insert(bytes.begin(), 127 + level);
        GuardedFrame f(1, 0x99404040);
        rlePicture(1, 1, bytes)->drawRle(f.frame, 0, 1);
        EXPECT_EQ(f.at(0), expected[level - 1]) << level;
    }
}

// 4 x 4 picture whose pixel (x, y) is opaque colour 0x10 * y + x.
ref<Vpicture> numbered(int w, int h) {
    std::vector<uint32_t> px;
    for (int y = 0; y < h; y++) {
        // Row and column get separate hex digits, so 0x21 in a frame reads as y = 2, x = 1.
        for (int x = 0; x < w; x++) px.push_back(0xFF000000u | static_cast<uint32_t>(0x10 * y + x));
    }
    return decodedPicture(w, h, px);
}

TEST(PictureDraw, ScaleHalfAndDouble) {
    GuardedFrame half(4, 0xFF000099);
    // After the clip rectangle come position, scale, depth and alpha. At half scale frame pixels 0
    // and 1 sample picture pixels 0 and 2, and depth 7 replaces the frame's 0xFF.
    EXPECT_EQ(numbered(4, 4)->draw(half.frame, 2, 2, 0, 0, 2, 2, 0, 0, ONE / 2, 7, ONE), 0);
    EXPECT_EQ(std::vector<uint32_t>(half.whole.a, half.whole.a + 4),
              (std::vector<uint32_t>{0x07000000, 0x07000002, 0x07000020, 0x07000022}));

    GuardedFrame twice(16, 0xFF000099);
    numbered(2, 2)->draw(twice.frame, 4, 4, 0, 0, 4, 4, 0, 0, 2 * ONE, 0, ONE);
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 4; x++) EXPECT_EQ(twice.at(y * 4 + x), static_cast<uint32_t>(0x10 * (y / 2) + x / 2));
    }
}

TEST(PictureDraw, DepthTestHidesAndCounts) {
    // Frame depth 9 is nearer than 10 and hides both visible pixels; equal depth lets them
    // through. The transparent word between them is not counted as hidden.
    ref<Vpicture> p = decodedPicture(3, 1, {0xFF0000AA, 0, 0xE00000BB});
    GuardedFrame nearer(3, 0x09000001);
    EXPECT_EQ(p->draw(nearer.frame, 3, 1, 0, 0, 3, 1, 0, 0, ONE, 10, ONE), 2);
    EXPECT_EQ(nearer.at(0), 0x09000001u);
    EXPECT_EQ(nearer.at(2), 0x09000001u);

    GuardedFrame same(3, 0x0A000001);
    EXPECT_EQ(p->draw(same.frame, 3, 1, 0, 0, 3, 1, 0, 0, ONE, 10, ONE), 0);
    EXPECT_EQ(same.at(0), 0x0A0000AAu);
    EXPECT_EQ(same.at(1), 0x0A000001u);  // transparent: untouched
    EXPECT_EQ(same.at(2), 0x0A0000BBu);
}

TEST(PictureDraw, TranslucencyInEighths) {
    // White over 0x404040 at levels 1..7.
    const uint32_t expected[] = {0x575757, 0x6E6E6E, 0x858585, 0x9C9C9C, 0xB3B3B3, 0xCACACA, 0xF8F8F8};
    for (uint32_t level = 1; level <= 7; level++) {
        GuardedFrame f(1, 0x20404040);
        decodedPicture(1, 1, {level << 29 | 0xF8F8F8})->draw(f.frame, 1, 1, 0, 0, 1, 1, 0, 0, ONE, 3, ONE);
        EXPECT_EQ(f.at(0), 0x03000000u | expected[level - 1]) << level;
    }
}

TEST(PictureDraw, AlphaScalesTheLevel) {
    ref<Vpicture> p = decodedPicture(2, 1, {0xFFF8F8F8, 1u << 29 | 0xF8F8F8});
    GuardedFrame f(2, 0x00404040);
    // The level times alpha is cut to a whole number: 3.5 becomes 3 and 0.5 becomes 0.
    p->draw(f.frame, 2, 1, 0, 0, 2, 1, 0, 0, ONE, 0, ONE / 2);
    EXPECT_EQ(f.at(0), 0x858585u);  // level 7 drawn as level 3
    EXPECT_EQ(f.at(1), 0x404040u);  // level 1 becomes 0: invisible

    GuardedFrame over(1, 0x00404040);
    decodedPicture(1, 1, {0xFFF8F8F8})->draw(over.frame, 1, 1, 0, 0, 1, 1, 0, 0, ONE, 0, 2 * ONE);
    EXPECT_EQ(over.at(0), 0x404040u);  // level above 7: nothing
}

TEST(PictureDraw, TransparentRunsAreSkippedWhole) {
    // A word of level 0 holds the number of transparent pixels still to follow, here 2, 1, 0, so
    // drawing can jump to the next visible one. At double scale that jump must span six frame
    // pixels.
    ref<Vpicture> p = decodedPicture(5, 1, {0xFF0000AA, 2, 1, 0, 0xFF0000BB});
    GuardedFrame one(5, 0x00000001);
    p->draw(one.frame, 5, 1, 0, 0, 5, 1, 0, 0, ONE, 0, ONE);
    EXPECT_EQ(std::vector<uint32_t>(one.whole.a, one.whole.a + 5),
              (std::vector<uint32_t>{0xAA, 1, 1, 1, 0xBB}));

    GuardedFrame twice(10, 0x00000001);
    p->draw(twice.frame, 10, 1, 0, 0, 10, 1, 0, 0, 2 * ONE, 0, ONE);
    EXPECT_EQ(std::vector<uint32_t>(twice.whole.a, twice.whole.a + 10),
              (std::vector<uint32_t>{0xAA, 0xAA, 1, 1, 1, 1, 1, 1, 0xBB, 0xBB}));

    // A damaged marker claiming a huge run ends the row, never loops or goes back.
    GuardedFrame damaged(3, 0x00000001);
    // 0x1FFFFFFF has level 0 and a count that fills all 29 bits below it.
    decodedPicture(3, 1, {0x1FFFFFFF, 0xFF0000AA, 0xFF0000BB})->draw(damaged.frame, 3, 1, 0, 0, 3, 1, 0, 0, ONE, 0, ONE);
    EXPECT_EQ(damaged.at(1), 1u);
    EXPECT_EQ(damaged.at(2), 1u);
}

TEST(PictureDraw, NothingOutsidePictureOrFrame) {
    ref<Vpicture> p = numbered(2, 2);
    // A rectangle reaching past the picture's footprint and past the frame.
    GuardedFrame f(12, 0x00000099);
    p->draw(f.frame, 4, 3, -2, -2, 9, 9, 1 * ONE, 1 * ONE, ONE, 0, ONE);
    for (int i = 0; i < 12; i++) {
        int x = i % 4, y = i / 4;
        bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
        EXPECT_EQ(f.at(i), inside ? static_cast<uint32_t>(0x10 * (y - 1) + x - 1) : 0x99u) << i;
    }
    EXPECT_TRUE(f.guardIntact(0x99));

    EXPECT_EQ(p->draw(f.frame, 4, 3, 0, 0, 4, 3, 0, 0, 0, 0, ONE), 1);  // scale 0: nothing, 1 hidden
    // Only m_data is set, so draw finds no pixels, returns 0 and leaves the frame alone.
    ref<Vpicture> undecoded = rlePicture(2, 2, {0x7C, 0x00});
    EXPECT_EQ(undecoded->draw(f.frame, 4, 3, 0, 0, 4, 3, 0, 0, ONE, 0, ONE), 0);
    EXPECT_EQ(f.at(0), 0x99u);
}

TEST(PictureShadow, DarkensOnlyNearItsOwnDepth) {
    // A shadow at depth 20 falls on frame depths 20 to 23; 19 is nearer and 24 too far behind. An
    // opaque pixel leaves a quarter of the colour, 0x80 to 0x20, and stores its own depth, 0x14,
    // even over 23.
    const std::pair<int, bool> cases[] = {{20, true}, {23, true}, {24, false}, {19, false}};
    for (auto [frameDepth, darkened] : cases) {
        uint32_t before = static_cast<uint32_t>(frameDepth) << 24 | 0x808080;
        GuardedFrame f(1, before);
        decodedPicture(1, 1, {0xFFF8F8F8})->drawShadow(f.frame, 1, 1, 0, 0, 1, 1, 0, 0, ONE, 20, ONE);
        EXPECT_EQ(f.at(0), darkened ? 0x14202020u : before) << frameDepth;
    }
}

TEST(PictureShadow, HalfHeightShearedAndGradedByLevel) {
    // A column of four opaque pixels at x = 2: its shadow is two rows high and
    // moves one pixel right per row.
    ref<Vpicture> column = decodedPicture(1, 4, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
    GuardedFrame f(24, 0x00808080);
    column->drawShadow(f.frame, 6, 4, 0, 0, 6, 4, 2 * ONE, 0, ONE, 0, ONE);
    // In a frame 6 wide, index 2 is column 2 of row 0 and index 9 is column 3 of row 1.
    for (int i = 0; i < 24; i++) EXPECT_EQ(f.at(i), i == 2 || i == 9 ? 0x202020u : 0x808080u) << i;

    // Level 3..4 halves, level 1..2 keeps three quarters; alpha scales the level.
    ref<Vpicture> levels = decodedPicture(3, 1, {1u << 29, 4u << 29, 0xFF000000});
    GuardedFrame g(3, 0x00808080);
    // Half alpha turns level 4 into 2 and 7 into 3, hence three quarters and one half. Level 1
    // still darkens by the lightest grade, whereas draw leaves such a pixel out.
    levels->drawShadow(g.frame, 3, 1, 0, 0, 3, 1, 0, 0, ONE, 0, ONE / 2);
    EXPECT_EQ(std::vector<uint32_t>(g.whole.a, g.whole.a + 3), (std::vector<uint32_t>{0x606060, 0x606060, 0x404040}));
}

}  // namespace
