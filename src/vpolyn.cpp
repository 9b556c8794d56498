#include "Vpolyn.h"

#include <algorithm>
#include <cstdlib>

#include "Vilib.h"

namespace {

constexpr int NO_LIMIT = 0x7FFFFFFF;
// Words added to the crossing table each time its gap runs out.
constexpr int GROWTH = 2048;
// The run field has 13 signed bits: a boundary moves at most 255 15/16
// pixels sideways within one row.
constexpr int MAX_RUN = 4095;
// Widest and tallest box whose sizes still fit 17.15.
constexpr int MAX_SIDE = 65535;

int floorPixel(int v) { return v & ~32767; }

// A 17.15 x in sixteenths of a pixel, kept to a range far beyond any box but
// clear of overflow: the crossing fields clamp it further.
int sixteenths(int64_t x) { return static_cast<int>(std::clamp<int64_t>(x >> 15, -(1 << 20), 1 << 20)); }

void moveWords(Array<int>& a, int from, int to, int count) {
    if (count > 0) std::copy_n(a.a + from, count, a.a + to);
}

void moveWordsUp(Array<int>& a, int from, int to, int count) {
    if (count > 0) std::copy_backward(a.a + from, a.a + from + count, a.a + to + count);
}

// Mixes old colour b into new colour a by w (0..32768, the share of b).
int blend(int a, int b, int w) {
    int rgb = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        int ca = (a >> shift) & 255, cb = (b >> shift) & 255;
        rgb |= ((ca + (((cb - ca) * w) >> 15)) & 255) << shift;
    }
    return static_cast<int>(0xFF000000u | static_cast<uint32_t>(rgb));
}

// Share (0..32768) of the polygon pixel at px that keeps the old colour, for a
// boundary running from L to H (17.15) across the row, W = H - L.
int oldShare(int px, int L, int H, int W) {
    int e0 = floorPixel(L) + 32768;
    if (H <= e0) return (L & 32767) + W / 2;
    if (px < e0) {
        int64_t d = e0 - L;
        return 32768 - static_cast<int>(d * d / W / 2);
    }
    if (px < floorPixel(H)) {
        int64_t m = int64_t(floorPixel(px)) - L + 16384;
        return 32768 - static_cast<int>(m * 32768 / W);
    }
    int64_t f = H & 32767;
    return static_cast<int>(f * f / W / 2);
}

}  // namespace

Vpolyn::~Vpolyn() {
    m_colors = Array<int>();
    m_crossings = Array<int>();
    m_textures = Array<int>();
    m_rowStart = Array<int>();
    m_rowCursor = Array<int>();
    m_texLib = nullptr;
}

void Vpolyn::setWidthHeight(int w, int h) {
    w = std::clamp(w, 0, MAX_SIDE);
    h = std::clamp(h, 0, MAX_SIDE);
    Vsprite::setWidthHeight(w, h);
    m_widthFx = w * 32768;
    m_heightFx = h * 32768;
}

void Vpolyn::setNcolors(int n) {
    n = std::max(n, 1);
    m_colors = Array<int>(n);
    m_textures = Array<int>(n);
    m_ncolors = 1;
}

void Vpolyn::init(int width, int height, int capacity, int ncolors) {
    setNcolors(ncolors);
    setWidthHeight(width, height);
    int rows = m_height;
    // A box of another height needs new row tables.
    if (m_rowStart.length != rows + 1) {
        m_rowStart = Array<int>(rows + 1);
        m_rowCursor = Array<int>(rows + 1);
    }
    if (!m_crossings.a && capacity > 0) {
        m_crossings = Array<int>(capacity);
        m_capacity = capacity;
    }
    std::fill_n(m_rowStart.a, rows + 1, 0);
    m_gapRow = rows;
    m_rowStart[rows] = m_capacity;
    m_gapSize = m_capacity;
}

int Vpolyn::addColor(int rgb) {
    for (int i = 0; i < m_ncolors; i++) {
        if (m_colors[i] == rgb) return i;
    }
    if (m_ncolors >= m_colors.length || m_ncolors >= MAX_COLORS) return nearestColor(rgb);
    m_colors[m_ncolors] = rgb;
    return m_ncolors++;
}

