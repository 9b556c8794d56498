/*
 * Loads hand-made font files through Vfont and checks what it measures and draws, then does so
 * with damaged files, with the font builder's output and with the fonts made by the build. The
 * fixture's load writes the bytes to its data folder, opens them by name and checks whether open
 * reports a whole file. Drawing goes through drawAt into a small Frame, whose map turns the pixels
 * into text, so that two drawings can be compared as strings. The damage tests load an intact font
 * first and use it as the reference for what each character may look like.
 */
#include <gtest/gtest.h>


#include <cstdio>
#include <string>
#include <vector>

#include "DataFolder.h"
#include "Vfont.h"
#include "fontfile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A middle grey, so that ink shows as lighter and shadow as darker.
constexpr int kBackground = 0x808080;
constexpr int kInk = 0xFFFFFF;

// A data folder of its own for each test, holding hand-made font files.
class FontFiles : public ::testing::Test {
protected:
    void write(const std::string& name, const Bytes& bytes) { ASSERT_TRUE(m_data.write(name, bytes)); }
    // Each call overwrites the same file. A font loaded earlier stays usable, because open has
    // read what it needs and keeps no stream.
    ref<Vfont> load(const Bytes& bytes, bool expectWhole = true) {
        write("font.bin", bytes);
        ref<Vfont> font = new Vfont();
        EXPECT_EQ(font->open(String::intern("font.bin")), expectWhole);
        return font;
    }

    test_support::DataFolder m_data{"vfont_test"};
};

struct GlyphSpec {
    int width;
    Bytes runs;
};

// A font file written byte by byte (every number here is below 128, so one byte each).
Bytes fontBytes(int space, int line, int first, const std::vector<GlyphSpec>& glyphs) {
    // The header is the space width, line height, a byte that is 0 here, and the first and last
    // character codes. One entry per character follows, then the total number of run bytes, then
    // the runs of all the characters in order.
    Bytes b = {uint8_t(space), uint8_t(line), 0, uint8_t(first), uint8_t(first + glyphs.size() - 1)};
    int total = 0;
    for (const GlyphSpec& g : glyphs) {
        b.push_back(uint8_t(g.runs.size()));
        // A character without runs has no width byte, so entries are one or two bytes long.
        if (!g.runs.empty()) b.push_back(uint8_t(g.width));
        total += g.runs.size();
    }
    b.push_back(uint8_t(total));
    for (const GlyphSpec& g : glyphs) b.insert(b.end(), g.runs.begin(), g.runs.end());
    return b;
}

struct Frame {
    static constexpr int W = 8, H = 8;
    Array<int> pixels{W * H};
    Frame() {
        for (int i = 0; i < W * H; i++) pixels[i] = kBackground;
    }
    int at(int x, int y) const { return pixels[y * W + x]; }
    // '#' ink, '+' any other changed colour, 's' shadowed, '.' untouched.
    std::string map() const {
        std::string s;
        for (int y = 0; y < H; y++) {
            for (int x = 0; x < W; x++) {
                int p = at(x, y);
                // The shadow darkens the grey to three quarters (0x60) or to half (0x40).
                s += p == kBackground ? '.' : p == kInk ? '#' : (p == 0x606060 || p == 0x404040) ? 's' : '+';
            }
            s += '\n';
        }
        return s;
    }
};

void drawAt(ref<Vfont> font, Frame& f, char ch, int x, int y, int alpha = 32768, int right = Frame::W,
            int bottom = Frame::H) {
    // Positions are fixed-point, 32768 to the pixel, while the clip rectangle is in whole pixels.
    // An alpha of 32768 is full strength.
    font->draw(ch, f.pixels, Frame::W, Frame::H, 0, 0, right, bottom, x * 32768, y * 32768, kInk, alpha);
}

