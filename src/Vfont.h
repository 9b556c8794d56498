// A proportional bitmap font with 16 coverage levels per pixel, loaded from
// "f10.bin", "f13.bin" or "f16.bin" and drawn glyph by glyph with a one-pixel
// drop shadow down and to the right.
//
// Each glyph is a string of run bytes: high nibble the run length (0 means 16),
// low nibble the coverage (0 transparent, 15 solid), filling the glyph box row
// by row from its top-left corner; the box is as wide as the advance.
#pragma once

#include "V.h"

class Vfont : public V {
public:
    Vfont();
    ~Vfont() override;

    virtual int charWidth(char ch);
    // Draws one glyph with its top-left corner at (x, y) (17.15), clipped to
    // left <= px < right, top <= py < bottom; alpha 32768 is opaque.
    virtual void draw(char ch, Array<int> pixels, int stride, int rows, int left, int top, int right,
                      int bottom, int x, int y, int color, int alpha);
    virtual int getHeight() { return m_lineHeight; }
    virtual bool open(ref<String> name);
    virtual int read();
    virtual int rv();
    virtual int stringWidth(ref<String> s);
    virtual int tab(int x);

    Array<signed char> m_glyphs;
    int m_reserved = 0;
    int m_lineHeight = 0;
    int m_last = 0;
    ref<InputStream> m_in;
    int m_first = 0;
    Array<int> m_offsets;
    int m_spaceWidth = 0;
    int m_tabWidth = 0;
    Array<short> m_widths;

private:
    bool readHeader();
    bool readTables(int count);
    bool readGlyphs();
    void dropGlyphsBeyond(int available);
    int indexOf(char ch) const;
    void paint(Array<int>& pixels, int at, int level, int color, int red, int green, int blue);
    void shade(Array<int>& pixels, int at, int level);
};
