/*
 * Checks how a text sprite measures, wraps and draws its label and the number field that follows
 * it, using a generated font whose glyph widths are known exactly. The fixture writes that font to
 * a data folder, opens it and installs it as the shared default before a test builds its texts,
 * then clears the default again. The expected widths are plain sums over those glyph widths plus a
 * one-pixel left margin. Drawing tests go through a font that logs each glyph request before
 * passing it on, so both the requests and the resulting pixels can be compared.
 */
#include <gtest/gtest.h>


#include <cstdio>
#include <string>
#include <vector>

#include "DataFolder.h"
#include "Vtext.h"
#include "fontfile.h"

namespace {

// The test font: space 4 (tab stops every 32), line height 8, digits 6 wide,
// every other printable character 5 wide. Each glyph is one solid pixel at
// its box's top-left corner, so a drawn text shows where each character went.
constexpr int kLine = 8;

// Digits are one pixel wider than letters, so a sum shows which kind was counted: with the margin,
// "12" measures 13 and "ab" 11.
int widthOf(int code) { return code >= '0' && code <= '9' ? 6 : 5; }

// Records every glyph the text asks for, then draws it.
class RecordingFont : public Vfont {
public:
    // One glyph request, with x and y in whole pixels.
    struct Call {
        char ch;
        int x, y, alpha;
    };
    // Positions arrive in units of 1/32768 pixel, and the shift by 15 drops the fraction. The call
    // is logged before the font clips anything, so the log holds what the text asked for, even
    // where no pixel lands.
    void draw(char ch, Array<int> pixels, int stride, int rows, int left, int top, int right, int bottom, int x,
              int y, int color, int alpha) override {
        m_calls.push_back({ch, x >> 15, y >> 15, alpha});
        Vfont::draw(ch, pixels, stride, rows, left, top, right, bottom, x, y, color, alpha);
    }
    // The logged characters in call order. Tabs and newlines appear only if the text passes them
    // to the font, so this also shows that it does not.
    std::string chars() const {
        std::string s;
        for (const Call& c : m_calls) s += c.ch;
        return s;
    }
    std::vector<Call> m_calls;
};

// The default font and colour are static members of Vtext, shared by all tests in the process.
// That is why TearDown must reset them.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        fontgen::FontFile file;
        file.spaceWidth = 4;
        file.lineHeight = kLine;
        file.first = 32;
        // 95 entries cover codes 32 to 126, indexed by code - 32: 'A' (65) is entry 33. Entry 0,
        // the space, is left unset by the loop, and its width comes from spaceWidth.
        file.glyphs.resize(95);
        for (int code = 33; code <= 126; code++) file.glyphs[code - 32] = {widthOf(code), {0x1F}};
        write("test.bin", fontgen::serialise(file));
        m_font = new RecordingFont();
        ASSERT_TRUE(m_font->open(String::intern("test.bin")));
        Vtext::m_fontDefault = m_font;
        Vtext::m_textcolorDefault = 0xFFFFFF;
    }
    void TearDown() override {
        Vtext::m_fontDefault = nullptr;
        Vtext::m_textcolorDefault = 0;
    }
    // ASSERT_TRUE returns from this helper only, so the caller goes on after a failed write, with
    // the failure recorded.
    void write(const std::string& name, const std::vector<uint8_t>& bytes) { ASSERT_TRUE(m_data.write(name, bytes)); }

    test_support::DataFolder m_data{"vtext_test"};
    ref<RecordingFont> m_font;
};

ref<Vtext> text(const char* s) { return new Vtext(String::intern(s)); }

// The field as it shows on screen, left to right.
std::string shown(ref<Vtext> t) {
    // m_field holds the last character at index 0, so reading down from m_fieldLength - 1 gives
    // screen order: 72 is stored as '2', '7'.
    std::string s;
    for (int i = t->m_fieldLength - 1; i >= 0; i--) s += t->m_field[i];
    return s;
}

ref<StringBuffer> buffer(const std::string& s) {
    ref<StringBuffer> b = new StringBuffer();
    for (char c : s) b->append(c);
    return b;
}

