// A filled vector shape held as a table of horizontal crossings, one sorted
// list per pixel row of the polygon's box. Drawn with anti-aliased edges at
// any scale and queried for the colour index under a point.
//
// Coordinates are polygon pixels in 17.15 fixed point, (0, 0) the top-left
// corner. A crossing word packs x (bits 0..12, sixteenths of a pixel at the
// row's upper edge), the colour index that begins there (bits 13..18) and the
// signed sideways run to the row's lower edge (bits 19..31, sixteenths).
//
// While a shape is read its crossings are only noted as they come; finish()
// sorts them into the table once, in the order that placing each crossing in
// its row as it came would give.
#pragma once

#include <cstdint>
#include <vector>

#include "Vsprite.h"

class Vpolyn : public Vsprite {
public:
    ~Vpolyn() override;

    void draw(Array<int> frame, int stride, int rows, int left, int top, int right, int bottom) override;
    void setWidthHeight(int w, int h) override;
    // Adds a colour value, or finds it; returns its colour index.
    virtual int addColor(int rgb);
    // Notes one crossing; x and xNext in sixteenths at the row's upper and lower edge.
    virtual void addEdge(int x, int row, int xNext, int otherColor, int color, bool first);
    // Closes the table after the last line; returns the number of crossings.
    // A shape of more than maxCrossings() leaves the table empty (isOverfull).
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
    // Most crossings a table takes for each of its rows: a hole map of 512
    // rows takes 262144, nine times those of the largest course map (28345;
    // its widest row holds 82), so that a hostile file cannot fill the
    // memory or stall the loading.
    static constexpr int MAX_CROSSINGS_PER_ROW = 512;

    int maxCrossings() const { return MAX_CROSSINGS_PER_ROW * tableRows(); }
    // Crossings the shape gave since init, those beyond maxCrossings() included.
    int64_t crossingsOffered() const { return m_offered; }
    bool isOverfull() const { return m_offered > maxCrossings(); }

    int m_cacheColor = 0;
    int m_cacheLeft = 0;
    int m_cacheRight = 0;
    int m_cacheRow = 0;
    Array<int> m_colors;
    int m_ncolors = 0;
    Array<int> m_crossings;
    // Words the table holds before it must grow.
    int m_capacity = 0;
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
    int nearestColor(int rgb) const;
    void fillTable();
    void placeAtVertex(uint64_t* begin, uint64_t* end) const;
    bool isBeyond(int word, int q, int x, int y) const;
    void drawRow(Array<int> frame, int rowBase, int r, int left, int right, int64_t px0, int inv);

    // Crossings can be added from init to finish.
    bool m_open = false;
    int64_t m_offered = 0;
    // The crossings noted so far, in the order they came: the word in bits
    // 0..31, whether a boundary starts in the row in bit 32, the row from bit 33.
    std::vector<uint64_t> m_arrivals;
};
