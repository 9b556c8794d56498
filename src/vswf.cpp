/*
 * Reads a tagged, bit-packed shape file and turns its outlines into polygon edges. make prepares
 * the polygon and calls open, which reads the header, fixes the transform and hands over to
 * parseTags; shapes then go record by record through parseShapeRecord to lineTo or quad, which
 * feed m_poly->line. The pen (m_penX, m_penY) stays in file units, and transformXy derives the
 * polygon point m_curX, m_curY from it. Reading is strictly sequential, so even fields that are
 * not used have to be consumed in order.
 */
#include "Vswf.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int NO_DISTANCE = 0x7FFFFFFF;
// Curve pieces nested deeper than this are drawn as their chord; real curves
// end far sooner, since every level halves the rows a piece spans.
constexpr int MAX_CURVE_DEPTH = 40;
// Bytes of one shape file: the largest course map holds under 100 KB.
constexpr int64_t MAX_FILE_BYTES = int64_t{1} << 20;

enum TagCode { TAG_END = 0, TAG_DEFINE_SHAPE = 2, TAG_DEFINE_SHAPE2 = 22, TAG_DEFINE_SHAPE3 = 32 };

int wrap(uint32_t v) { return static_cast<int>(v); }

// The lower bound is -INT_MAX, not INT_MIN, so that open can negate the result without overflow.
int clampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -INT_MAX, INT_MAX)); }

int half(int a, int b) { return static_cast<int>((int64_t(a) + b) >> 1); }

}  // namespace

Vswf::Vswf() : m_fills(16), m_buf(128) {}

Vswf::~Vswf() {
    m_fills = Array<int>();
    m_poly = nullptr;
    m_in = nullptr;
    m_buf = Array<signed char>();
}

void Vswf::make(ref<Vpolyn> poly, ref<String> name, int width, int height, int capacity, int ncolors, int angle) {
    m_poly = poly;
    poly->init(width, height, capacity, ncolors);
    if (open(name, angle) == 0) {
        // Closing the empty table keeps queries and drawing cheap.
        poly->finish();
        fprintf(stderr, "golf: the map %s could not be read\n", name->c_str());
    }
}

int Vswf::open(ref<String> name, int angle) {
    m_pos = 0;
    m_bufPos = m_bufLen = 0;
    initBits();
    ref<StringBuffer> path = new StringBuffer();
    path->append('/');
    path->append(name);
    m_in = Class_::getResourceAsStream(path->toString(), MAX_FILE_BYTES);
    if (!m_in) return 0;

    for (int i = 0; i < 4; i++) read();
    getDWord();
    getRect();
    int w = clampToInt(int64_t(m_rect[1]) - m_rect[0]);
    int h = clampToInt(int64_t(m_rect[3]) - m_rect[2]);
    // Starting the pen at minus half the frame puts the frame's middle at 0, which m_tx and m_ty
    // then move to the polygon's middle.
    m_originX = m_penX = (-w) >> 1;
    m_originY = m_penY = (-h) >> 1;

    int W = m_poly->getWidth() * 32768, H = m_poly->getHeight() * 32768;
    m_tx = W >> 1;
    m_ty = H >> 1;
    // 17.15 polygon units per twip; a frame without width draws nothing.
    int s = w > 0 ? W / w : 0;
    if (angle == 0) {
        m_a = m_c = s;
        m_b = m_d = 0;
    } else {
        int sn = fsin(angle), cs = fcos(angle);
        m_a = m_c = fmul(s, cs);
        m_b = fmul(s, -sn);
        m_d = fmul(s, sn);
    }
    // Brings m_curX and m_curY in line with the new transform. For a polygon 600 wide, a frame of
    // 12000 and angle 0, s is 19660800 / 12000 = 1638; the left edge at pen -6000 lands at -6000 *
    // 1638 + 9830400 = 2400, inside the first pixel.
    transformXy(0, 0);

    getWord();
    getWord();
    parseTags(false, 0);
    m_poly->finish();
    if (m_poly->isOverfull()) {
        fprintf(stderr, "golf: %s: too many crossings (%lld, at most %d)\n", name->c_str(),
                static_cast<long long>(m_poly->crossingsOffered()), m_poly->maxCrossings());
    }
    m_in->close();
    m_in = nullptr;
    return 1;
}