// The width is that of the widest line, margin included, and each newline opens another line even
// at the end: "a\nbbb\n" is 1 + 3 * 5 = 16 wide and three lines, 24 pixels, high. An empty text
// still has one line.
TEST_F(TextTest, MeasuresLinesWithTheLeftMarginAndTabsFromIt) {
    struct Case {
        const char* text;
        int width, height;
    } cases[] = {
        {"", 1, kLine},
        {"ab", 11, kLine},
        {"ab\t", 32, kLine},  // 1 + 5 + 5 = 11, tab(11) = 21
        {"\t", 32, kLine},    // from the margin: tab(1) = 31
        {"a b", 15, kLine},
        {"a\nbbb\n", 16, 3 * kLine},
        {"12", 13, kLine},
        {"\xC8", 1, kLine},  // outside the font: 0 wide
    };
    for (const Case& c : cases) {
        ref<Vtext> t = text(c.text);
        EXPECT_EQ(t->getWidth(), c.width) << '"' << c.text << '"';
        EXPECT_EQ(t->getHeight(), c.height) << '"' << c.text << '"';
    }
    ref<Vtext> none = new Vtext();  // no text: the size stays
    none->setWidthHeight(7, 3);
    none->recalc();
    EXPECT_EQ(none->getWidth(), 7);
    EXPECT_EQ(none->getHeight(), 3);
}

TEST_F(TextTest, NumberFieldFollowsTheText) {
    ref<Vtext> t = text("Score:\t ");
    int bare = t->getWidth();
    EXPECT_EQ(bare, 36);  // 1 + 6 * 5 = 31, tab 1, space 4
    // Setting the width of an empty field reserves room for that many digits, here 36 + 24 = 60.
    // Once a number is in, only its own digits count: 36 + 12 = 48.
    t->setFieldWidth(4);
    EXPECT_EQ(t->getWidth(), bare + 4 * 6);
    t->setNumber(72);
    EXPECT_EQ(shown(t), "72");
    EXPECT_EQ(t->getNumber(), 72);
    EXPECT_EQ(t->getWidth(), bare + 2 * 6);
}

// A carry may lengthen the number while the field has room (99 to 100), but a full field wraps to
// zeros (999 to 000). Decrement drops a leading zero that it creates and stops at 0, and an empty
// field stays empty. Numbers too long for the field keep their low digits, and negative ones show
// as 0.
TEST_F(TextTest, FieldOperations) {
    enum Op { None, Increment, Decrement };
    struct Case {
        int width;
        const char* start;  // put in with setField
        Op op;
        const char* result;
    } cases[] = {
        {3, "09", Increment, "10"},  {3, "99", Increment, "100"}, {3, "999", Increment, "000"},
        {3, "10", Decrement, "9"},   {3, "0", Decrement, "0"},    {3, "", Increment, ""},
        {2, "+12", None, "12"},      {4, "-3", None, "-3"},       {2, "7", Increment, "8"},
    };
    for (const Case& c : cases) {
        ref<Vtext> t = text("Hole ");
        t->setFieldWidth(c.width);
        t->setField(buffer(c.start));
        if (c.op == Increment) t->increment();
        if (c.op == Decrement) t->decrement();
        EXPECT_EQ(shown(t), c.result) << c.start << " in a field of " << c.width;
        // Margin, four letters, a space, then the field as shown: for "10" that is 1 + 20 + 4 + 12
        // = 37.
        EXPECT_EQ(t->getWidth(), 1 + 4 * 5 + 4 + t->m_font->stringWidth(String::intern(c.result)));
    }
    struct Number {
        int width, value;
        const char* result;
    } numbers[] = {{2, 512, "12"}, {3, 0, "0"}, {3, -5, "0"}, {4, 2026, "2026"}, {0, 5, ""}};
    for (const Number& c : numbers) {
        ref<Vtext> t = text("");
        t->setFieldWidth(c.width);
        t->setNumber(c.value);
        EXPECT_EQ(shown(t), c.result) << c.value << " in a field of " << c.width;
    }
}