TEST_F(FontFiles, NumbersAreSevenBitGroupsMostSignificantFirst) {
    // A set top bit means that another group follows: 0x81 0x48 is 1 * 128 + 72 = 200.
    struct Case {
        Bytes bytes;
        int value;
    } cases[] = {
        {{0x7F}, 127},
        {{0x81, 0x00}, 128},
        {{0x81, 0x48}, 200},
        {{0x00}, 0},
        {{}, -1},                                      // end of file
        {{0x81}, -1},                                  // the file ends inside a number
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, 0x7FFFFFFF},  // too large: the largest number
    };
    for (const Case& c : cases) {
        write("n.bin", c.bytes);
        ref<Vfont> font = new Vfont();
        // The stream is put in place directly, so that rv can be tested on bytes that are no font.
        font->m_in = Class_::getResourceAsStream(String::intern("n.bin"));
        EXPECT_EQ(font->rv(), c.value) << "first byte " << (c.bytes.empty() ? -1 : c.bytes[0]);
        // The number has to be read to its last byte, even when it was too large to hold.
        EXPECT_EQ(font->read(), -1);
    }
    // Without a stream, reading behaves as at the end of a file.
    ref<Vfont> closed = new Vfont();
    EXPECT_EQ(closed->read(), -1);
    EXPECT_EQ(closed->rv(), -1);
}

TEST_F(FontFiles, RunsFillTheBoxRowByRow) {
    // In a run byte the high four bits are the length, with 0 standing for 16, and the low four
    // the ink level, with 0 for a skip. Pixels are counted through the box row by row: in a box 3
    // wide, a skip of 4 ends at column 1 of row 1. Each inked pixel throws its shadow one pixel
    // right and down, and ink covers shadow where they meet.
    struct Case {
        const char* what;
        GlyphSpec glyph;
        const char* map;
    } cases[] = {
        {"0x0F paints 16 solid pixels", {4, {0x0F}},
         "####....\n####s...\n####s...\n####s...\n.ssss...\n........\n........\n........\n"},
        {"0x30 skips 3", {4, {0x30, 0x1F}},
         "...#....\n....s...\n........\n........\n........\n........\n........\n........\n"},
        {"0x00 skips 16: whole rows", {4, {0x00, 0x1F}},
         "........\n........\n........\n........\n#.......\n.s......\n........\n........\n"},
        {"a run crossing the right edge goes on one row down", {3, {0x20, 0x2F}},
         "..#.....\n#..s....\n.s......\n........\n........\n........\n........\n........\n"},
        {"a skip crossing the right edge", {3, {0x40, 0x1F}},
         "........\n.#......\n..s.....\n........\n........\n........\n........\n........\n"},
    };
    for (const Case& c : cases) {
        ref<Vfont> font = load(fontBytes(2, 6, 'A', {c.glyph}));
        Frame f;
        drawAt(font, f, 'A', 0, 0);
        EXPECT_EQ(f.map(), c.map) << c.what;
    }
}

TEST_F(FontFiles, LevelsBlendAndCastAShadowOnlyWhenOpaque) {
    // The level is first scaled by alpha: 15 at half strength is 7.5, cut to 7. Levels 7 and 8
    // both give the even mix, and 15 gives the pure ink colour, which the sixteenths formula would
    // miss: 128 + (127 * 15 >> 4) is only 247. The shadow is dark from level 8 up, light below,
    // and missing when alpha is not 32768.
    struct Case {
        int level;
        int alpha;
        int pixel;
        int shadow;
    } cases[] = {
        {15, 32768, kInk, 0x404040},
        {8, 32768, 0xBFBFBF, 0x404040},       // the even mix
        {7, 32768, 0xBFBFBF, 0x606060},       // even mix, light shadow
        {4, 32768, 0x9F9F9F, 0x606060},       // 128 + (127 * 4 >> 4)
        {12, 32768, 0xDFDFDF, 0x404040},      // 128 + (127 * 12 >> 4)
        {15, 16384, 0xBFBFBF, kBackground},   // 15 becomes 7: even mix, no shadow
        {1, 16384, kBackground, kBackground}, // 1 becomes 0: nothing at all
        {15, 65536, 0xFFFFFF, kBackground},   // 30 is above solid: kept inside the channel
    };
    for (const Case& c : cases) {
        // One run of length 1 in a box 1 wide gives a single pixel at the level under test.
        ref<Vfont> font = load(fontBytes(2, 6, 'A', {{1, {uint8_t(0x10 | c.level)}}}));
        Frame f;
        drawAt(font, f, 'A', 2, 2, c.alpha);
        EXPECT_EQ(f.at(2, 2) & 0xFFFFFF, c.pixel) << "level " << c.level << " alpha " << c.alpha;
        EXPECT_EQ(f.at(3, 3), c.shadow) << "level " << c.level << " alpha " << c.alpha;
    }
}

