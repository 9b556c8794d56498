/*
 * Serialises shapes into an uncompressed SWF file held in memory. A shape records its drawing
 * calls as a list of operations and grows its bounds as it goes; only when its body is requested
 * are they replayed into bit-packed records. The writer wraps each body in a tag, follows it with
 * a tag placing it on the single frame, and puts the header in front last, because it holds the
 * total length. Bit fields and whole bytes share one buffer, so byte writes first pad to a byte
 * boundary.
 */
#include "SwfWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace swf {

namespace {

// Edge records hold deltas of at most 17 signed bits.
constexpr int MAX_DELTA = 65535;
// Version 6: DefineShape3 with RGBA colours, and no file attributes tag needed.
constexpr int SWF_VERSION = 6;

// The alpha byte moves from the front to the end: 0x80112233 is written as 11 22 33 80.
void writeColor(BitWriter& w, uint32_t argb) {
    w.u8((argb >> 16) & 255);
    w.u8((argb >> 8) & 255);
    w.u8(argb & 255);
    w.u8(argb >> 24);
}

void writeStyleCount(BitWriter& w, int count) {
    if (count < 255) {
        w.u8(count);
    } else {
        // 255 is the marker for a 16-bit count, so 255 itself also takes the long form; 300
        // becomes FF 2C 01.
        w.u8(255);
        w.u16(count);
    }
}

// Bits of an edge record's NumBits field: n = value + 2, at least 2.
int edgeBits(std::initializer_list<int> deltas) {
    int n = 2;
    for (int d : deltas) n = std::max(n, signedBits(d));
    return n;
}

// A quadratic edge from the pen; halved until its deltas fit an edge record.
void writeCurve(BitWriter& w, int& penX, int& penY, int cx, int cy, int x, int y) {
    int cdx = cx - penX, cdy = cy - penY, adx = x - cx, ady = y - cy;
    if (std::max({std::abs(cdx), std::abs(cdy), std::abs(adx), std::abs(ady)}) > MAX_DELTA) {
        // Splits the curve at its middle by averaging neighbouring points, in 64 bits so the sum
        // cannot overflow. The first call leaves the pen at (mx, my), where the second half
        // starts.
        auto mid = [](int a, int b) { return static_cast<int>((int64_t(a) + b) / 2); };
        int ax = mid(penX, cx), ay = mid(penY, cy), bx = mid(cx, x), by = mid(cy, y);
        int mx = mid(ax, bx), my = mid(ay, by);
        writeCurve(w, penX, penY, ax, ay, mx, my);
        writeCurve(w, penX, penY, bx, by, x, y);
        return;
    }
    int n = edgeBits({cdx, cdy, adx, ady});
    w.bits(1, 1);
    w.bits(0, 1);
    w.bits(n - 2, 4);
    for (int d : {cdx, cdy, adx, ady}) w.sbits(d, n);
    penX = x;
    penY = y;
}

// The width field has 4 bits, so n can be 17 at most and callers must keep each delta within
// MAX_DELTA. Level and upright lines take a shorter form that stores one delta and a flag for
// upright.
void writeLine(BitWriter& w, int dx, int dy) {
    int n = edgeBits({dx, dy});
    w.bits(1, 1);
    w.bits(1, 1);
    w.bits(n - 2, 4);
    if (dx != 0 && dy != 0) {
        w.bits(1, 1);
        w.sbits(dx, n);
        w.sbits(dy, n);
    } else {
        w.bits(0, 1);
        w.bits(dx == 0 ? 1 : 0, 1);
        w.sbits(dx == 0 ? dy : dx, n);
    }
}

}  // namespace

// Counts the sign bit too. Inverting negatives gives them their tighter range: 4 needs 4 bits, -4
// only 3, and 0 needs 1.
int signedBits(int64_t v) {
    int64_t m = v < 0 ? ~v : v;
    int n = 1;
    while (m > 0) {
        n++;
        m >>= 1;
    }
    return n;
}

int unsignedBits(uint32_t v) {
    int n = 0;
    while (v > 0) {
        n++;
        v >>= 1;
    }
    return n;
}

// The highest bit goes first; up to seven bits wait in m_acc until a byte is full, so the last
// ones reach out only after align.
void BitWriter::bits(uint32_t value, int n) {
    for (int i = n - 1; i >= 0; i--) {
        m_acc = (m_acc << 1) | ((value >> i) & 1);
        if (++m_count == 8) {
            out.push_back(static_cast<uint8_t>(m_acc));
            m_acc = 0;
            m_count = 0;
        }
    }
}

