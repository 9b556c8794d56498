#include "Vpolyn.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "Vilib.h"

namespace {

constexpr int NO_LIMIT = 0x7FFFFFFF;
// The run field has 13 signed bits: a boundary moves at most 255 15/16
// pixels sideways within one row.
constexpr int MAX_RUN = 4095;
// Widest and tallest box whose sizes still fit 17.15.
constexpr int MAX_BOX_SIDE = 65535;

int floorPixel(int v) { return v & ~32767; }

// A 17.15 x in sixteenths of a pixel, kept to a range far beyond any box but
// clear of overflow: the crossing fields clamp it further.
int sixteenths(int64_t x) { return static_cast<int>(std::clamp<int64_t>(x >> 15, -(1 << 20), 1 << 20)); }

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
    w = std::clamp(w, 0, MAX_BOX_SIDE);
    h = std::clamp(h, 0, MAX_BOX_SIDE);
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
    m_open = true;
    m_offered = 0;
    m_arrivals.clear();
    m_arrivals.reserve(std::clamp(capacity, 0, maxCrossings()));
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
    // A line the table has no room for is only counted, all its rows at once.
    if (m_open && last > first && m_offered + (last - first) > maxCrossings()) {
        m_offered += last - first;
        return;
    }
    int64_t X = int64_t(xs) * 32768 + s * (int64_t(first) - startRow);
    for (int r = first; r < last; r++) {
        int64_t X2 = X + s;
        addEdge(sixteenths(X), r, sixteenths(X2), other, color, r == startRow);
        X = X2;
    }
}

void Vpolyn::addEdge(int x, int row, int xNext, int, int color, bool first) {
    if (row < 0 || row >= tableRows() || !m_open) return;
    if (++m_offered > maxCrossings()) return;
    x = std::clamp(x, 0, 8191);
    int run = static_cast<int>(std::clamp<int64_t>(int64_t(xNext) - x, -MAX_RUN, MAX_RUN));
    uint32_t word = static_cast<uint32_t>(x) | (static_cast<uint32_t>(color & 63) << 13) |
                    (static_cast<uint32_t>(run) << 19);
    m_arrivals.push_back(word | (uint64_t{first} << 32) | (static_cast<uint64_t>(row) << 33));
}

int Vpolyn::finish() {
    m_checksum++;
    int rows = tableRows();
    if (m_rowStart.length == 0) return 0;
    if (m_open) fillTable();
    m_open = false;
    std::copy_n(m_rowStart.a, rows, m_rowCursor.a);
    return m_rowStart[rows];
}

// Sorts the noted crossings into their rows, each row by x; crossings at one
// x keep the order of placing each as it came. An overfull shape gives none.
void Vpolyn::fillTable() {
    int rows = tableRows();
    std::fill_n(m_rowStart.a, rows + 1, 0);
    if (isOverfull()) m_arrivals.clear();
    int n = static_cast<int>(m_arrivals.size());
    auto rowAndX = [](uint64_t e) { return (e >> 33 << 13) | (e & 8191); };
    std::stable_sort(m_arrivals.begin(), m_arrivals.end(),
                     [&](uint64_t a, uint64_t b) { return rowAndX(a) < rowAndX(b); });
    for (int i = 0, j = 0; i < n; i = j) {
        while (j < n && rowAndX(m_arrivals[j]) == rowAndX(m_arrivals[i])) j++;
        if (j - i > 1) placeAtVertex(&m_arrivals[i], &m_arrivals[j]);
    }
    if (n > m_capacity) {
        m_capacity = n;
        m_crossings = Array<int>(n);
    }
    for (int k = 0; k < n; k++) {
        m_crossings[k] = static_cast<int>(static_cast<uint32_t>(m_arrivals[k]));
        m_rowStart[(m_arrivals[k] >> 33) + 1]++;
    }
    for (int r = 0; r < rows; r++) m_rowStart[r + 1] += m_rowStart[r];
    m_arrivals.clear();
}

// Orders crossings of one row at one x, given in the order they came, as
// placing each in turn does: one going on from the row above after all the
// others; one where a boundary starts before the first that leans further
// right, so that at a shared vertex the boundary leaning further left comes
// first. Only a crossing leaning further right than all before it can be
// that first one: those are kept by run, each with its place in the list.
void Vpolyn::placeAtVertex(uint64_t* begin, uint64_t* end) const {
    int n = static_cast<int>(end - begin);
    // A ring through the crossings placed so far; n is its head and tail.
    std::vector<int> next(n + 1, n), prev(n + 1, n);
    std::map<int, int> leaders;
    for (int i = 0; i < n; i++) {
        int run = crossingRun(static_cast<int>(static_cast<uint32_t>(begin[i])));
        bool starts = (begin[i] >> 32) & 1;
        auto after = starts ? leaders.upper_bound(run) : leaders.end();
        bool leads = after == leaders.begin() || std::prev(after)->first < run;
        int at = after == leaders.end() ? n : after->second;
        next[i] = at;
        prev[i] = prev[at];
        next[prev[at]] = i;
        prev[at] = i;
        if (leads) leaders.emplace_hint(after, run, i);
    }
    std::vector<uint64_t> placed;
    placed.reserve(n);
    for (int i = next[n]; i != n; i = next[i]) placed.push_back(begin[i]);
    std::copy(placed.begin(), placed.end(), begin);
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