TEST_F(FontFiles, ClipRectangleLimitsInkAndShadow) {
    // Four solid pixels in a box 2 wide make a 2 by 2 square.
    ref<Vfont> font = load(fontBytes(2, 6, 'A', {{2, {0x4F}}}));
    Frame f;
    // The right and bottom limits are exclusive, so the shadow of (3, 3), at (4, 4), is cut away
    // as well.
    drawAt(font, f, 'A', 3, 3, 32768, 4, 4);  // only (3, 3) is inside, on the clip's last column and row
    EXPECT_EQ(f.map(), "........\n........\n........\n...#....\n........\n........\n........\n........\n");
    Frame g;
    // Only the square's lower right pixel lands in the frame, at (0, 0), with its shadow at (1,
    // 1).
    drawAt(font, g, 'A', -1, -1);  // partly above and left of the frame
    EXPECT_EQ(g.map(), "#.......\n.s......\n........\n........\n........\n........\n........\n........\n");
}

TEST_F(FontFiles, WidthsTabsAndStrings) {
    // Codes 'a' (3 wide) and 'b' (5 wide); the space lies outside the table.
    ref<Vfont> font = load(fontBytes(4, 7, 'a', {{3, {0x1F}}, {5, {0x1F}}}));
    EXPECT_EQ(font->charWidth(' '), 4);
    EXPECT_EQ(font->charWidth('a'), 3);
    EXPECT_EQ(font->charWidth('b'), 5);
    EXPECT_EQ(font->charWidth('c'), 0);
    EXPECT_EQ(font->charWidth('`'), 0);
    EXPECT_EQ(font->charWidth(static_cast<char>(200)), 0);  // -56: below every range
    EXPECT_EQ(font->getHeight(), 7);
    // Tab stops stand 8 spaces apart, here 8 * 4 = 32. tab gives the distance to the next stop,
    // and a position already on a stop moves a full 32.
    EXPECT_EQ(font->tab(0), 32);
    EXPECT_EQ(font->tab(7), 25);
    EXPECT_EQ(font->tab(32), 32);
    // The tab starts at 3, after the 'a', so it covers the 29 pixels left to the stop at 32.
    EXPECT_EQ(font->stringWidth(String::intern("a\tb")), 3 + 29 + 5);
    // The newline adds no width.
    EXPECT_EQ(font->stringWidth(String::intern("ab a\n")), 3 + 5 + 4 + 3);
    EXPECT_EQ(font->stringWidth(nullptr), 0);
    Frame f;
    // Codes outside the table have to draw nothing, just as they measure 0.
    drawAt(font, f, static_cast<char>(200), 0, 0);
    drawAt(font, f, 'c', 0, 0);
    EXPECT_EQ(f.map(), Frame().map());
}

TEST_F(FontFiles, EmptyAndMissingFonts) {
    ref<Vfont> empty = new Vfont();
    EXPECT_EQ(empty->charWidth('A'), 0);
    EXPECT_EQ(empty->charWidth(' '), 0);
    EXPECT_EQ(empty->charWidth(0), 0);
    EXPECT_EQ(empty->getHeight(), 0);
    EXPECT_EQ(empty->tab(5), 0);  // no tab stops, rather than a division by zero
    Frame f;
    drawAt(empty, f, 0, 0, 0);
    EXPECT_EQ(f.map(), Frame().map());

    ref<Vfont> font = load(fontBytes(4, 7, 'a', {{3, {0x1F}}}));
    // A failed open must not disturb the font already loaded, nor leave a stream behind.
    EXPECT_FALSE(font->open(String::intern("missing.bin")));
    EXPECT_EQ(font->charWidth('a'), 3);  // unchanged
    EXPECT_FALSE(font->m_in);
}

// A font of three characters; the middle one's runs cross rows.
Bytes threeGlyphs() { return fontBytes(3, 6, 'A', {{2, {0x3F, 0x17}}, {3, {0x2F, 0x20, 0x2C}}, {1, {0x5A}}}); }

// Drawn one pixel in from the corner, where all three characters and their shadows fit in the
// frame.
std::string drawn(ref<Vfont> font, char ch) {
    Frame f;
    drawAt(font, f, ch, 1, 1);
    return f.map();
}

