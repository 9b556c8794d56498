// A small writer of uncompressed SWF files for the game's vector art: hole
// maps and the wind arrow.
//
//   swf::Shape shape;                       // one DefineShape3 tag
//   int grass = shape.addFill(0xFF00A000);  // 0xAARRGGBB; returns fill style 1, 2, ...
//   shape.moveTo(0, 0);                     // twips, from the frame's top-left corner
//   shape.setFills(0, grass);               // fill0, fill1 of the next edges (0: no fill)
//   shape.lineTo(1000, 0);                  // straight edge
//   shape.curveTo(1500, 500, 1000, 1000);   // quadratic edge: control point, anchor
//   swf::Writer file(16384);                // square frame of 16384 twips
//   file.add(shape);
//   file.save("out.swf");                   // or file.bytes()
//
// Fill sides: with y growing downwards, fill0 lies left of the drawing
// direction as the pen walks and fill1 right of it; an edge going down the
// frame has fill0 on its screen-right side. A shape drawn clockwise on
// screen therefore has its inside in fill1. Every shape must close up and
// carry the fills of both sides on each edge; shapes of one file must not
// overlap (the game does not stack them): draw a map as one planar partition,
// most easily with swf::PlanarMap (PlanarMap.h).
//
// The file (version 6, uncompressed) holds the frame, a white background, the
// shapes in order, each placed once, one frame and the end tag. Bit fields
// use the smallest widths; an edge whose deltas do not fit the 17 bits of an
// edge record is split (a straight one into equal pieces, a curve in halves).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace swf {

// Packs SWF bit fields (most significant bit first) and little-endian numbers.
class BitWriter {
public:
    void bits(uint32_t value, int n);
    void sbits(int32_t value, int n);
    void align();
    void u8(int v);
    void u16(int v);
    void u32(uint32_t v);
    void rect(int xmin, int xmax, int ymin, int ymax);
    void append(const std::vector<uint8_t>& more);

    std::vector<uint8_t> out;

private:
    uint32_t m_acc = 0;
    int m_count = 0;
};

// Bits a signed field needs for v (two's complement, at least 1).
int signedBits(int64_t v);
// Bits an unsigned field needs for v (0 for v = 0).
int unsignedBits(uint32_t v);

class Shape {
public:
    // Adds a solid fill style; returns its index (1, 2, ...).
    int addFill(uint32_t argb);
    void moveTo(int x, int y);
    void setFills(int fill0, int fill1);
    void lineTo(int x, int y);
    void curveTo(int cx, int cy, int x, int y);

    int fillCount() const { return static_cast<int>(m_fills.size()); }
    uint32_t fill(int index) const { return m_fills[index - 1]; }

    // The straight edges drawn so far, in twips, with the fills of their sides.
    struct Line {
        int x0, y0, x1, y1, fill0, fill1;
    };
    std::vector<Line> lines() const;
    // The DefineShape3 tag body for the given shape id.
    std::vector<uint8_t> body(int id) const;

private:
    enum Kind { MOVE, FILLS, LINE, CURVE };
    struct Op {
        Kind kind;
        int a, b, c, d;
    };
    void extend(int x, int y);
    void writeRecords(BitWriter& w) const;
    void writeStyleChange(BitWriter& w, int fillBits, bool move, int x, int y, bool fills, int f0, int f1) const;

    std::vector<uint32_t> m_fills;
    std::vector<Op> m_ops;
    int m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0;
    bool m_hasBounds = false;
};

class Writer {
public:
    explicit Writer(int frameTwips) : m_frame(frameTwips) {}
    void add(const Shape& shape) { m_shapes.push_back(shape); }
    // Writes every tag header in the long form (any length), as some tools do.
    void setLongHeaders(bool on) { m_longHeaders = on; }
    std::vector<uint8_t> bytes() const;
    // Writes the file; false if it could not be written completely.
    bool save(const std::string& path) const;

    static constexpr int TAG_END = 0;
    static constexpr int TAG_SHOW_FRAME = 1;
    static constexpr int TAG_SET_BACKGROUND = 9;
    static constexpr int TAG_PLACE_OBJECT2 = 26;
    static constexpr int TAG_DEFINE_SHAPE3 = 32;

    // Appends one tag: header (short or long form) and body.
    static void tag(BitWriter& w, int code, const std::vector<uint8_t>& body, bool longHeader);

private:
    int m_frame;
    bool m_longHeaders = false;
    std::vector<Shape> m_shapes;
};

// Writes bytes to a file; false if it could not be written completely.
bool saveFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace swf
