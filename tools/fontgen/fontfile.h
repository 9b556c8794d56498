// The game's font file: variable-length numbers, a table of run-byte counts
// and widths for a range of character codes, then the run bytes of every
// glyph. Written by the font builder, read by the game's Vfont.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fontgen {

// One character: its advance (also the width of its glyph box) and its runs.
// A character without runs (the space) has no glyph and stores no width.
struct Glyph {
    int width = 0;
    std::vector<uint8_t> runs;
};

struct FontFile {
    int spaceWidth = 0;
    int lineHeight = 0;
    int baseline = 0;  // row of the baseline from the top of the line; the file's third value
    int first = 0;
    std::vector<Glyph> glyphs;  // codes first, first + 1, ...
};

void appendNumber(std::vector<uint8_t>& out, uint32_t value);

// Run bytes of a glyph box of coverage levels 0..15, row by row. Transparent
// pixels after the last covered one are left out: the glyph ends there.
std::vector<uint8_t> encodeRuns(const std::vector<uint8_t>& levels);

std::vector<uint8_t> serialise(const FontFile& font);

}  // namespace fontgen
