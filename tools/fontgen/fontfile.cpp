/*
 * Packs glyph pixels into run bytes and lays out a font's metrics, glyph table and runs as one
 * byte stream.
 */
#include "fontfile.h"

namespace fontgen {

// Writes seven bits per byte, highest group first, with 0x80 set on all but the last: 300 becomes
// 0x82 0x2C, and 0 is a single zero byte.
void appendNumber(std::vector<uint8_t>& out, uint32_t value) {
    int shift = 28;
    while (shift > 0 && (value >> shift) == 0) shift -= 7;
    for (; shift > 0; shift -= 7) out.push_back(static_cast<uint8_t>(0x80 | ((value >> shift) & 0x7F)));
    out.push_back(static_cast<uint8_t>(value & 0x7F));
}

std::vector<uint8_t> encodeRuns(const std::vector<uint8_t>& levels) {
    std::vector<uint8_t> runs;
    size_t end = levels.size();
    while (end > 0 && levels[end - 1] == 0) end--;
    for (size_t i = 0; i < end;) {
        uint8_t level = levels[i];
        size_t len = 1;
        while (len < 16 && i + len < end && levels[i + len] == level) len++;
        // A length of 16 is stored as 0, and three pixels of level 15 give 0x3F. Levels above 15
        // would spill into the length bits.
        runs.push_back(static_cast<uint8_t>(((len & 15) << 4) | level));
        i += len;
    }
    return runs;
}

std::vector<uint8_t> serialise(const FontFile& font) {
    std::vector<uint8_t> out;
    appendNumber(out, font.spaceWidth);
    appendNumber(out, font.lineHeight);
    appendNumber(out, font.baseline);
    appendNumber(out, font.first);
    appendNumber(out, font.first + static_cast<int>(font.glyphs.size()) - 1);
    uint32_t total = 0;
    for (const Glyph& g : font.glyphs) {
        appendNumber(out, g.runs.size());
        // A count of zero tells the reader that no width follows.
        if (!g.runs.empty()) appendNumber(out, g.width);
        total += g.runs.size();
    }
    appendNumber(out, total);
    for (const Glyph& g : font.glyphs) out.insert(out.end(), g.runs.begin(), g.runs.end());
    return out;
}

}  // namespace fontgen
