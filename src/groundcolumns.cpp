#include "GroundColumns.h"

#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "ColumnThreads.h"
#include "TextureAtlas.h"
#ifdef GOLF_GROUND_LANES
#include "GroundLanes.h"
#endif

namespace {

constexpr int TEXTURE_SIDE = TextureAtlas::SIDE;
constexpr int MAP_SIDE = TextureAtlas::MAP_SIDE;
// The ray starts 8 map pixels (128 sixteenths) ahead and ends near 511.
constexpr int RAY_START = 128;
constexpr int RAY_END = 8176;
// Columns handed to a thread at a time, and the fewest worth splitting.
constexpr int COLUMN_CHUNK = 16;
constexpr int SPLIT_MIN_COLUMNS = 64;

// The texel's colour brightened by amount (17.15, clamped to +-0.5), as the
// map's shade gives it: each channel h becomes h + ((h * amount) >> 15),
// that is (h * (1 + amount)) >> 15, at most 255 (never below 0).
uint32_t shaded(int texel, int amount) {
    int f = std::clamp(amount, -16384, 16384) + 32768;
#ifdef __SSE2__
    // All four channels at once: (2h * f) >> 16 is (h * f) >> 15, and
    // packing to bytes holds them at 255.
    __m128i h = _mm_unpacklo_epi8(_mm_cvtsi32_si128(texel), _mm_setzero_si128());
    __m128i p = _mm_mulhi_epu16(_mm_add_epi16(h, h), _mm_set1_epi16(static_cast<short>(f)));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(p, p))) & 0xFFFFFFu;
#else
    uint32_t t = static_cast<uint32_t>(texel), uf = static_cast<uint32_t>(f);
    uint32_t r = std::min(((t >> 16 & 255) * uf) >> 15, 255u);
    uint32_t g = std::min(((t >> 8 & 255) * uf) >> 15, 255u);
    uint32_t b = std::min(((t & 255) * uf) >> 15, 255u);
    return r << 16 | g << 8 | b;
#endif
}

}  // namespace

bool GroundColumns::eightLanes() {
#ifdef GOLF_GROUND_LANES
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
#else
    return false;
#endif
}

void GroundColumns::render(VpolyTerrain* g, int left, int right, int threads) const {
    if (threads == 1 || !g || right - left < SPLIT_MIN_COLUMNS) {
        columns(g, left, right);
        return;
    }
    // Each thread takes runs of chunks of columns in turn, with a map copy
    // of its own (made here: reference counts are not shared between
    // threads). Chunks start on a multiple of COLUMN_CHUNK, a cache line of
    // pixels where the rows do, so that no two threads write the same line.
    std::vector<ref<VpolyTerrain>> maps;
    for (int i = 0; i < threads; i++) maps.push_back(g->queryCopy());
    int first = left - left % COLUMN_CHUNK;
    int chunks = (right - first + COLUMN_CHUNK - 1) / COLUMN_CHUNK;
    ColumnThreads::Job job = [&](int id, int begin, int end) {
        int x0 = first + begin * COLUMN_CHUNK, x1 = first + end * COLUMN_CHUNK;
        columns(maps[id].get(), std::max(x0, left), std::min(x1, right));
    };
    ColumnThreads::shared().run(threads, chunks, job);
}

inline int GroundColumns::slotAt(VpolyTerrain* g, Cache& cache, int X, int Z) const {
    if (static_cast<uint32_t>(X) > 0xFFFFFFu || static_cast<uint32_t>(Z) > 0xFFFFFFu) return slots[waterIndex];
    int known = pixelTextures[(Z >> 15) * MAP_SIDE + (X >> 15)];
    if (known != TextureAtlas::MIXED) return known;
    int q = X >> 11;
    if ((Z >> 15) == cache.row && cache.left <= q && q < cache.right) return slots[cache.color];
    int color = g->getXy2(X, Z) & (Vpolyn::MAX_COLORS - 1);
    cache = Cache(g);
    return slots[color];
}

int GroundColumns::slotOfMixedPixel(VpolyTerrain* g, Cache& cache, int X, int Z) const {
    return slotAt(g, cache, X, Z);
}

// The ground pixel at ray point (X, Z) with ground height H, distance t.
template <class Ground>
int GroundColumns::groundPixel(const Ground& ground, VpolyTerrain* g, Cache& cache, int X, int Z, int H, int t) const {
    int texel = atlas[slotAt(g, cache, X, Z) * TEXTURE_SIDE * TEXTURE_SIDE + ((Z >> 13) & 63) * TEXTURE_SIDE +
                      ((X >> 13) & 63)];
    // Ground falling away to the south-east is lit, rising ground shaded.
    int s = (H - ground.at(X + 32768, Z + 32768)) >> 1;
    return static_cast<int>(shaded(texel, s) | (static_cast<uint32_t>(t >> 5) << 24));
}