int Vswf::read() {
    if (m_pos < INT_MAX) m_pos++;
    // A length of -1 marks the end for good: later calls return -1 without touching the stream.
    // m_pos has still advanced, so counting towards m_tagEnd goes on.
    if (m_bufLen < 0) return -1;
    if (m_bufPos == m_bufLen) {
        int n = m_in ? m_in->read(m_buf, 0, m_buf.length) : -1;
        if (n <= 0) {
            m_bufLen = -1;
            return -1;
        }
        m_bufLen = n;
        m_bufPos = 0;
    }
    return m_buf[m_bufPos++] & 255;
}

void Vswf::initBits() {
    m_bitBuf = 0;
    m_bitCount = 0;
}

int Vswf::getByte() {
    initBits();
    return read();
}

int Vswf::getWord() {
    initBits();
    int lo = read();
    int hi = read();
    // read gives -1 at the end of the file, and a -1 in either half makes the word negative, which
    // getTag takes as the end.
    return lo | (hi * 256);
}

int Vswf::getDWord() {
    uint32_t lo = static_cast<uint32_t>(getWord()) & 0xFFFF;
    uint32_t b2 = static_cast<uint32_t>(read()) & 255;
    uint32_t b3 = static_cast<uint32_t>(read()) & 255;
    return wrap(lo | (b2 << 16) | (b3 << 24));
}

// Takes bits from the top of each byte downwards; m_bitBuf holds just the m_bitCount unread ones.
// From a fresh byte 0xA6 (10100110) getBits(5) returns 10100 = 20 and leaves 110 with a count of
// 3.
int Vswf::getBits(int n) {
    uint32_t result = 0;
    while (n > m_bitCount) {
        result = (result << m_bitCount) | static_cast<uint32_t>(m_bitBuf);
        n -= m_bitCount;
        // Past the end of the file every byte reads as all ones.
        m_bitBuf = read() & 255;
        m_bitCount = 8;
    }
    m_bitCount -= n;
    result = (result << n) | static_cast<uint32_t>(m_bitBuf >> m_bitCount);
    m_bitBuf &= (1 << m_bitCount) - 1;
    return wrap(result);
}

int Vswf::getSBits(int n) {
    uint32_t v = static_cast<uint32_t>(getBits(n));
    // Copies the field's top bit upwards: the 5 bits 10100, read as 20, become 20 - 32 = -12. A
    // width of 32 needs no extension, and shifting by it would be undefined.
    if (n > 0 && n < 32 && (v >> (n - 1)) & 1) v |= ~((1u << n) - 1);
    return wrap(v);
}

int Vswf::getColor(int version) {
    uint32_t r = getByte() & 255, g = getByte() & 255, b = getByte() & 255;
    uint32_t rgb = (r << 16) | (g << 8) | b;
    if (version == 3) rgb |= static_cast<uint32_t>(getByte() & 255) << 24;
    return wrap(rgb);
}

void Vswf::getRect() {
    initBits();
    int n = getBits(5);
    for (int& v : m_rect) v = getSBits(n);
}

void Vswf::getMatrix() {
    initBits();
    for (int part = 0; part < 2; part++) {
        if (getBits(1)) {
            int n = getBits(5);
            getSBits(n);
            getSBits(n);
        }
    }
    int n = getBits(5);
    getSBits(n);
    getSBits(n);
}

int Vswf::getTag() {
    int v = getWord();
    if (v < 0) return -1;
    // The low 6 bits hold the length and the rest the code; 63 means that a 32-bit length follows.
    // The word 0x00BF is code 2 with such a long length.
    int64_t length = v & 63;
    if (length == 63) length = static_cast<uint32_t>(getDWord());
    m_tagEnd = static_cast<int>(std::min<int64_t>(m_pos + length, INT_MAX));
    return v >> 6;
}

void Vswf::skipTag() {
    while (m_pos < m_tagEnd && !atEnd()) read();
}