TEST_F(TextTest, NullFieldEmptiesWithoutRemeasuring) {
    ref<Vtext> t = text("Par ");
    t->setFieldWidth(2);
    t->setNumber(45);
    // Both values are taken while 45 is in the field, since clearing it with null must leave them
    // as they were until something measures again.
    int width = t->getWidth(), sum = t->m_charSum;
    t->setField(nullptr);
    EXPECT_EQ(t->m_fieldLength, 0);
    EXPECT_EQ(t->getWidth(), width);
    EXPECT_EQ(t->m_charSum, sum);

    t->setNumber(45);
    t->setFieldWidth(1);  // a narrower field in use keeps inside its new array
    EXPECT_LE(t->m_fieldLength, 1);
    t->recalc();
    // Run after the shrink so that measuring and carrying both work on the shorter array.
    t->increment();
}

TEST_F(TextTest, ChecksumFollowsTheCharactersNotTheColour) {
    ref<Vtext> t = text("Yards ");
    t->setFieldWidth(3);
    t->setNumber(120);
    int before = t->checksum(10, 20, 32768);
    t->setNumber(130);  // one digit up: the sum of codes grows by one
    // Each unit of character code thus weighs 8 in the checksum at this position and scale.
    EXPECT_EQ(t->checksum(10, 20, 32768) - before, 8);
    t->setTextColor(0xFF0000);
    EXPECT_EQ(t->checksum(10, 20, 32768) - before, 8);
    // toString gives the label alone, without the number in the field.
    EXPECT_EQ(t->toString()->c_str(), std::string("Yards "));
}

// A break replaces the space it falls on, so the text keeps its length. The limit includes the
// margin: "aaa bbb" needs 1 + 15 + 4 + 15 = 35. A word wider than the limit is never split.
TEST_F(TextTest, WrapsAtSpacesToTheSpriteWidth) {
    struct Case {
        int limit;
        const char* in;
        const char* out;
    } cases[] = {
        {40, "aaa bbb ccc", "aaa bbb\nccc"},          // 35 fits, 54 does not
        {40, "aaa bbb ccc ddd", "aaa bbb\nccc ddd"},  // the carried 15 + 19 fits
        {20, "aaaaaaaaaaaa", "aaaaaaaaaaaa"},         // one word wider than the line
        {20, "a aaaaaaaaaaaa", "a\naaaaaaaaaaaa"},
        {30, "aa bb\ncccccc", "aa bb\ncccccc"},       // the newline leaves no pending break
        {30, "aa\tbb cc dd", "aa\tbb\ncc dd"},        // a tab counts nothing while wrapping
        {100, "aaa bbb", "aaa bbb"},
    };
    for (const Case& c : cases) {
        ref<Vtext> t = new Vtext();
        t->setWidthHeight(c.limit, 0);
        ref<StringBuffer> b = buffer(c.in);
        t->setTextWrap(b);
        EXPECT_EQ(std::string(t->toString()->c_str()), c.out) << c.in;
        EXPECT_EQ(std::string(b->m_buffer, b->m_length), c.out) << "breaks go into the buffer";
    }
}

TEST_F(TextTest, FileLoadsAsBytesAndWraps) {
    ref<Vtext> t = text("unchanged");
    t->setFile(String::intern("missing.txt"));
    EXPECT_STREQ(t->toString()->c_str(), "unchanged");

    std::string help = "Tee off\r\nwith \x01 care";
    write("help.txt", std::vector<uint8_t>(help.begin(), help.end()));
    t->setWidthHeight(1000, 0);
    t->setFile(String::intern("help.txt"));
    EXPECT_EQ(t->toString()->c_str(), help);  // no change of line ends or bytes

    // A megabyte of words: every line ends up within the width.
    std::string words;
    while (words.size() < (1u << 20)) words += (words.size() % 7 == 0) ? "fairway " : "par ";
    // The text repeats one "fairway " and five "par ", 28 bytes in all, because the size modulo 7
    // returns to 0 after that many.
    write("big.txt", std::vector<uint8_t>(words.begin(), words.end()));
    ref<Vtext> big = new Vtext();
    big->setWidthHeight(228, 0);
    big->setFile(String::intern("big.txt"));
    std::string loaded = big->toString()->c_str();
    // Equal sizes show that breaks overwrite spaces and insert nothing.
    ASSERT_EQ(loaded.size(), words.size());
    int lines = 1;
    for (size_t start = 0; start < loaded.size();) {
        // find returns npos on the last line, and min turns that into the end of the text. Only
        // real newlines add to the count, so a trailing one counts an empty last line, as
        // getHeight does.
        size_t end = std::min(loaded.find('\n', start), loaded.size());
        std::string line = loaded.substr(start, end - start);
        ASSERT_LE(1 + m_font->stringWidth(String::copyOf(line.c_str(), static_cast<int>(line.size()))), 228);
        if (end < loaded.size()) lines++;
        start = end + 1;
    }
    EXPECT_GT(lines, 1000);
    EXPECT_EQ(big->getHeight(), lines * kLine);
}