// The ray of column x moves (dX, dZ) per sixteenth of a map pixel ahead.
void GroundColumns::rayStep(int x, int& dX, int& dZ) const {
    int u = (x - middle) * 4;
    dX = ((u * cs) >> 15) - ((-sn) >> 4);
    dZ = ((u * sn) >> 15) + ((-cs) >> 4);
}

// Marches the ray of column x upwards from row bottom, noting in hits
// the ground samples that paint rows; returns their number, and in
// painted the rows they paint. The stride multiplier m runs from 1 to 32
// sixteenths of a map pixel; the loop holds rise = 4 m, the rise of the
// next row's ray per step, and the distance counter t as 4 t, whose
// lowest bit says whether the last step passed above the ground (so that
// the loop's state fits the registers).
template <class Ground>
int GroundColumns::march(const Ground& ground, int x, int& painted, Hit* hits) const {
    constexpr int MISSED = 1, END = 4 * RAY_END, MOST_RISE = 4 * 32;
    const int room = bottom - top;  // rows up to the rectangle's top
    int dX = 0, dZ = 0;
    rayStep(x, dX, dZ);
    int X = cx + RAY_START * dX, Z = cz + RAY_START * dZ, Y = cy - 512 * (bottom - hz);
    int dY = -4 * (bottom - hz);
    int lift = 4 * RAY_START, rise = 4, t4 = 4 * RAY_START | MISSED;
    int rows = 0, n = 0;
    int H = 0;
    auto step = [&] {
        X += dX;
        Z += dZ;
        Y += dY;
        H = ground.atOrUnder(X, Z, Y);
    };
    step();
    for (;;) {
        int d = H - Y;
        if (d <= 0) {
            // Above the ground: stride out further after two misses running.
            lift += rise;
            if ((t4 & MISSED) && rise < MOST_RISE) {
                rise *= 2;
                dX *= 2;
                dY *= 2;
                dZ *= 2;
            }
            t4 |= MISSED;
            if (rise == MOST_RISE) {
                // At the longest stride a miss only adds to the distances:
                // run on while the ray stays above the ground.
                do {
                    t4 += MOST_RISE;
                    if (t4 >= END) break;
                    step();
                    if (H > Y) break;
                    lift += MOST_RISE;
                } while (true);
                if (t4 >= END) break;
                continue;
            }
        } else if (rise > 4 && d > lift) {
            // Sunk deeper than a row: back up and take smaller steps.
            X -= dX;
            Y -= dY;
            Z -= dZ;
            t4 -= rise;
            rise >>= 1;
            dX >>= 1;
            dY >>= 1;
            dZ >>= 1;
            t4 &= ~MISSED;
        } else {
            // The ground covers this row: paint rows while it covers the
            // next, up to the rectangle's top (then the column is full).
            if (rows == room) break;
            int before = rows;
            do {
                rows++;
                dY += rise;
                Y += lift;
            } while (Y < H && rows < room);
            hits[n++] = {X, Z, H, t4 >> 2 | (rows - before) << 16};
            if (Y < H) break;
            lift += rise;
            t4 &= ~MISSED;
        }
        t4 += rise;
        if (t4 >= END) break;
        step();
    }
    painted = rows;
    return n;
}

// Where the ray of a row, above the ground by above at the step's start and
// under it by under at its end, meets the ground: the point that far back
// from the end of the step, the height taken along it.
GroundColumns::Hit GroundColumns::crossing(const Step& s, int above, int under, int t) {
    int back = static_cast<int>((int64_t(under) << 12) / std::max(above + under, 1));  // 4096ths of the step
    int h = s.H - static_cast<int>((int64_t(s.H - s.startH) * back) >> 12);
    return {s.X - ((s.dX * back) >> 12), s.Z - ((s.dZ * back) >> 12), h, t | 1 << 16};
}

// Whether two ray points lie on the same texel (a quarter map pixel).
bool GroundColumns::sameTexel(int X0, int Z0, int X1, int Z1) {
    return (X0 >> 13) == (X1 >> 13) && (Z0 >> 13) == (Z1 >> 13);
}

// Adds row sample h after hits[0 .. n - 1]; where the last of them, from
// index from on, lies on the same texel, that one paints one row more.
void GroundColumns::addRow(Hit* hits, int& n, int from, const Hit& h) {
    if (n > from && sameTexel(hits[n - 1].X, hits[n - 1].Z, h.X, h.Z)) {
        hits[n - 1].tRows += 1 << 16;
    } else {
        hits[n++] = h;
    }
}

