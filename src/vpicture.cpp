#include "Vpicture.h"

#include <algorithm>

Array<int> Vpicture::m_pal;

namespace {

const int RING_SIZE = 106;
// Pictures larger than this on either side are treated as damaged.
const int MAX_PICTURE_SIDE = 2048;

// Per-channel fractions of a colour 0xRRGGBB, by shift and mask.
inline uint32_t half(uint32_t c) { return (c >> 1) & 0x7F7F7F; }
inline uint32_t quarter(uint32_t c) { return (c >> 2) & 0x3F3F3F; }
inline uint32_t eighth(uint32_t c) { return (c >> 3) & 0x1F1F1F; }

// 0RRRRRGGGGGBBBBB to 0xRRGGBB; the low three bits of each channel stay zero.
inline int expand15(int v) { return ((v >> 10) & 31) << 19 | ((v >> 5) & 31) << 11 | (v & 31) << 3; }

inline int word(uint32_t w) { return static_cast<int>(w); }

// Source colour s over frame colour d at opacity level 1..7, in eighths.
inline uint32_t blendEighths(int level, uint32_t s, uint32_t d) {
    switch (level) {
    case 1: return (d & 0xFFFFFF) - eighth(d) + eighth(s);
    case 2: return quarter(s) + half(d) + quarter(d);
    case 3: return quarter(s) + eighth(s) + half(d) + eighth(d);
    case 4: return half(s) + half(d);
    case 5: return half(s) + eighth(s) + quarter(d) + eighth(d);
    case 6: return half(s) + quarter(s) + quarter(d);
    default: return s & 0xFFFFFF;
    }
}

// The straight run-length draw blends in three grades only.
inline uint32_t blendQuarters(int level, uint32_t s, uint32_t d) {
    if (level >= 7) return s & 0xFFFFFF;
    if (level <= 2) return quarter(s) + half(d) + quarter(d);
    if (level <= 4) return half(s) + half(d);
    return half(s) + quarter(s) + quarter(d);
}

// The colour ring, created on first use and cleared for every decode.
int* clearedRing() {
    if (Vpicture::m_pal.length != RING_SIZE) Vpicture::m_pal = Array<int>(RING_SIZE);
    std::fill(Vpicture::m_pal.a, Vpicture::m_pal.a + RING_SIZE, 0);
    return Vpicture::m_pal.a;
}

// Reads a run-length stream, handing each drawn pixel (colour, level) and
// each skip to the sink, until the stream or the sink's room ends.
template <class Sink>
void decodeRle(const Array<signed char>& data, Sink& sink) {
    int* ring = clearedRing();
    const unsigned char* b = reinterpret_cast<const unsigned char*>(data.a);
    int n = data.length;
    int write = 0;
    int level = 7;
    for (int i = 0; i < n && !sink.full();) {
        int code = b[i++];
        if (code < 128) {
            if (i == n) return;
            int colour = expand15(code << 8 | b[i++]);
            sink.pixel(colour, level);
            level = 7;
            ring[write] = colour;
            write = write == RING_SIZE - 1 ? 0 : write + 1;
        } else if (code < 134) {
            level = code - 127;
        } else if (code == 134) {
            if (i == n) return;
            int arg = b[i++];
            sink.skip((arg >> 3) + 16);
            // 7 leaves the level alone; 0 is no level at all and is read alike.
            if ((arg & 7) != 7 && (arg & 7) != 0) level = arg & 7;
        } else if (code < 150) {
            sink.skip(code - 134);
        } else {
            sink.pixel(ring[code - 150], level);
            level = 7;
        }
    }
}

// Decodes into the picture's pixel words, level in bits 31..29.
struct PixelSink {
    int* out;
    int pos;
    int end;
    bool full() const { return pos >= end; }
    void pixel(int colour, int level) {
        out[pos++] = level == 7 ? word(0xFF000000u | colour) : word(static_cast<uint32_t>(level) << 29 | colour);
    }
    void skip(int n) { pos += n; }
};

// Draws 1:1 into the frame buffer, moving on by the stride at row ends.
// Writes that would fall outside the frame are dropped.
struct FrameSink {
    int* frame;
    int frameLength;
    int pos;
    int stride;
    int width;
    int rowLeft;
    int pixelsLeft;
    bool full() const { return pixelsLeft <= 0; }
    void pixel(int colour, int level) {
        if (static_cast<unsigned>(pos) < static_cast<unsigned>(frameLength)) {
            frame[pos] = word(blendQuarters(level, colour, frame[pos]));
        }
        skip(1);
    }
    void skip(int n) {
        pos += n;
        rowLeft -= n;
        pixelsLeft -= n;
        while (rowLeft < 1) {
            rowLeft += width;
            pos += stride - width;
        }
    }
};

// The rectangle limited to the frame buffer; false when nothing is left.
bool clipToFrame(const Array<int>& frame, int stride, int& left, int& top, int& right, int& bottom) {
    if (stride <= 0) return false;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, stride);
    bottom = std::min(bottom, frame.length / stride);
    return left < right && top < bottom;
}

// Source advance per screen pixel in 17.15.
inline int64_t sourceStep(int scale) { return scale == 32768 ? 32768 : (int64_t{1} << 30) / scale; }

