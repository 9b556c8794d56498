// Reads the shapes of an uncompressed SWF file into a polygon: solid fills
// become colour indices, straight edges lines, curved edges are flattened.
// The file's frame is scaled to the polygon's width, centred in its box and
// optionally turned (angle: 32768 units to the full turn).
//
// Damaged files end as partial or empty shapes: reading stops at the end of
// the file, fill-style indices beyond the table mean no fill, and the polygon
// never records crossings outside its box. A file of more crossings than a
// table takes leaves the shape empty, with one line on standard error
// ("golf: NAME: too many crossings (N, at most M)").
#pragma once

#include "Vpolyn.h"

class Vswf : public V {
public:
    Vswf();
    ~Vswf() override;

    virtual int distanceSquaredToLine(int px, int py, int ax, int ay, int bx, int by);
    virtual int getByte();
    virtual int getBits(int n);
    virtual int getColor(int version);
    virtual int getDWord();
    virtual void getMatrix();
    virtual void getRect();
    virtual int getSBits(int n);
    virtual int getWord();
    virtual int getTag();
    virtual void initBits();
    virtual void lineTo(int dx, int dy);
    virtual void make(ref<Vpolyn> poly, ref<String> name, int width, int height, int capacity, int ncolors,
                      int angle);
    virtual int open(ref<String> name, int angle);
    virtual void parseDefineShape(int version);
    virtual int parseShapeRecord(int version);
    virtual void parseShapeStyle(int version);
    virtual void parseTags(bool skipHeader, int spare);
    virtual void quad(int x0, int y0, int x1, int y1, int x2, int y2);
    virtual int read();
    virtual void getXy(int n);
    virtual void transformXy(int dx, int dy);

    int m_bitBuf = 0;
    int m_bitCount = 0;
    Array<int> m_fills;
    ref<Vpolyn> m_poly;
    int m_pos = 0;
    int m_fill0 = 0;
    int m_fill1 = 0;
    ref<InputStream> m_in;
    int m_fillBits = 0;
    int m_lineBits = 0;
    int m_tagEnd = 0;
    int m_curX = 0;
    int m_curY = 0;
    int m_rect[4] = {0, 0, 0, 0};
    int m_tx = 0;
    int m_ty = 0;
    int m_a = 0;
    int m_b = 0;
    int m_c = 0;
    int m_d = 0;
    int m_penX = 0;
    int m_penY = 0;
    int m_originX = 0;
    int m_originY = 0;
    Array<signed char> m_buf;
    int m_bufPos = 0;
    int m_bufLen = 0;

private:
    bool atEnd() const { return m_bufLen < 0; }
    int getCount();
    void skipTag();
    void skipFillStyle(int type, int version);
    void selectFill(int& fill);
    void moveTo(int n);
    void newStyles(int version);
    void straightEdge(int n);
    void curvedEdge(int n);
    void quadPiece(int x0, int y0, int x1, int y1, int x2, int y2, int depth);
};