// A full table maps further colours to the closest one already in it.
int Vpolyn::nearestColor(int rgb) const {
    int best = 0;
    int64_t bestDistance = INT64_MAX;
    for (int i = 0; i < m_ncolors; i++) {
        int64_t distance = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            int d = ((rgb >> shift) & 255) - ((m_colors[i] >> shift) & 255);
            distance += d * d;
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

void Vpolyn::setColor(int index, int rgb) {
    if (index >= 0 && index < m_colors.length) m_colors[index] = rgb;
}

void Vpolyn::setTexture(int index, ref<Vilib> lib, int picture) {
    m_texLib = lib;
    if (index >= 0 && index < m_textures.length) m_textures[index] = picture;
}

void Vpolyn::line(int x0, int y0, int x1, int y1, int color0, int color1) {
    int r0 = y0 >> 15, r1 = y1 >> 15;
    if (r0 == r1) return;
    bool down = r1 > r0;
    int startRow = down ? r0 : r1, endRow = down ? r1 : r0;
    int xs = (down ? x0 : x1) >> 11, xe = (down ? x1 : x0) >> 11;
    int color = down ? color0 : color1, other = down ? color1 : color0;
    int64_t n = int64_t(endRow) - startRow;
    int64_t s = (int64_t(xe) - xs) * 32768;
    if (n > 1) s /= n;
    // Only rows inside the box are recorded; start at the first of them.
    int first = std::max(startRow, 0), last = std::min(endRow, tableRows());
    int64_t X = int64_t(xs) * 32768 + s * (int64_t(first) - startRow);
    for (int r = first; r < last; r++) {
        int64_t X2 = X + s;
        addEdge(sixteenths(X), r, sixteenths(X2), other, color, r == startRow);
        X = X2;
    }
}

int Vpolyn::rowEnd(int row) const {
    int end = m_rowStart[row + 1];
    return row + 1 == m_gapRow ? end - m_gapSize : end;
}

int Vpolyn::insertPosition(int start, int end, int x, int run, bool first) const {
    int p = start;
    if (first) {
        // At a shared vertex the boundary leaning further left comes first.
        while (p < end) {
            int cx = crossingX(m_crossings[p]);
            if (x < cx || (x == cx && run < crossingRun(m_crossings[p]))) break;
            p++;
        }
    } else {
        while (p < end && crossingX(m_crossings[p]) <= x) p++;
    }
    return p;
}

// Brings the gap to the end of row; p and end are this row's insertion
// position and end, corrected where the row's words move.
void Vpolyn::moveGapToRow(int row, int& p, int& end) {
    int rows = tableRows();
    if (m_gapSize == 0) {
        m_capacity += GROWTH;
        Array<int> grown(m_capacity);
        if (end > 0) std::copy_n(m_crossings.a, end, grown.a);
        int tail = m_capacity - GROWTH - end;
        if (tail > 0) std::copy_n(m_crossings.a + end, tail, grown.a + end + GROWTH);
        m_crossings = grown;
        for (int r = row + 1; r <= rows; r++) m_rowStart[r] += GROWTH;
        m_gapSize = GROWTH;
    } else if (row + 1 < m_gapRow) {
        int gapStart = m_rowStart[m_gapRow] - m_gapSize;
        moveWordsUp(m_crossings, end, end + m_gapSize, gapStart - end);
        for (int r = row + 1; r < m_gapRow; r++) m_rowStart[r] += m_gapSize;
    } else if (row + 1 > m_gapRow) {
        int from = m_rowStart[m_gapRow];
        moveWords(m_crossings, from, from - m_gapSize, end - from);
        for (int r = m_gapRow; r <= row; r++) m_rowStart[r] -= m_gapSize;
        p -= m_gapSize;
        end -= m_gapSize;
    }
}

void Vpolyn::addEdge(int x, int row, int xNext, int, int color, bool first) {
    if (row < 0 || row >= tableRows() || !isOpen()) return;
    x = std::clamp(x, 0, 8191);
    int run = static_cast<int>(std::clamp<int64_t>(int64_t(xNext) - x, -MAX_RUN, MAX_RUN));
    int word = static_cast<int>(static_cast<uint32_t>(x) | (static_cast<uint32_t>(color & 63) << 13) |
                                (static_cast<uint32_t>(run) << 19));
    int end = rowEnd(row);
    int p = insertPosition(m_rowStart[row], end, x, run, first);
    moveGapToRow(row, p, end);
    moveWordsUp(m_crossings, p, p + 1, end - p);
    m_crossings[p] = word;
    m_gapSize--;
    m_gapRow = row + 1;
}

int Vpolyn::finish() {
    m_checksum++;
    int rows = tableRows();
    if (m_rowStart.length == 0) return 0;
    if (m_gapSize > 0 && isOpen()) {
        int from = m_rowStart[m_gapRow];
        moveWords(m_crossings, from, from - m_gapSize, m_capacity - from);
        for (int r = m_gapRow; r <= rows; r++) m_rowStart[r] -= m_gapSize;
    }
    std::copy_n(m_rowStart.a, rows, m_rowCursor.a);
    return m_capacity - m_gapSize;
}

// Whether point (x, y), q = x in sixteenths, lies at or right of the crossing.
bool Vpolyn::isBeyond(int word, int q, int x, int y) const {
    int cx = crossingX(word), run = crossingRun(word);
    int lo = std::min(cx, cx + run), hi = std::max(cx, cx + run);
    if (q >= hi) return true;
    if (q < lo || (q == lo && run < 0)) return false;
    return x >= cx * 2048 + ((run * (y & 0x7FFF)) >> 4);
}

int Vpolyn::getXy2(int x, int y) {
    int row = y >> 15, q = x >> 11;
    m_cacheRow = row;
    m_cacheLeft = 0;
    m_cacheRight = NO_LIMIT;
    m_cacheColor = 0;
    if (row < 0 || row >= tableRows()) return 0;
    int start = m_rowStart[row], end = m_rowStart[row + 1];
    if (start >= end) return 0;
    int c = m_rowCursor[row];
    if (c < start || c >= end) c = start;
    auto clearlyBeyond = [&](int word) {
        int cx = crossingX(word);
        return q >= cx && q > cx + crossingRun(word);
    };
    // Step back from the cursor to a crossing the point clearly lies beyond.
    int i = start, color = 0;
    while (true) {
        int word = m_crossings[c];
        if (clearlyBeyond(word)) {
            i = c + 1;
            color = crossingColor(word);
            m_cacheLeft = std::max(crossingX(word), crossingX(word) + crossingRun(word));
            break;
        }
        if (c == start) break;
        m_rowCursor[row] = --c;
    }
    for (; i < end; i++) {
        int word = m_crossings[i];
        int cx = crossingX(word), run = crossingRun(word);
        if (!isBeyond(word, q, x, y)) {
            m_cacheRight = std::min(cx, cx + run);
            break;
        }
        m_rowCursor[row] = i;
        color = crossingColor(word);
        m_cacheLeft = std::max(cx, cx + run);
    }
    m_cacheColor = color;
    return color;
}

int Vpolyn::colorIndexAt(int x, int y) {
    if (x < 0 || x >= m_widthFx || y < 0 || y >= m_heightFx) return 0;
    int q = x >> 11;
    if ((y >> 15) == m_cacheRow && m_cacheLeft <= q && q < m_cacheRight) return m_cacheColor;
    return getXy2(x, y);
}

int Vpolyn::getRgb(int x, int y) {
    int i = colorIndexAt(x, y);
    return i < m_colors.length ? m_colors[i] : 0;
}

void Vpolyn::draw(Array<int> frame, int stride, int, int left, int top, int right, int bottom) {
    int S = m_scaleNow;
    if (S <= 0 || stride <= 0 || m_colors.length == 0) return;
    int inv = S == 32768 ? 32768 : static_cast<int>((int64_t(1) << 30) / S);
    right = std::min(right, stride);
    bottom = std::min(bottom, frame.length / stride);
    left = std::max(left, 0);
    int64_t px0 = int64_t(left - m_x0) * inv;
    for (int y = std::max(top, 0); y < bottom && left < right; y++) {
        int64_t r = (int64_t(y - m_y0) * inv) >> 15;
        drawRow(frame, y * stride, r >= 0 && r < tableRows() ? static_cast<int>(r) : -1, left, right, px0, inv);
    }
}

// Fills one screen row from polygon row r (-1: no row of the table); px0 is
// the polygon x of pixel left.
void Vpolyn::drawRow(Array<int> frame, int rowBase, int r, int left, int right, int64_t px0, int inv) {
    int* out = frame.a + rowBase;
    int u = m_colors[0];
    int x = left;
    int64_t px = px0;
    int first = r >= 0 ? m_rowStart[r] : 0, last = r >= 0 ? m_rowStart[r + 1] : 0;
    for (int k = first; k < last && x < right; k++) {
        int word = m_crossings[k];
        int X = crossingX(word) * 2048, R = crossingRun(word) * 2048;
        int L = std::min(X, X + R), H = std::max(X, X + R), W = std::abs(R);
        int solidEnd = floorPixel(L);
        for (; x < right && px < solidEnd; x++, px += inv) {
            if (u != 0) out[x] = u;
        }
        int ci = crossingColor(word);
        int v = ci < m_colors.length ? m_colors[ci] : 0;
        for (; x < right && px < H; x++, px += inv) {
            int a = v != 0 ? v : out[x];
            int b = u != 0 ? u : out[x];
            out[x] = a == b ? a : blend(a, b, oldShare(static_cast<int>(px), L, H, W));
        }
        u = v;
    }
    for (; x < right; x++) {
        if (u != 0) out[x] = u;
    }
}
