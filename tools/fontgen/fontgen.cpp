// The font builder: renders the printable ASCII characters of a TrueType font
// with FreeType into the game's bitmap fonts f10.bin, f13.bin, f16.bin and
// f24.bin (for large screens).
//
//   fontgen [--hinting auto|light|native|none] FONT.ttf OUTDIR
//
// Every glyph box starts at the top of the line and is as wide as the
// character's advance, so the baseline lies on the same row in every glyph.
// The default hinting is FreeType's auto-hinter at full strength: it snaps
// stems to whole pixels in both directions, which keeps 8 to 13 pixel text
// crisp where the font's own hints leave grey two-pixel stems.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "fontfile.h"

namespace {

struct Size {
    const char* file;
    int pixels;      // FreeType pixel size (em height)
    int lineHeight;  // the line step of the game's text
};

// Line heights of 10, 13, 16 and 24 pixels: letters and digits, ascenders and
// descenders included, fit each line with a row left below for the shadow.
const Size kSizes[] = {
    {"f10.bin", 8, 10},
    {"f13.bin", 10, 13},
    {"f16.bin", 13, 16},
    {"f24.bin", 19, 24},
};

constexpr int kFirst = 32;
constexpr int kLast = 126;

struct Options {
    FT_Int32 loadFlags = FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_NORMAL;
    FT_Render_Mode renderMode = FT_RENDER_MODE_NORMAL;
    const char* fontPath = nullptr;
    const char* outDir = nullptr;
};

// A rendered character: 8-bit coverage, placed relative to the pen and the baseline.
struct Bitmap {
    int advance = 0;
    double exactAdvance = 0;  // unhinted, in pixels
    int left = 0;  // columns from the pen to the bitmap's left edge
    int top = 0;   // rows from the baseline up to the bitmap's top edge
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> coverage;
};

bool renderChar(FT_Face face, int code, const Options& opt, Bitmap& out) {
    if (FT_Load_Char(face, code, opt.loadFlags) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (FT_Render_Glyph(slot, opt.renderMode) != 0) return false;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.rows > 0) return false;
    out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    out.exactAdvance = slot->linearHoriAdvance / 65536.0;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = static_cast<int>(bm.width);
    out.rows = static_cast<int>(bm.rows);
    out.coverage.assign(static_cast<size_t>(out.width) * out.rows, 0);
    for (int r = 0; r < out.rows; r++) {
        std::memcpy(&out.coverage[static_cast<size_t>(r) * out.width], bm.buffer + r * bm.pitch, out.width);
    }
    return true;
}

uint8_t quantise(uint8_t coverage) { return static_cast<uint8_t>((coverage * 15 + 127) / 255); }

// A glyph's ink in the 16 coverage levels.
struct Ink {
    int left = 0;  // columns from the pen to the ink's left edge
    int top = 0;   // rows from the baseline up to the ink's top edge
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> levels;
    uint8_t at(int x, int y) const { return levels[static_cast<size_t>(y) * width + x]; }
};

Ink quantised(const Bitmap& b) {
    Ink ink{b.left, b.top, b.width, b.rows, std::vector<uint8_t>(b.coverage.size())};
    for (size_t i = 0; i < b.coverage.size(); i++) ink.levels[i] = quantise(b.coverage[i]);
    return ink;
}

int columnWeight(const Ink& ink, int x) {
    int sum = 0;
    for (int y = 0; y < ink.rows; y++) sum += ink.at(x, y);
    return sum;
}

void dropColumn(Ink& ink, int x) {
    std::vector<uint8_t> kept;
    for (int y = 0; y < ink.rows; y++) {
        for (int c = 0; c < ink.width; c++) {
            if (c != x) kept.push_back(ink.at(c, y));
        }
    }
    ink.levels = kept;
    ink.width--;
    if (x == 0) ink.left++;
}

// Diagonal letters (A, V, X, y, ...) often spill a faint column past their
// advance. Such columns are dropped, the fainter edge first; a glyph whose
// strong ink is still wider than its advance gets a wider box instead.
void trimToAdvance(Ink& ink, int advance) {
    constexpr int kFaint = 12;  // total coverage of a column not worth a pixel of spacing
    while (ink.width > advance && ink.width > 1) {
        int leftWeight = columnWeight(ink, 0), rightWeight = columnWeight(ink, ink.width - 1);
        if (std::min(leftWeight, rightWeight) > kFaint) break;
        dropColumn(ink, leftWeight <= rightWeight ? 0 : ink.width - 1);
    }
}

// The glyph box: from the top of the line down to the glyph's lowest row, as
// wide as the advance or the ink. The ink is shifted sideways only as far as
// needed to stay inside; ink above the line (the top of '`' in the smallest
// font) is cut off.
fontgen::Glyph boxGlyph(const Bitmap& b, int baseline) {
    Ink ink = quantised(b);
    trimToAdvance(ink, b.advance);
    fontgen::Glyph g;
    g.width = std::max({b.advance, ink.width, 1});
    int offX = std::clamp(ink.left, 0, g.width - ink.width);
    int offY = baseline - ink.top;
    int boxRows = std::max(0, offY + ink.rows);
    std::vector<uint8_t> levels(static_cast<size_t>(g.width) * boxRows, 0);
    for (int r = std::max(0, -offY); r < ink.rows; r++) {
        for (int c = 0; c < ink.width; c++) levels[static_cast<size_t>(offY + r) * g.width + offX + c] = ink.at(c, r);
    }
    g.runs = fontgen::encodeRuns(levels);
    return g;
}

bool buildFont(FT_Face face, const Size& size, const Options& opt) {
    if (FT_Set_Pixel_Sizes(face, 0, size.pixels) != 0) return false;
    std::vector<Bitmap> bitmaps(kLast - kFirst + 1);
    int ascent = 0, descent = 0;
    for (int code = kFirst; code <= kLast; code++) {
        Bitmap& b = bitmaps[code - kFirst];
        if (!renderChar(face, code, opt, b)) {
            std::fprintf(stderr, "fontgen: cannot render character %d of %s\n", code, opt.fontPath);
            return false;
        }
        if (b.rows == 0 || !std::isalnum(code)) continue;
        ascent = std::max(ascent, b.top);
        descent = std::max(descent, b.rows - b.top);
    }
    if (ascent + descent + 1 > size.lineHeight) {
        std::fprintf(stderr, "fontgen: %s: letters of %d rows do not fit the line of %d\n", size.file,
                     ascent + descent, size.lineHeight);
        return false;
    }
    // The line's spare rows go above the letters, keeping one below them for the shadow.
    int spare = size.lineHeight - ascent - descent - 1;
    fontgen::FontFile font;
    // The space is rounded up: word gaps stay open at small sizes, and tab
    // stops (8 spaces) fall beyond the labels of the scorecard in each font.
    font.spaceWidth = static_cast<int>(std::ceil(bitmaps[' ' - kFirst].exactAdvance));
    font.lineHeight = size.lineHeight;
    font.baseline = spare + ascent;
    font.first = kFirst;
    for (int code = kFirst; code <= kLast; code++) {
        const Bitmap& b = bitmaps[code - kFirst];
        font.glyphs.push_back(code == ' ' ? fontgen::Glyph{} : boxGlyph(b, font.baseline));
    }
    std::string path = std::string(opt.outDir) + "/" + size.file;
    std::string temp = path + ".tmp";
    std::vector<uint8_t> bytes = fontgen::serialise(font);
    FILE* f = std::fopen(temp.c_str(), "wb");
    bool written = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && std::fclose(f) != 0) written = false;
    if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", path.c_str());
        std::remove(temp.c_str());
        return false;
    }
    std::printf("fontgen: %s: %d px, line %d, baseline %d, space %d, %zu bytes\n", size.file, size.pixels,
                font.lineHeight, font.baseline, font.spaceWidth, bytes.size());
    return true;
}