void Vswf::parseTags(bool skipHeader, int) {
    if (skipHeader) {
        getWord();
        getWord();
    }
    while (true) {
        int code = getTag();
        if (code <= TAG_END) return;
        switch (code) {
            case TAG_DEFINE_SHAPE: parseDefineShape(0); break;
            case TAG_DEFINE_SHAPE2: parseDefineShape(2); break;
            case TAG_DEFINE_SHAPE3: parseDefineShape(3); break;
            // Tags without a case are passed over by their length. parseDefineShape has to stop at
            // its tag's last byte by itself, since nothing moves on to m_tagEnd after it.
            default: skipTag(); break;
        }
    }
}

void Vswf::parseDefineShape(int version) {
    m_fill0 = m_fill1 = 0;
    m_penX = m_originX;
    m_penY = m_originY;
    transformXy(0, 0);
    getWord();
    getRect();
    parseShapeStyle(version);
    m_fillBits = getBits(4);
    m_lineBits = getBits(4);
    while (parseShapeRecord(version) == 0) {
    }
}

// A style count: UI8, or UI16 after the escape 255.
int Vswf::getCount() {
    int count = getByte();
    return count == 255 ? getWord() : count;
}

void Vswf::skipFillStyle(int type, int version) {
    if (type & 0x10) {
        getMatrix();
        int stops = getByte();
        for (int k = 0; k < stops && !atEnd(); k++) {
            getByte();
            getColor(version);
        }
    } else {
        getWord();
        getMatrix();
    }
}

void Vswf::parseShapeStyle(int version) {
    int count = getCount();
    // Styles are numbered from 1, so the table needs count + 1 entries; 16 styles already outgrow
    // a table of 16.
    if (count >= m_fills.length) m_fills = Array<int>(count + 1);
    for (int i = 1; i <= count && !atEnd(); i++) {
        int type = getByte();
        if (type & 0x50) {
            skipFillStyle(type, version);
        } else {
            m_fills[i] = m_poly->addColor(getColor(version));
        }
    }
    int lines = getCount();
    for (int i = 0; i < lines && !atEnd(); i++) {
        getWord();
        getColor(version);
    }
}

// Fill styles beyond the table, or naming colours the polygon lacks, mean no fill.
void Vswf::selectFill(int& fill) {
    int i = getBits(m_fillBits);
    int index = i >= 0 && i < m_fills.length ? m_fills[i] : 0;
    fill = index < m_poly->m_ncolors ? index : 0;
}

void Vswf::moveTo(int n) {
    // A move is measured from the shape's origin, not from the last point, so the pen goes back
    // there first.
    m_penX = m_originX;
    m_penY = m_originY;
    getXy(n);
}

void Vswf::newStyles(int version) {
    parseShapeStyle(version);
    m_fillBits = getBits(4);
    m_lineBits = getBits(4);
}

void Vswf::straightEdge(int n) {
    int dx = 0, dy = 0;
    if (getBits(1)) {
        dx = getSBits(n);
        dy = getSBits(n);
    } else if (getBits(1)) {
        dy = getSBits(n);
    } else {
        dx = getSBits(n);
    }
    lineTo(dx, dy);
}

void Vswf::curvedEdge(int n) {
    int x0 = m_curX, y0 = m_curY;
    getXy(n);
    int x1 = m_curX, y1 = m_curY;
    getXy(n);
    quad(x0, y0, x1, y1, m_curX, m_curY);
}

int Vswf::parseShapeRecord(int version) {
    if (atEnd()) return 1;
    if (getBits(1) == 0) {
        int flags = getBits(5);
        if (flags == 0) return 1;
        if (flags & 1) moveTo(getBits(5));
        // The fields follow one another in this order. Fill numbers are read with the old bit
        // widths and looked up in the old table, so newStyles has to come last.
        if (flags & 2) selectFill(m_fill0);
        if (flags & 4) selectFill(m_fill1);
        if (flags & 8) getBits(m_lineBits);
        if (flags & 16) newStyles(version);
        return 0;
    }
    bool straight = getBits(1) != 0;
    int n = getBits(4) + 2;
    if (straight) {
        straightEdge(n);
    } else {
        curvedEdge(n);
    }
    return 0;
}

void Vswf::getXy(int n) {
    int dx = getSBits(n);
    int dy = getSBits(n);
    transformXy(dx, dy);
}