// Keeps the low n bits of the two's complement value, so n must be at least signedBits(value) or
// the number changes.
void BitWriter::sbits(int32_t value, int n) { bits(static_cast<uint32_t>(value), n); }

void BitWriter::align() {
    if (m_count > 0) bits(0, 8 - m_count);
}

void BitWriter::u8(int v) {
    align();
    out.push_back(static_cast<uint8_t>(v));
}

void BitWriter::u16(int v) {
    u8(v & 255);
    u8((v >> 8) & 255);
}

void BitWriter::u32(uint32_t v) {
    u16(static_cast<int>(v & 0xFFFF));
    u16(static_cast<int>(v >> 16));
}

void BitWriter::rect(int xmin, int xmax, int ymin, int ymax) {
    align();
    int n = 1;
    for (int v : {xmin, xmax, ymin, ymax}) n = std::max(n, signedBits(v));
    // All four values share one width: for 0, 100, 0, 50 it is 8 bits, making 5 + 32 = 37 bits,
    // padded to 5 bytes.
    bits(n, 5);
    for (int v : {xmin, xmax, ymin, ymax}) sbits(v, n);
    align();
}

void BitWriter::append(const std::vector<uint8_t>& more) {
    align();
    out.insert(out.end(), more.begin(), more.end());
}

// Fill numbers start at 1, as 0 stands for no fill. Equal colours are not merged here.
int Shape::addFill(uint32_t argb) {
    m_fills.push_back(argb);
    return static_cast<int>(m_fills.size());
}

void Shape::extend(int x, int y) {
    if (!m_hasBounds) {
        m_minX = m_maxX = x;
        m_minY = m_maxY = y;
        m_hasBounds = true;
    }
    m_minX = std::min(m_minX, x);
    m_maxX = std::max(m_maxX, x);
    m_minY = std::min(m_minY, y);
    m_maxY = std::max(m_maxY, y);
}

void Shape::moveTo(int x, int y) {
    m_ops.push_back({MOVE, x, y, 0, 0});
    extend(x, y);
}

void Shape::setFills(int fill0, int fill1) { m_ops.push_back({FILLS, fill0, fill1, 0, 0}); }

void Shape::lineTo(int x, int y) {
    m_ops.push_back({LINE, x, y, 0, 0});
    extend(x, y);
}

void Shape::curveTo(int cx, int cy, int x, int y) {
    m_ops.push_back({CURVE, cx, cy, x, y});
    // A quadratic curve stays within the triangle of its ends and control point, so the bounds
    // cover it, though perhaps with room to spare.
    extend(cx, cy);
    extend(x, y);
}

std::vector<Shape::Line> Shape::lines() const {
    std::vector<Line> out;
    int penX = 0, penY = 0, fill0 = 0, fill1 = 0;
    for (const Op& op : m_ops) {
        if (op.kind == FILLS) {
            fill0 = op.a;
            fill1 = op.b;
            continue;
        }
        // Curves are left out of the result but still move the pen, so a line after one starts in
        // the right place.
        if (op.kind == LINE) out.push_back({penX, penY, op.a, op.b, fill0, fill1});
        penX = op.kind == CURVE ? op.c : op.a;
        penY = op.kind == CURVE ? op.d : op.b;
    }
    return out;
}

std::vector<uint8_t> Shape::body(int id) const {
    BitWriter w;
    w.u16(id);
    w.rect(m_minX, m_maxX, m_minY, m_maxY);
    writeStyleCount(w, fillCount());
    for (uint32_t argb : m_fills) {
        w.u8(0x00);
        writeColor(w, argb);
    }
    writeStyleCount(w, 0);
    writeRecords(w);
    w.align();
    return w.out;
}

void Shape::writeStyleChange(BitWriter& w, int fillBits, bool move, int x, int y, bool fills, int f0,
                             int f1) const {
    w.bits(0, 1);
    // The flags are 1 for a move and 2 and 4 for the two fills. At least one of move and fills
    // must be set: six zero bits would end the shape.
    w.bits((fills ? 6 : 0) | (move ? 1 : 0), 5);
    if (move) {
        int n = std::max(signedBits(x), signedBits(y));
        w.bits(n, 5);
        // Moves store absolute shape coordinates, unlike edges, which store deltas from the pen.
        w.sbits(x, n);
        w.sbits(y, n);
    }
    if (fills) {
        w.bits(f0, fillBits);
        w.bits(f1, fillBits);
    }
}

