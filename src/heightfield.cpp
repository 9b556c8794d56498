#include "HeightField.h"

namespace {

unsigned char highestCorner(const unsigned char* c) {
    constexpr int N = VpolyTerrain::CELLS;
    return std::max(std::max(c[0], c[1]), std::max(c[N], c[N + 1]));
}

}  // namespace

void HeightField::read(const VpolyTerrain& g) {
    bool whole = g.m_heights.length == VpolyTerrain::CELLS * VpolyTerrain::CELLS;
    cells = whole ? reinterpret_cast<const unsigned char*>(g.m_heights.a) : nullptr;
    if (whole) {
        m_tops.resize(g.m_heights.length);
        findTops(cells, m_tops.data());
        tops = m_tops.data();
    }
    outside = g.m_outsideHeight;
}

// The highest corner of every cell but those of the last row and column
// (the ray reads those as off the map). Rows run into the next in one pass,
// which gives the unused last column a value too. Out of line, so that the
// compiler keeps the two arrays apart and takes 16 cells at once.
__attribute__((noinline)) void HeightField::findTops(const unsigned char* __restrict cells,
                                                     unsigned char* __restrict tops) {
    constexpr int N = VpolyTerrain::CELLS;
    for (int i = 0; i < (N - 2) * N; i++) tops[i] = highestCorner(cells + i);
    for (int i = (N - 2) * N; i < (N - 1) * N - 1; i++) tops[i] = highestCorner(cells + i);
}