// Whatever the bytes, the font reads and draws inside its arrays, and every
// character either draws exactly as in the intact font or not at all.
void expectSoundAgainst(ref<Vfont> damaged, ref<Vfont> intact, const std::string& what) {
    EXPECT_FALSE(damaged->m_in) << what;
    for (char ch = 'A'; ch <= 'C'; ch++) {
        std::string d = drawn(damaged, ch);
        bool same = d == drawn(intact, ch), nothing = d == Frame().map();
        EXPECT_TRUE(same || nothing) << what << ", character " << ch;
        // The width has to be 0 exactly when nothing is drawn, so that a lost character takes no
        // room in a line of text.
        EXPECT_EQ(damaged->charWidth(ch) == 0, nothing) << what << ", character " << ch;
    }
}

TEST_F(FontFiles, TruncatedFileKeepsTheWholeGlyphs) {
    Bytes good = threeGlyphs();
    ref<Vfont> intact = load(good);
    // Tries each shorter length from the empty file up, so the cut falls once at each byte of the
    // header, the character entries and the runs.
    for (size_t n = 0; n < good.size(); n++) {
        ref<Vfont> font = load(Bytes(good.begin(), good.begin() + n), false);
        expectSoundAgainst(font, intact, "cut at " + std::to_string(n));
    }
    // Cut inside the run bytes of 'B': 'A' survives, 'B' and 'C' draw nothing.
    ref<Vfont> cut = load(Bytes(good.begin(), good.end() - 2), false);
    // Four of the six run bytes are left: both of 'A', but only two of the three that 'B' needs.
    EXPECT_EQ(drawn(cut, 'A'), drawn(intact, 'A'));
    EXPECT_EQ(cut->charWidth('B'), 0);
    EXPECT_EQ(cut->charWidth('C'), 0);
}