// V::fmul in 64 bits, so that far-off rectangles cannot overflow.
inline int64_t toSource(int64_t screen, int64_t step) { return (screen * step) >> 15; }

inline int levelOf(int p) { return static_cast<int>(static_cast<uint32_t>(p) >> 29); }

inline int applyAlpha(int level, int alpha) {
    return alpha == 32768 ? level : static_cast<int>((int64_t{level} * alpha) >> 15);
}

// Screen pixels passed over by a transparent-run marker, besides its own.
inline int64_t runSkip(int scale, int marker) { return (int64_t{scale} * marker) >> 15; }

// Walks one screen row across a source row, from screen x = left with source
// position sx (17.15): calls visit(x, pixel) for each visible pixel shown and
// passes a transparent run in one move. Source columns outside the picture
// show nothing.
template <class Visit>
inline void walkRow(const int* src, int width, int left, int right, int64_t sx, int64_t step, int scale, Visit visit) {
    for (int x = left; x < right; x++) {
        int64_t col = sx >> 15;
        sx += step;
        if (col < 0) continue;
        if (col >= width) return;
        int p = src[col];
        if (levelOf(p) == 0) {
            int64_t k = runSkip(scale, p);
            if (k >= right - x) return;
            x += static_cast<int>(k);
            sx += k * step;
            continue;
        }
        visit(x, p);
    }
}

}  // namespace

Vpicture::~Vpicture() {}

bool Vpicture::hasSaneSize() const { return m_width > 0 && m_height > 0 && m_width <= MAX_PICTURE_SIDE && m_height <= MAX_PICTURE_SIDE; }

bool Vpicture::isDecoded() const { return hasSaneSize() && m_pixels.length >= m_width * m_height; }

void Vpicture::drawRle(Array<int> frame, int offset, int stride) {
    if (!hasSaneSize()) return;
    FrameSink sink{frame.a, frame.length, offset, stride, m_width, m_width, m_width * m_height};
    decodeRle(m_data, sink);
}

void Vpicture::drawRle(Array<int> pixels) {
    int end = hasSaneSize() ? std::min(pixels.length, m_width * m_height) : 0;
    PixelSink sink{pixels.a, 0, end};
    decodeRle(m_data, sink);
}

int Vpicture::draw(Array<int> frame, int stride, int, int left, int top, int right, int bottom, int originX,
                   int originY, int scale, int depth, int alpha) {
    // A negative scale would walk the picture backwards: drawn as nothing too.
    if (scale <= 0) return 1;
    if (!isDecoded() || !clipToFrame(frame, stride, left, top, right, bottom)) return 0;
    int64_t step = sourceStep(scale);
    int64_t sx0 = toSource(int64_t{left} * 32768 - originX, step);
    int64_t sy = toSource(int64_t{top} * 32768 - originY, step);
    uint32_t depthByte = static_cast<uint32_t>(depth) << 24;
    int hidden = 0;
    for (int y = top; y < bottom; y++, sy += step) {
        int64_t srcRow = sy >> 15;
        if (srcRow < 0 || srcRow >= m_height) continue;
        int* dst = frame.a + y * stride;
        walkRow(m_pixels.a + srcRow * m_width, m_width, left, right, sx0, step, scale, [&](int x, int p) {
            uint32_t d = static_cast<uint32_t>(dst[x]);
            if (depth > static_cast<int>(d >> 24)) {
                hidden++;
                return;
            }
            int level = applyAlpha(levelOf(p), alpha);
            if (level > 0 && level <= 7) dst[x] = word(depthByte | blendEighths(level, static_cast<uint32_t>(p), d));
        });
    }
    return hidden;
}

void Vpicture::drawShadow(Array<int> frame, int stride, int, int left, int top, int right, int bottom, int originX,
                          int originY, int scale, int depth, int alpha) {
    if (scale <= 0 || !isDecoded() || !clipToFrame(frame, stride, left, top, right, bottom)) return;
    // Shear base: the source column at the row's left edge moves one pixel per row.
    int64_t u = int64_t{left} - (top - (originY >> 15));
    int64_t step = sourceStep(scale);
    int64_t sy = toSource(int64_t{top} * 32768 - originY, 2 * step);
    uint32_t depthByte = static_cast<uint32_t>(depth) << 24;
    for (int y = top; y < bottom; y++, sy += 2 * step, u--) {
        int64_t srcRow = sy >> 15;
        if (srcRow < 0 || srcRow >= m_height) continue;
        int* dst = frame.a + y * stride;
        int64_t sx = toSource(u * 32768 - originX, step);
        walkRow(m_pixels.a + srcRow * m_width, m_width, left, right, sx, step, scale, [&](int x, int p) {
            uint32_t d = static_cast<uint32_t>(dst[x]);
            int behind = static_cast<int>(d >> 24) - depth;
            if (behind < 0 || behind > 3) return;
            int level = applyAlpha(levelOf(p), alpha);
            uint32_t m = level <= 2 ? half(d) + quarter(d) : level <= 4 ? half(d) : quarter(d);
            dst[x] = word(depthByte | m);
        });
    }
}
