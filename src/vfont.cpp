#include "Vfont.h"

#include <algorithm>

namespace {

// Limits that no real font comes near; a value beyond them means a damaged
// file, and keeping the numbers small keeps every sum in 17.15 range.
constexpr int kMaxPixels = 255;       // space width, line height, glyph width
constexpr int kMaxRunBytes = 4096;    // run bytes of one glyph
constexpr int kMaxCode = 255;         // character codes are 8-bit
constexpr int64_t kMaxFileBytes = 64 << 10;  // the largest font file holds under 5 KiB

bool inRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Per channel: pix + ((col - pix) * level) / 16, kept within 0..255 so that a
// level above 15 (alpha above opaque) cannot spill into the next channel.
int mix(int pix, int col, int level) {
    int v = pix + (((col - pix) * level) >> 4);
    return std::clamp(v, 0, 255);
}

}  // namespace

Vfont::Vfont() {}

Vfont::~Vfont() {}

int Vfont::read() {
    if (!m_in) return -1;
    return m_in->read();
}

// A variable-length number: 7 bits a byte, most significant group first, bit 7
// set on every byte but the last. The end of the file anywhere gives -1; a
// number too large for 31 bits reads as the largest one.
int Vfont::rv() {
    int b = read();
    if (b < 0) return -1;
    int64_t v = b & 0x7F;
    while (b & 0x80) {
        b = read();
        if (b < 0) return -1;
        v = std::min<int64_t>((v << 7) | (b & 0x7F), 0x7FFFFFFF);
    }
    return static_cast<int>(v);
}

// Loads a font file. A damaged file keeps whatever it holds that is whole (a
// glyph whose runs or width are missing or out of range draws nothing) and
// reports false; a missing one leaves the font as it was.
bool Vfont::open(ref<String> name) {
    ref<StringBuffer> path = new StringBuffer();
    path->append('/');
    path->append(name);
    m_in = Class_::getResourceAsStream(path->toString(), kMaxFileBytes);
    if (!m_in) return false;
    bool whole = readHeader();
    whole = readGlyphs() && whole;
    m_in->close();
    m_in = nullptr;
    return whole;
}

bool Vfont::readHeader() {
    m_spaceWidth = rv();
    m_lineHeight = rv();
    m_reserved = rv();
    m_first = rv();
    m_last = rv();
    bool whole = inRange(m_spaceWidth, 0, kMaxPixels) && inRange(m_lineHeight, 0, kMaxPixels);
    if (!inRange(m_spaceWidth, 0, kMaxPixels)) m_spaceWidth = 0;
    if (!inRange(m_lineHeight, 0, kMaxPixels)) m_lineHeight = 0;
    m_tabWidth = 8 * m_spaceWidth;
    bool codesValid = inRange(m_first, 0, kMaxCode) && inRange(m_last, m_first - 1, kMaxCode);
    if (!codesValid) {
        m_first = 0;
        m_last = -1;
    }
    return whole && codesValid;
}

// The table of run-byte counts and widths, then the run bytes themselves.
bool Vfont::readGlyphs() {
    int count = m_last - m_first + 1;
    m_offsets = V::allocInt(count + 1);
    m_widths = V::allocShort(count);
    bool whole = readTables(count);
    int total = m_offsets[count];
    int declared = rv();
    whole = whole && declared == total;
    int size = std::clamp(declared, 0, total);
    m_glyphs = V::allocByte(size);
    int got = 0;
    while (got < size) {
        int n = m_in->read(m_glyphs, got, size - got);
        if (n <= 0) break;
        got += n;
    }
    dropGlyphsBeyond(got);
    return whole && got == total;
}

// A glyph with a width out of range keeps its place among the run bytes but
// gets width 0, which draws nothing; a count out of range or the end of the
// file ends the table, and the characters after it stay empty.
bool Vfont::readTables(int count) {
    int total = 0;
    bool whole = true;
    for (int k = 0; k < count; k++) {
        m_offsets[k] = total;
        int n = rv();
        if (!inRange(n, 0, kMaxRunBytes)) {
            for (int j = k + 1; j <= count; j++) m_offsets[j] = total;
            return false;
        }
        if (n == 0) continue;
        int w = rv();
        total += n;
        if (inRange(w, 1, kMaxPixels)) {
            m_widths[k] = static_cast<short>(w);
        } else {
            whole = false;
        }
    }
    m_offsets[count] = total;
    return whole;
}