TEST_F(FontFiles, DamagedTablesNeverReachOutsideTheArrays) {
    ref<Vfont> intact = load(threeGlyphs());
    // Positions in the file of threeGlyphs: byte 3 is the first code and 4 the last, 5 and 6 are
    // the run count and width of 'A', and 11 is the total. A replacement of several bytes is one
    // larger number, such as 0x82 0x00 for 256.
    struct Case {
        const char* what;
        size_t at;
        Bytes bytes;  // replaces the byte at `at`
    } cases[] = {
        {"first above last", 3, {'E'}},
        {"first just above last: no characters", 3, {'D'}},
        {"last beyond 8-bit codes", 4, {0x82, 0x00}},
        {"a count beyond the file", 5, {0x7F}},
        {"a count beyond any glyph", 5, {0xFF, 0xFF, 0x7F}},
        {"a width of 0", 6, {0}},
        {"a width beyond any glyph", 6, {0x84, 0x00}},
        {"a total below the sum", 11, {3}},
        {"a total above the sum", 11, {60}},
        {"a huge total", 11, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    Bytes good = threeGlyphs();
    // Stops the test if the layout of the sample changes, since the positions in the table would
    // then hit other bytes.
    ASSERT_EQ(good[11], 6);  // the total
    for (const Case& c : cases) {
        Bytes b = good;
        // Erased and inserted instead of overwritten, because the replacement may be longer than
        // one byte.
        b.erase(b.begin() + c.at);
        b.insert(b.begin() + c.at, c.bytes.begin(), c.bytes.end());
        ref<Vfont> font = load(b, false);
        expectSoundAgainst(font, intact, c.what);
    }
    // A bad width costs only that character: the others keep their runs.
    Bytes b = good;
    // The run count of 'A' stays correct, so the runs of 'B' are still found two bytes in.
    b[6] = 0;
    ref<Vfont> font = load(b, false);
    EXPECT_EQ(font->charWidth('A'), 0);
    EXPECT_EQ(drawn(font, 'B'), drawn(intact, 'B'));
    EXPECT_EQ(drawn(font, 'C'), drawn(intact, 'C'));
}

TEST(FontBuilder, RunsSplitAtSixteenAndEndAtTheLastInk) {
    // Equal neighbouring levels are joined, up to 16 to a run, and 16 is stored as length 0:
    // seventeen pixels of level 3 become 0x03 and 0x13. Blank pixels before ink are kept as skips,
    // those after the last ink are dropped, and an all-blank box has no runs.
    struct Case {
        Bytes levels;
        Bytes runs;
    } cases[] = {
        {{15, 15, 0, 0, 7}, {0x2F, 0x20, 0x17}},
        {Bytes(16, 15), {0x0F}},
        {Bytes(17, 3), {0x03, 0x13}},
        {{0, 0, 0, 9, 0, 0}, {0x30, 0x19}},
        {{0, 0}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(fontgen::encodeRuns(c.levels), c.runs);
    Bytes out;
    fontgen::appendNumber(out, 200);
    EXPECT_EQ(out, (Bytes{0x81, 0x48}));
}

TEST_F(FontFiles, BuilderFileLoadsAsWritten) {
    fontgen::FontFile file;
    file.spaceWidth = 4;
    file.lineHeight = 9;
    file.baseline = 7;
    file.first = 32;
    // Codes 32 to 34. The first, the space, keeps no runs, since its width comes from the header.
    file.glyphs.resize(3);
    // 300 pixels are 18 runs of 16 and one of 12.
    file.glyphs[1] = {2, fontgen::encodeRuns(Bytes(300, 15))};  // '!' with 19 runs
    file.glyphs[2] = {5, {0x1F}};
    ref<Vfont> font = load(fontgen::serialise(file));
    EXPECT_EQ(font->m_first, 32);
    EXPECT_EQ(font->m_last, 34);
    // The builder's baseline comes back in the header byte that the hand-made fonts leave at 0.
    EXPECT_EQ(font->m_reserved, 7);
    EXPECT_EQ(font->getHeight(), 9);
    EXPECT_EQ(font->charWidth('!'), 2);
    EXPECT_EQ(font->charWidth('"'), 5);
    // Offsets count run bytes. The space has none, so '!' starts at 0 and the next character 19
    // bytes later.
    EXPECT_EQ(font->m_offsets[1], 0);
    EXPECT_EQ(font->m_offsets[2], 19);
    EXPECT_EQ(font->m_glyphs.length, 20);
}

// The fonts the build renders for the game.
TEST(BuiltFonts, LoadWithSaneMetrics) {
    struct Case {
        const char* name;
        int lineHeight;
    } cases[] = {{"f10.bin", 10}, {"f13.bin", 13}, {"f16.bin", 16}};
    std::string saved = InputStream::m_resourceDir;
    // These fonts come from the build's data directory, so the resource folder is switched here
    // and put back after the loop.
    InputStream::m_resourceDir = GOLF_DATA_DIR;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ref<Vfont> font = new Vfont();
        ASSERT_TRUE(font->open(String::intern(c.name)));
        EXPECT_EQ(font->m_first, 32);
        EXPECT_EQ(font->m_last, 126);
        EXPECT_EQ(font->getHeight(), c.lineHeight);
        EXPECT_GT(font->charWidth(' '), 1);
        EXPECT_EQ(font->m_tabWidth, 8 * font->charWidth(' '));
        // Every printable character has a glyph of at most a line and a row.
        for (int ch = 33; ch <= 126; ch++) {
            int k = ch - 32, w = font->charWidth(ch);
            ASSERT_GE(w, 1) << char(ch);
            int pixels = 0;
            // A character's runs end where the next one's begin, so the offsets need one entry
            // more than there are characters.
            for (int i = font->m_offsets[k]; i < font->m_offsets[k + 1]; i++) {
                // The mask removes the copies of the sign bit that shifting a signed byte brings
                // in; a length of 0 again means 16.
                int len = (font->m_glyphs[i] >> 4) & 15;
                pixels += len ? len : 16;
            }
            // Rounds up to whole rows: 25 pixels in a box 6 wide take (25 + 5) / 6 = 5 rows.
            EXPECT_LE((pixels + w - 1) / w, c.lineHeight + 1) << char(ch);
        }
        // Digits share one width, so counters do not jitter.
        for (char d = '1'; d <= '9'; d++) EXPECT_EQ(font->charWidth(d), font->charWidth('0'));
        // Letters without descenders end on the row above the baseline.
        for (char ch : std::string("HExnml")) {
            Array<int> big(32 * 32);
            // Half strength suppresses the shadow, which would otherwise reach one row below the
            // letter.
            font->draw(ch, big, 32, 32, 0, 0, 32, 32, 0, 0, kInk, 16384);  // no shadow
            int lowest = -1;
            for (int i = 0; i < 32 * 32; i++) {
                // The scan goes from top to bottom, so the last pixel that is not 0 gives the
                // lowest inked row.
                if (big[i] != 0) lowest = i / 32;
            }
            EXPECT_EQ(lowest, font->m_reserved - 1) << ch;
        }
    }
    InputStream::m_resourceDir = saved;
}

}  // namespace