void Shape::writeRecords(BitWriter& w) const {
    // Every later fill index uses this width, so it must hold the highest fill number: 5 fills
    // need 3 bits.
    int fillBits = unsignedBits(static_cast<uint32_t>(fillCount()));
    w.bits(fillBits, 4);
    w.bits(0, 4);
    int penX = 0, penY = 0;
    // Long edges are split so that every delta fits an edge record.
    auto straight = [&](int x, int y) {
        int x0 = penX, y0 = penY, dx = x - x0, dy = y - y0;
        int pieces = 1 + std::max(std::abs(dx), std::abs(dy)) / (MAX_DELTA + 1);
        for (int k = 1; k <= pieces && (dx != 0 || dy != 0); k++) {
            // Each stop is computed from the line's start, so rounding does not build up and the
            // last piece ends exactly on (x, y).
            int nx = x0 + static_cast<int>(int64_t(dx) * k / pieces);
            int ny = y0 + static_cast<int>(int64_t(dy) * k / pieces);
            writeLine(w, nx - penX, ny - penY);
            penX = nx;
            penY = ny;
        }
    };
    for (size_t i = 0; i < m_ops.size(); i++) {
        const Op& op = m_ops[i];
        switch (op.kind) {
            case MOVE: {
                // A move followed by new fills makes one style change record.
                bool fills = i + 1 < m_ops.size() && m_ops[i + 1].kind == FILLS;
                // Advancing i consumes the fill operation, so it is not written a second time.
                const Op& next = fills ? m_ops[++i] : op;
                writeStyleChange(w, fillBits, true, op.a, op.b, fills, next.a, next.b);
                penX = op.a;
                penY = op.b;
                break;
            }
            case FILLS: writeStyleChange(w, fillBits, false, 0, 0, true, op.a, op.b); break;
            case LINE: straight(op.a, op.b); break;
            case CURVE: writeCurve(w, penX, penY, op.a, op.b, op.c, op.d); break;
        }
    }
    // Six zero bits are the end-of-shape record.
    w.bits(0, 6);
}

void Writer::tag(BitWriter& w, int code, const std::vector<uint8_t>& body, bool longHeader) {
    int length = static_cast<int>(body.size());
    // A length field of 63 announces a 32-bit length, so bodies of exactly 63 bytes need the long
    // form too. Code 2 with 10 bytes gives 0x008A.
    if (longHeader || length >= 63) {
        w.u16((code << 6) | 63);
        w.u32(static_cast<uint32_t>(length));
    } else {
        w.u16((code << 6) | length);
    }
    w.append(body);
}

std::vector<uint8_t> Writer::bytes() const {
    BitWriter tags;
    tag(tags, TAG_SET_BACKGROUND, {255, 255, 255}, m_longHeaders);
    int id = 1;
    for (const Shape& shape : m_shapes) {
        tag(tags, TAG_DEFINE_SHAPE3, shape.body(id), m_longHeaders);
        BitWriter place;
        place.u8(0x02);  // has character
        place.u16(id);   // depth
        // The id doubles as the depth, so shapes added later are drawn over earlier ones.
        place.u16(id);   // character id
        tag(tags, TAG_PLACE_OBJECT2, place.out, m_longHeaders);
        id++;
    }
    tag(tags, TAG_SHOW_FRAME, {}, m_longHeaders);
    tag(tags, TAG_END, {}, false);

    BitWriter head;
    head.rect(0, m_frame, 0, m_frame);
    head.u16(12 << 8);  // 12 frames a second, 8.8 fixed point
    head.u16(1);
    BitWriter file;
    for (char c : {'F', 'W', 'S'}) file.u8(c);
    file.u8(SWF_VERSION);
    // The length covers the whole file, including the 8 bytes of signature, version and this field
    // itself.
    file.u32(static_cast<uint32_t>(8 + head.out.size() + tags.out.size()));
    file.append(head.out);
    file.append(tags.out);
    return file.out;
}

bool Writer::save(const std::string& path) const { return saveFile(path, bytes()); }

bool saveFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first so the file is closed even after a failed write, and its result counts
    // because buffered bytes may only fail to reach the disk then.
    return fclose(f) == 0 && ok;
}

}  // namespace swf
