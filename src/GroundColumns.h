// One ground render of a rectangle, column by column: each column's ray
// marched upwards over the height field from the bottom row, the ground
// samples it meets painted with their texel, shade and depth, then the sky
// above. Large renders share their columns among the column threads.
#pragma once

#include "HeightField.h"

struct GroundColumns {
    int* frame = nullptr;
    int stride = 0;
    int middle = 0;  // the view's middle column, where rays look straight ahead
    int top = 0;
    int bottom = 0;
    int cx = 0, cy = 0, cz = 0, cs = 0, sn = 0, hz = 0;  // camera, its heading's cos and sin, horizon row
    short* colTop = nullptr;
    const int* sky = nullptr;
    bool ownBuffer = false;
    int waterIndex = 0;
    const signed char* pixelTextures = nullptr;  // slots per map pixel
    const int* atlas = nullptr;
    const signed char* slots = nullptr;  // by colour index
    bool vectorPaint = false;
    HeightField heights;  // cells null without a height map
    FlatGround flat;

    // The one-interval point-query cache of a thread's map, held in
    // registers while a ray marches; refreshed after each map query.
    struct Cache {
        int row, left, right, color;
        explicit Cache(const VpolyTerrain* g)
            : row(g->m_cacheRow), left(g->m_cacheLeft), right(g->m_cacheRight), color(g->m_cacheColor) {}
    };

    // A ground sample of a column: the ray point, its ground height, and
    // its distance t with, above it, how many rows it paints (views are
    // under 32768 rows: their column tops are shorts).
    struct Hit {
        int X, Z, H, tRows;
        int t() const { return tRows & 0xFFFF; }
        int rows() const { return tRows >> 16; }
    };
    static_assert(sizeof(Hit) == 16, "eight samples are read as four pairs");
    // Samples worked out at once, and the room kept after a column's last.
    static constexpr int LANES = 8;
    // A thread's room for the samples of a column (one per row and LANES
    // more): those of the march, and those of the rows nearer than its start.
    struct Samples {
        Hit* hits;
        Hit* near;
    };

    // Whether this build and the processor can work out eight ground pixels
    // at once.
    static bool eightLanes();

    // Columns left .. right - 1 of the rectangle over the ground of map g
    // (null: sky only), shared by threads where they are many.
    void render(VpolyTerrain* g, int left, int right, int threads) const;

    // slotAt out of line, for the eight-lane path's samples on pixels of
    // more than one texture.
    int slotOfMixedPixel(VpolyTerrain* g, Cache& cache, int X, int Z) const;

private:
    // The texture slot at ray point (X, Z): the water's off the map, the
    // pixel's where one texture covers it, else that of the map's point
    // query, answered by its one-interval cache where it can.
    inline int slotAt(VpolyTerrain* g, Cache& cache, int X, int Z) const;
    template <class Ground>
    int groundPixel(const Ground& ground, VpolyTerrain* g, Cache& cache, int X, int Z, int H, int t) const;
    // A step of a ray, a sixteenth of a map pixel, from (X - dX, Z - dZ)
    // with ground height startH to (X, Z) with ground height H.
    struct Step {
        int X, Z, H, dX, dZ;
        int startH = 0;
    };
    static Hit crossing(const Step& s, int above, int under, int t);
    static bool sameTexel(int X0, int Z0, int X1, int Z1);
    static void addRow(Hit* hits, int& n, int from, const Hit& h);
    void rayStep(int x, int& dX, int& dZ) const;
    template <class Ground>
    int march(const Ground& ground, int x, int& painted, Hit* hits) const;
    template <class Ground>
    int nearRows(const Ground& ground, int x, const Hit& first, Hit* near) const;
    template <class Ground>
    void paint(const Ground& ground, VpolyTerrain* g, const Hit* hits, int n, int p) const;
    void paintEightAtOnce(VpolyTerrain* g, const Hit* hits, int n, int p) const;
    void paintRows(int pixel, int rows, int& p) const;
    template <class Ground>
    int ground(const Ground& field, VpolyTerrain* g, int x, int p, Samples samples) const;
    void column(VpolyTerrain* g, int x, Samples samples) const;
    void columns(VpolyTerrain* g, int left, int right) const;
};