// The drawing target, with pixel (x, y) at y * W + x.
struct Drawn {
    static constexpr int W = 64, H = 40;
    Array<int> pixels{W * H};
};

TEST_F(TextTest, DrawsAfterTheMarginWithTabsFromTheLeftEdge) {
    ref<Vtext> t = text("ab\tc\nd");
    t->setFieldWidth(2);
    t->setNumber(7);
    t->m_left = 3 * 32768;
    t->m_top = 2 * 32768;
    t->m_color = 0xFF102030;
    Drawn d;
    t->draw(d.pixels, Drawn::W, Drawn::H, 0, 0, Drawn::W, Drawn::H);
    ASSERT_EQ(m_font->chars(), "abcd7");
    // With the left edge at 3, 'a' starts after the margin at 4 and 'b' at 9, ending at 14. That
    // is 11 from the edge, so the tab goes on to 32 from it, which is x 35. The field digit
    // follows 'd' on the last line, 8 rows down.
    int xs[] = {4, 9, 35, 4, 9}, ys[] = {2, 2, 2, 10, 10};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(m_font->m_calls[i].x, xs[i]) << i;
        EXPECT_EQ(m_font->m_calls[i].y, ys[i]) << i;
        EXPECT_EQ(d.pixels[ys[i] * Drawn::W + xs[i]], 0xFFFFFF) << i;
    }
    // Pixel 0 lies left of and above the text's corner at (3, 2), so the fill is not confined to
    // the area right of and below that corner.
    EXPECT_EQ(d.pixels[0], static_cast<int>(0xFF102030));  // the background fill
}

TEST_F(TextTest, DrawingSkipsWhatTheClipHides) {
    ref<Vtext> t = text("abc\ndef\nghi\njkl\nmno");
    t->m_left = 0;
    t->m_top = 0;
    t->m_alpha = 16384;
    Drawn d;
    // Rows 10 to 17: line 2 (y 8) and line 3 (y 16) show; line 1 lies above,
    // and line 4 (y 24) starts below the clip, so the drawing stops there.
    t->draw(d.pixels, Drawn::W, Drawn::H, 0, 10, Drawn::W, 17);
    EXPECT_EQ(m_font->chars(), "defghi");
    EXPECT_EQ(m_font->m_calls[0].alpha, 16384);
    // The font keeps adding to its log, so it must be emptied before the second draw.
    m_font->m_calls.clear();
    // Columns 7 to 10 hold only the second glyph of each line (x 6 to 10).
    t->draw(d.pixels, Drawn::W, Drawn::H, 7, 0, 11, Drawn::H);
    EXPECT_EQ(m_font->chars(), "behkn");
}

TEST_F(TextTest, LongLinesRunningOffTheClipStillPlaceTheField) {
    // A 32-bit coordinate with 15 fraction bits ends just below 65536 pixels, so x would overflow
    // if it were advanced along the whole line.
    std::string line(20000, 'w');  // 100000 pixels: beyond 17.15 coordinates
    ref<Vtext> t = new Vtext(String::copyOf((line + "\nab").c_str(), 20003));
    t->setFieldWidth(2);
    t->setNumber(9);
    t->m_left = 0;
    t->m_top = 0;
    Drawn d;
    t->draw(d.pixels, Drawn::W, Drawn::H, 0, 0, Drawn::W, Drawn::H);
    std::string drawn = m_font->chars();
    ASSERT_EQ(drawn.substr(drawn.size() - 3), "ab9");
    // The field starts after the margin and "ab", at 1 + 5 + 5 = 11, so the long first line has
    // left no trace in the position.
    EXPECT_EQ(m_font->m_calls.back().x, 11);
    EXPECT_EQ(m_font->m_calls.back().y, kLine);
}

}  // namespace