// Pen and transform in 32-bit arithmetic that wraps: a map whose points run
// out of range still puts each one in the same place on every run.
void Vswf::transformXy(int dx, int dy) {
    uint32_t px = static_cast<uint32_t>(m_penX) + static_cast<uint32_t>(dx);
    uint32_t py = static_cast<uint32_t>(m_penY) + static_cast<uint32_t>(dy);
    m_penX = wrap(px);
    m_penY = wrap(py);
    // Computed from the whole pen position each time, so rounding in the scale does not add up
    // along an outline.
    m_curX = wrap(px * static_cast<uint32_t>(m_a) + py * static_cast<uint32_t>(m_b) + static_cast<uint32_t>(m_tx));
    m_curY = wrap(py * static_cast<uint32_t>(m_c) + px * static_cast<uint32_t>(m_d) + static_cast<uint32_t>(m_ty));
}

void Vswf::lineTo(int dx, int dy) {
    int x0 = m_curX, y0 = m_curY;
    transformXy(dx, dy);
    m_poly->line(x0, y0, m_curX, m_curY, m_fill0, m_fill1);
}

void Vswf::quad(int x0, int y0, int x1, int y1, int x2, int y2) { quadPiece(x0, y0, x1, y1, x2, y2, 0); }

void Vswf::quadPiece(int x0, int y0, int x1, int y1, int x2, int y2, int depth) {
    int r0 = y0 >> 15, r1 = y1 >> 15, r2 = y2 >> 15;
    int rows = m_poly->getHeight();
    // With the ends at most one row apart and the control point in one of their rows, the curve
    // cannot leave those rows, and the chord will do.
    bool straight = std::abs(int64_t(r0) - r2) <= 1 && (r1 == r0 || r1 == r2);
    // A piece whose control points all lie above or below the box adds no crossing.
    bool outside = (r0 < 0 && r1 < 0 && r2 < 0) || (r0 >= rows && r1 >= rows && r2 >= rows);
    if (straight || outside || depth >= MAX_CURVE_DEPTH) {
        m_poly->line(x0, y0, x2, y2, m_fill0, m_fill1);
        return;
    }
    // Splits at the halfway parameter: a and b are the midpoints of the two control legs, m is
    // midway between them and lies on the curve. In pixels, (0, 0), (40, 40), (80, 0) give a (20,
    // 20), b (60, 20) and m (40, 20); that is 20 pixels off the chord, so both halves recurse.
    // They share m and leave no gap.
    int ax = half(x0, x1), ay = half(y0, y1);
    int bx = half(x1, x2), by = half(y1, y2);
    int mx = half(ax, bx), my = half(ay, by);
    int midX = static_cast<int>((int64_t(ax) + bx) >> 16), midY = static_cast<int>((int64_t(ay) + by) >> 16);
    if (distanceSquaredToLine(midX, midY, x0 >> 15, y0 >> 15, x2 >> 15, y2 >> 15) == 0) {
        m_poly->line(x0, y0, x2, y2, m_fill0, m_fill1);
        return;
    }
    quadPiece(x0, y0, ax, ay, mx, my, depth + 1);
    quadPiece(mx, my, bx, by, x2, y2, depth + 1);
}

// Squared distance in whole pixels from P to the nearest point of segment AB;
// 0x7FFFFFFF when P does not project inside it. Products in 64 bits.
int Vswf::distanceSquaredToLine(int px, int py, int ax, int ay, int bx, int by) {
    if ((px == ax && py == ay) || (px == bx && py == by)) return 0;
    if (ax == bx && ay == by) return NO_DISTANCE;
    int64_t dx = int64_t(bx) - ax, dy = int64_t(by) - ay;
    // t tells how far along AB the foot of P lies, with 32768 standing for B. For A (0, 0), B (10,
    // 0) and P (5, 3) it is 16384, the foot is (5, 0) and the result 9. The earlier test for A
    // equal to B keeps the divisor from being 0.
    int64_t t = ((dy * (int64_t(py) - ay) + dx * (int64_t(px) - ax)) * 32768) / (dx * dx + dy * dy);
    if (t < 0 || t >= 32768) return NO_DISTANCE;
    int64_t qx = ax + ((t * dx) >> 15) - px, qy = ay + ((dy * t) >> 15) - py;
    return static_cast<int>(std::min<int64_t>(qx * qx + qy * qy, NO_DISTANCE));
}