bool setHinting(const char* mode, Options& opt) {
    struct Mode {
        const char* name;
        FT_Int32 flags;
        FT_Render_Mode render;
    };
    const Mode modes[] = {
        {"auto", FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_NORMAL, FT_RENDER_MODE_NORMAL},
        {"light", FT_LOAD_TARGET_LIGHT, FT_RENDER_MODE_LIGHT},
        {"native", FT_LOAD_TARGET_NORMAL, FT_RENDER_MODE_NORMAL},
        {"none", FT_LOAD_NO_HINTING, FT_RENDER_MODE_NORMAL},
    };
    for (const Mode& m : modes) {
        if (std::strcmp(mode, m.name) == 0) {
            opt.loadFlags = m.flags;
            opt.renderMode = m.render;
            return true;
        }
    }
    return false;
}

bool parseArgs(int argc, char** argv, Options& opt) {
    int i = 1;
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        if (std::strcmp(argv[i], "--hinting") == 0) {
            if (!setHinting(argv[i + 1], opt)) return false;
        } else {
            return false;
        }
    }
    if (argc - i != 2) return false;
    opt.fontPath = argv[i];
    opt.outDir = argv[i + 1];
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!parseArgs(argc, argv, opt)) {
        std::fprintf(stderr, "usage: fontgen [--hinting auto|light|native|none] FONT.ttf OUTDIR\n");
        return 2;
    }
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0) return 1;
    if (FT_New_Face(library, opt.fontPath, 0, &face) != 0) {
        std::fprintf(stderr, "fontgen: cannot open %s\n", opt.fontPath);
        return 1;
    }
    bool ok = true;
    for (const Size& size : kSizes) ok = ok && buildFont(face, size, opt);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok ? 0 : 1;
}