// The rows of column x that the ray's first sample covers (first): their
// ground lies nearer than the ray's start. The ray steps back towards the
// camera a sixteenth at a time; a row meets the ground within the step
// where its ray comes out above it. Writes the samples to near, lowest row
// first (rows on one texel share one), and returns their number. Rows whose
// rays stay under the ground up to the camera share the nearest sample.
template <class Ground>
int GroundColumns::nearRows(const Ground& ground, int x, const Hit& first, Hit* near) const {
    int dX = 0, dZ = 0;
    rayStep(x, dX, dZ);
    int rows = first.rows(), n = 0;
    int below = bottom - hz - (rows - 1);  // the highest covered row's rows below the horizon
    Step step{first.X, first.Z, first.H, dX, dZ};  // from sixteenth s to s + 1
    for (int s = RAY_START; s > 0 && rows > 0; s--) {
        step.startH = ground.at(step.X - dX, step.Z - dZ);
        for (; rows > 0; rows--, below++) {
            // As in the march, each row's ray lies 4 lower for every row
            // beneath it (its rows' spacing is that of one step before).
            int ray = cy - 4 * (rows - 1) - 4 * below * s;
            int above = ray - step.startH;
            if (above < 0) break;
            addRow(near, n, 0, crossing(step, above, std::max(step.H - (ray - 4 * below), 0), s));
        }
        step.X -= dX;
        step.Z -= dZ;
        step.H = step.startH;
    }
    if (rows > 0) near[n++] = {step.X, step.Z, step.H, rows << 16};
    std::reverse(near, near + n);
    return n;
}

// Paints the rows of the ground samples upwards from frame index p (just
// below the column's lowest pixel), querying map g.
template <class Ground>
void GroundColumns::paint(const Ground& ground, VpolyTerrain* g, const Hit* hits, int n, int p) const {
#ifdef GOLF_GROUND_LANES
    if constexpr (std::is_same_v<Ground, HeightField>) {
        if (vectorPaint) {
            paintEightAtOnce(g, hits, n, p);
            return;
        }
    }
#endif
    Cache cache(g);
    for (int i = 0; i < n; i++) {
        const Hit& h = hits[i];
        paintRows(groundPixel(ground, g, cache, h.X, h.Z, h.H, h.t()), h.rows(), p);
    }
}

#ifdef GOLF_GROUND_LANES
void GroundColumns::paintEightAtOnce(VpolyTerrain* g, const Hit* hits, int n, int p) const {
    Cache cache(g);
    alignas(32) int pixels[LANES];
    for (int i = 0; i < n; i += LANES) {
        groundPixelsEightAtOnce(*this, g, cache, hits + i, n - i, pixels);
        for (int k = 0; k < std::min(LANES, n - i); k++) paintRows(pixels[k], hits[i + k].rows(), p);
    }
}
#endif

void GroundColumns::paintRows(int pixel, int rows, int& p) const {
    for (int r = 0; r < rows; r++) {
        p -= stride;
        frame[p] = pixel;
    }
}

// The ground rows of column x painted upwards from frame index p;
// returns how many.
template <class Ground>
int GroundColumns::ground(const Ground& field, VpolyTerrain* g, int x, int p, Samples samples) const {
    int painted = 0;
    const Hit* hits = samples.hits;
    int n = march(field, x, painted, samples.hits);
    if (n > 0 && hits[0].t() == RAY_START) {
        // Rows that the first sample covers: theirs from nearer ground, then
        // the march's others after them (one paint for all keeps it inlined).
        int near = nearRows(field, x, hits[0], samples.near);
        std::copy(hits + 1, hits + n, samples.near + near);
        hits = samples.near;
        n += near - 1;
    }
    paint(field, g, hits, n, p);
    return painted;
}

// Column x: the ground marched on map g (null: none), then the sky above
// it.
void GroundColumns::column(VpolyTerrain* g, int x, Samples samples) const {
    int prevTop = std::max<int>(colTop[x], top);
    int row = bottom;
    if (g && prevTop - 2 < bottom) {
        int p = bottom * stride + x;
        row -= heights.cells ? ground(heights, g, x, p, samples) : ground(flat, g, x, p, samples);
    }
    if (top == 0) colTop[x] = static_cast<short>(row);
    // In the own buffer the rows above the last ground top are sky already.
    int limit = ownBuffer ? prevTop : top;
    for (int r = row - 1, p = row * stride + x; r >= limit; r--) {
        p -= stride;
        frame[p] = sky[r];
    }
}

// Columns left .. right - 1, querying map g (each thread its own copy).
void GroundColumns::columns(VpolyTerrain* g, int left, int right) const {
    // Each thread's samples kept from chunk to chunk and frame to frame.
    thread_local std::vector<Hit> hits, near;
    size_t room = static_cast<size_t>(bottom - top + 1 + LANES);
    if (hits.size() < room) hits.resize(room);
    if (near.size() < room) near.resize(room);
    for (int x = left; x < right; x++) column(g, x, {hits.data(), near.data()});
}