// Characters whose runs are not all in the file get width 0 and draw nothing.
void Vfont::dropGlyphsBeyond(int available) {
    for (int k = 0; k < m_widths.length; k++) {
        if (m_offsets[k + 1] > available) m_widths[k] = 0;
    }
    for (int k = 0; k < m_offsets.length; k++) m_offsets[k] = std::min(m_offsets[k], available);
}

// The table index of a character, or -1 when the font has no entry for it.
// Codes are signed 8-bit: 128 to 255 are negative and lie below every range.
int Vfont::indexOf(char ch) const {
    int k = static_cast<signed char>(ch) - m_first;
    if (k < 0 || k >= m_widths.length) return -1;
    return k;
}

int Vfont::charWidth(char ch) {
    if (ch == ' ') return m_spaceWidth;
    int k = indexOf(ch);
    return k < 0 ? 0 : m_widths[k];
}

int Vfont::tab(int x) {
    if (m_tabWidth <= 0) return 0;
    return m_tabWidth - x % m_tabWidth;
}

int Vfont::stringWidth(ref<String> s) {
    if (!s) return 0;
    int n = s->length();
    int sum = 0;
    for (int i = 0; i < n; i++) {
        char ch = s->charAt(i);
        sum += ch == '\t' ? tab(sum) : charWidth(ch);
    }
    return sum;
}

void Vfont::draw(char ch, Array<int> pixels, int stride, int /*rows*/, int left, int top, int right,
                 int bottom, int x, int y, int color, int alpha) {
    int k = indexOf(ch);
    if (k < 0 || m_offsets[k] == m_offsets[k + 1]) return;
    int w = m_widths[k];
    if (w < 1) return;  // a damaged entry
    // Never outside the frame, whatever the caller's clip rectangle.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, stride);
    if (stride > 0) bottom = std::min(bottom, pixels.length / stride);
    int boxLeft = x >> 15;
    int px = boxLeft;
    int py = y >> 15;
    int red = (color >> 16) & 255;
    int green = (color >> 8) & 255;
    int blue = color & 255;
    bool opaque = alpha == 32768;
    Array<signed char> glyphs = m_glyphs;
    for (int i = m_offsets[k], end = m_offsets[k + 1]; i < end; i++) {
        int run = glyphs[i] & 255;
        int len = run >> 4 ? run >> 4 : 16;
        int level = run & 15;
        if (!opaque && level != 0) level = static_cast<int>((int64_t{level} * alpha) >> 15);
        if (level == 0) {
            px += len;
            while (px >= boxLeft + w) {
                py++;
                px -= w;
            }
            continue;
        }
        for (; len > 0; len--) {
            if (px >= left && px < right && py >= top && py < bottom) {
                int at = py * stride + px;
                paint(pixels, at, level, color, red, green, blue);
                if (opaque && px < right - 1 && py < bottom - 1) shade(pixels, at + stride + 1, level);
            }
            if (++px == boxLeft + w) {
                py++;
                px = boxLeft;
            }
        }
    }
}

void Vfont::paint(Array<int>& pixels, int at, int level, int color, int red, int green, int blue) {
    int p = pixels[at];
    if (level == 15) {
        pixels[at] = color;
    } else if (level == 7 || level == 8) {
        pixels[at] = ((p >> 1) & 0x7F7F7F) + ((color >> 1) & 0x7F7F7F);
    } else {
        pixels[at] = (mix((p >> 16) & 255, red, level) << 16) + (mix((p >> 8) & 255, green, level) << 8) +
                     mix(p & 255, blue, level);
    }
}

// The drop shadow: about three quarters of the brightness under a faint pixel,
// half under a strong one.
void Vfont::shade(Array<int>& pixels, int at, int level) {
    int q = pixels[at];
    pixels[at] = level <= 7 ? (q & 0xFFFFFF) - ((q >> 2) & 0x3F3F3F) : (q >> 1) & 0x7F7F7F;
}
