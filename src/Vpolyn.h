// A filled vector shape held as a table of horizontal crossings, one sorted
// list per pixel row of the polygon's box. Drawn with anti-aliased edges at
// any scale and queried for the colour index under a point.
//
// Coordinates are polygon pixels in 17.15 fixed point, (0, 0) the top-left
// corner. A crossing word packs x (bits 0..12, sixteenths of a pixel at the
// row's upper edge), the colour index that begins there (bits 13..18) and the
// signed sideways run to the row's lower edge (bits 19..31, sixteenths).
#pragma once

#include "Vsprite.h"

class Vpolyn : public Vsprite {
public:
    ~Vpolyn() override;

    void draw(Array<int> frame, int stride, int rows, int left, int top, int right, int bottom) override;
    void setWidthHeight(int w, int h) override;
    // Adds a colour value, or finds it; returns its colour index.
    virtual int addColor(int rgb);
    // Inserts one crossing; x and xNext in sixteenths at the row's upper and lower edge.
    virtual void addEdge(int x, int row, int xNext, int otherColor, int color, bool first);
    // Closes the table after the last line; returns the number of crossings.
    virtual int finish();
    virtual int getRgb(int x, int y);
    virtual void init(int width, int height, int capacity, int ncolors);
    // One straight boundary, 17.15 polygon coordinates; color0 lies right of
    // it where it runs downwards, color1 where it runs upwards.
    virtual void line(int x0, int y0, int x1, int y1, int color0, int color1);
    using Vsprite::setColor;
    virtual void setColor(int index, int rgb);
    virtual void setNcolors(int n);
    virtual void setTexture(int index, ref<Vilib> lib, int picture);

    // Colour index at polygon point (x, y), 17.15; 0 off the table's rows.
    int getXy2(int x, int y);

    // Most colour indices a crossing word can carry.
    static constexpr int MAX_COLORS = 64;

    int m_cacheColor = 0;
    int m_cacheLeft = 0;
    int m_cacheRight = 0;
    int m_cacheRow = 0;
    Array<int> m_colors;
    int m_ncolors = 0;
    Array<int> m_crossings;
    int m_capacity = 0;
    int m_gapRow = 0;
    int m_gapSize = 0;
    int m_heightFx = 0;
    int m_angle = 0;
    ref<Vilib> m_texLib;
    Array<int> m_textures;
    int m_widthFx = 0;
    Array<int> m_rowStart;
    Array<int> m_rowCursor;

protected:
    // Colour index at (x, y) from the one-interval cache or the table; 0 off the box.
    int colorIndexAt(int x, int y);
    // Number of rows of the crossing table.
    int tableRows() const { return m_rowStart.length > 0 ? m_rowStart.length - 1 : 0; }

    static int crossingX(int word) { return word & 8191; }
    static int crossingColor(int word) { return (word >> 13) & 63; }
    static int crossingRun(int word) { return word >> 19; }

private:
    // Whether crossings can still be added: the gap is in the table. After
    // finish the table is closed until the next init; crossings are ignored.
    bool isOpen() const { return m_rowStart.length > 0 && m_rowStart[tableRows()] == m_capacity; }
    int nearestColor(int rgb) const;
    int rowEnd(int row) const;
    int insertPosition(int start, int end, int x, int run, bool first) const;
    void moveGapToRow(int row, int& p, int& end);
    bool isBeyond(int word, int q, int x, int y) const;
    void drawRow(Array<int> frame, int rowBase, int r, int left, int right, int64_t px0, int inv);
};
