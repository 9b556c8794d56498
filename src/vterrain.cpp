#include "Vterrain.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
// Eight ground pixels at a time on processors with AVX2, chosen at run time.
#if defined(__x86_64__) && defined(__GNUC__)
#define GROUND_VECTORS 1
#include <immintrin.h>
#endif

#include "ColumnThreads.h"
#include "Vilib.h"
#include "Vpicture.h"
#include "VpolyTerrain.h"

namespace {

constexpr int TEXTURE_SIDE = 64;
// Shown where a ground texture picture is missing or too small.
constexpr int PLAIN_TEXEL = static_cast<int>(0xFF808080u);
// The ray starts 8 map pixels (128 sixteenths) ahead and ends near 511.
constexpr int RAY_START = 128;
constexpr int RAY_END = 8176;
// Columns handed to a thread at a time, and the fewest worth splitting.
constexpr int COLUMN_CHUNK = 16;
constexpr int SPLIT_MIN_COLUMNS = 64;
// The map's side in pixels.
constexpr int MAP_SIDE = 512;
constexpr signed char MIXED = -1;

int wrappedSum(std::initializer_list<int> values) {
    uint32_t s = 0;
    for (int v : values) s += static_cast<uint32_t>(v);
    return static_cast<int>(s);
}

int wrappedDiff(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }

int childStamp(const Vsprite* s) { return wrappedSum({s->m_wx, s->m_wy, s->m_wz, s->m_image}); }

const int* plainTexture() {
    static const std::vector<int> plain(TEXTURE_SIDE * TEXTURE_SIDE, PLAIN_TEXEL);
    return plain.data();
}

bool eightLanes() {
#ifdef GROUND_VECTORS
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
#else
    return false;
#endif
}

// Every processor, up to 16 (the workers only run while a frame renders).
int defaultThreads() {
    unsigned n = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(n, 1u, 16u));
}

// A copy of the map's crossing table for point queries, with its own
// cursor and cache, so that a thread can query the map on its own.
ref<VpolyTerrain> queryCopy(const ref<VpolyTerrain>& g) {
    ref<VpolyTerrain> c = new VpolyTerrain();
    c->m_crossings = g->m_crossings;
    c->m_rowStart = g->m_rowStart;
    c->m_rowCursor = Array<int>(g->m_rowCursor.length);
    std::copy(g->m_rowCursor.a, g->m_rowCursor.a + g->m_rowCursor.length, c->m_rowCursor.a);
    c->m_cacheRow = -1;
    return c;
}

// The ground height of the map's 256 x 256 height map at (x, z), as
// VpolyTerrain::getHeight gives it (bilinear, m_outsideHeight off the map),
// inlined for the ray's inner loop. Without early returns: on flat cells the
// interpolation gives the same values.
struct HeightField {
    static constexpr uint32_t BOUND = (VpolyTerrain::CELLS - 1) << 16;  // x and z of the cells
    const unsigned char* cells = nullptr;
    const unsigned char* tops = nullptr;  // the highest corner of each cell
    int outside = 0;

    int at(int x, int z) const {
        uint32_t ux = static_cast<uint32_t>(x), uz = static_cast<uint32_t>(z);
        if (std::max(ux, uz) >= BOUND) return outside;
        return inside(ux, uz, cell(ux, uz));
    }

    // The height at (x, z), or y itself where the cell's highest corner is
    // not above y (then the ground is not either): most of a ray's steps
    // pass above the ground, and they need no interpolation.
    int atOrUnder(int x, int z, int y) const {
        uint32_t ux = static_cast<uint32_t>(x), uz = static_cast<uint32_t>(z);
        if (std::max(ux, uz) >= BOUND) return outside;
        uint32_t c = cell(ux, uz);
        if (y >= tops[c] << 12) return y;
        return inside(ux, uz, c);
    }

    static uint32_t cell(uint32_t ux, uint32_t uz) { return (uz >> 8 & 0xFF00u) | ux >> 16; }

    int inside(uint32_t ux, uint32_t uz, uint32_t cell) const {
        const unsigned char* c = cells + cell;
        int h00 = c[0], h10 = c[1], h01 = c[256], h11 = c[257];
        int fx = static_cast<int>(ux >> 4 & 4095), fz = static_cast<int>(uz >> 4 & 4095);
        int top = (h10 - h00) * fx + (h00 << 12);
        int bottom = (h11 - h01) * fx + (h01 << 12);
        return top + static_cast<int>((int64_t(fz) * (bottom - top)) >> 12);
    }

    // The highest corner of every cell but those of the last row and column
    // (the ray reads those as off the map). Rows run into the next in one
    // pass, which gives the unused last column a value too. Out of line, so
    // that the compiler keeps the two arrays apart and takes 16 cells at once.
    __attribute__((noinline)) static void findTops(const unsigned char* __restrict cells, unsigned char* __restrict tops) {
        constexpr int N = VpolyTerrain::CELLS;
        for (int i = 0; i < (N - 2) * N; i++) tops[i] = highestCorner(cells + i);
        for (int i = (N - 2) * N; i < (N - 1) * N - 1; i++) tops[i] = highestCorner(cells + i);
    }

    static unsigned char highestCorner(const unsigned char* c) {
        constexpr int N = VpolyTerrain::CELLS;
        return std::max(std::max(c[0], c[1]), std::max(c[N], c[N + 1]));
    }
};

// The ground of a map without a height map: m_outsideHeight everywhere.
struct FlatGround {
    int outside = 0;
    int at(int, int) const { return outside; }
    int atOrUnder(int, int, int) const { return outside; }
};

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

int Vterrain::m_threads = defaultThreads();
bool Vterrain::m_vectorPaint = true;

// One render of a rectangle: what every column reads, and the decoded
// texture of every colour the map uses (decoded before the columns start,
// so that threads never touch the image library).
struct Vterrain::Columns {
    int* frame = nullptr;
    int stride = 0;
    int top = 0;
    int bottom = 0;
    int cx = 0, cy = 0, cz = 0, cs = 0, sn = 0, hz = 0;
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
    const int* textures[Vpolyn::MAX_COLORS] = {};  // by colour index
    std::vector<Array<int>> held;                  // keeps those pixels alive meanwhile
    std::vector<unsigned char> cellTops;

    void prepare(const ref<VpolyTerrain>& g, const ref<Vilib>& lib) {
        bool whole = g->m_heights.length == VpolyTerrain::CELLS * VpolyTerrain::CELLS;
        heights.cells = whole ? reinterpret_cast<const unsigned char*>(g->m_heights.a) : nullptr;
        if (whole) {
            cellTops.resize(g->m_heights.length);
            HeightField::findTops(heights.cells, cellTops.data());
            heights.tops = cellTops.data();
        }
        heights.outside = flat.outside = g->m_outsideHeight;
        for (int i = 0; i < Vpolyn::MAX_COLORS; i++) textures[i] = plainTexture();
        for (int i = 0; i < g->m_ncolors && i < Vpolyn::MAX_COLORS; i++) textures[i] = texture(g, lib, i);
        if (waterIndex < 0 || waterIndex >= Vpolyn::MAX_COLORS) waterIndex = 0;
        textures[waterIndex] = texture(g, lib, waterIndex);
    }

    // The decoded texture of colour index i; plain where it is missing.
    const int* texture(const ref<VpolyTerrain>& g, const ref<Vilib>& lib, int i) {
        ref<Vpicture> p = lib && i < g->m_textures.length ? lib->loadPicture(g->m_textures[i]) : nullptr;
        if (!p || p->m_pixels.length < TEXTURE_SIDE * TEXTURE_SIDE) return plainTexture();
        held.push_back(p->m_pixels);
        return p->m_pixels.a;
    }

    // The one-interval point-query cache of a thread's map, held in
    // registers while a ray marches; refreshed after each map query.
    struct Cache {
        int row, left, right, color;
        explicit Cache(const VpolyTerrain* g)
            : row(g->m_cacheRow), left(g->m_cacheLeft), right(g->m_cacheRight), color(g->m_cacheColor) {}
    };

    // The texture slot at ray point (X, Z): the water's off the map, the
    // pixel's where one texture covers it, else that of the map's point
    // query, answered by its one-interval cache where it can.
    int slotAt(VpolyTerrain* g, Cache& cache, int X, int Z) const {
        if (static_cast<uint32_t>(X) > 0xFFFFFFu || static_cast<uint32_t>(Z) > 0xFFFFFFu) return slots[waterIndex];
        int known = pixelTextures[(Z >> 15) * MAP_SIDE + (X >> 15)];
        if (known != MIXED) return known;
        int q = X >> 11;
        if ((Z >> 15) == cache.row && cache.left <= q && q < cache.right) return slots[cache.color];
        int color = g->getXy2(X, Z) & (Vpolyn::MAX_COLORS - 1);
        cache = Cache(g);
        return slots[color];
    }

    // The ground pixel at ray point (X, Z) with ground height H, distance t.
    template <class Ground>
    int groundPixel(const Ground& ground, VpolyTerrain* g, Cache& cache, int X, int Z, int H, int t) const {
        int texel = atlas[slotAt(g, cache, X, Z) * TEXTURE_SIDE * TEXTURE_SIDE + ((Z >> 13) & 63) * TEXTURE_SIDE +
                          ((X >> 13) & 63)];
        // Ground falling away to the south-east is lit, rising ground shaded.
        int s = (H - ground.at(X + 32768, Z + 32768)) >> 1;
        return static_cast<int>(shaded(texel, s) | (static_cast<uint32_t>(t >> 5) << 24));
    }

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

    // Marches the ray of column x upwards from row bottom, noting in hits
    // the ground samples that paint rows; returns their number, and in
    // painted the rows they paint. The stride multiplier m runs from 1 to 32
    // sixteenths of a map pixel; the loop holds rise = 4 m, the rise of the
    // next row's ray per step, and the distance counter t as 4 t, whose
    // lowest bit says whether the last step passed above the ground (so that
    // the loop's state fits the registers).
    template <class Ground>
    int march(const Ground& ground, int x, int& painted, Hit* hits) const {
        constexpr int MISSED = 1, END = 4 * RAY_END, MOST_RISE = 4 * 32;
        const int room = bottom - top;  // rows up to the rectangle's top
        int u = (x - (stride >> 1)) * 4;
        int dX = ((u * cs) >> 15) - ((-sn) >> 4);
        int dZ = ((u * sn) >> 15) + ((-cs) >> 4);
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

    // Paints the rows of the ground samples upwards from frame index p (just
    // below the column's lowest pixel), querying map g.
    template <class Ground>
    void paint(const Ground& ground, VpolyTerrain* g, const Hit* hits, int n, int p) const {
        Cache cache(g);
        for (int i = 0; i < n; i++) {
            const Hit& h = hits[i];
            paintRows(groundPixel(ground, g, cache, h.X, h.Z, h.H, h.t()), h.rows(), p);
        }
    }

    void paintRows(int pixel, int rows, int& p) const {
        for (int r = 0; r < rows; r++) {
            p -= stride;
            frame[p] = pixel;
        }
    }

#ifdef GROUND_VECTORS
    void paint(const HeightField& ground, VpolyTerrain* g, const Hit* hits, int n, int p) const {
        if (!vectorPaint) {
            paint<HeightField>(ground, g, hits, n, p);
            return;
        }
        Cache cache(g);
        alignas(32) int pixels[LANES];
        for (int i = 0; i < n; i += LANES) {
            groundPixels(g, cache, hits + i, n - i, pixels);
            for (int k = 0; k < std::min(LANES, n - i); k++) paintRows(pixels[k], hits[i + k].rows(), p);
        }
    }

    __attribute__((target("avx2"))) static __m256i all(int v) { return _mm256_set1_epi32(v); }

    // groundPixel of eight samples at once (those from count on are only
    // room: their pixels are not used).
    __attribute__((target("avx2"))) void groundPixels(VpolyTerrain* g, Cache& cache, const Hit* h, int count,
                                                      int* pixels) const {
        // Four samples' fields to eight lanes of each field; lane k holds
        // sample ORDER[k].
        static constexpr int ORDER[LANES] = {0, 2, 4, 6, 1, 3, 5, 7};
        const __m256i* four = reinterpret_cast<const __m256i*>(h);
        __m256i a0 = _mm256_loadu_si256(four), a1 = _mm256_loadu_si256(four + 1);
        __m256i a2 = _mm256_loadu_si256(four + 2), a3 = _mm256_loadu_si256(four + 3);
        __m256i xz0 = _mm256_unpacklo_epi32(a0, a1), ht0 = _mm256_unpackhi_epi32(a0, a1);
        __m256i xz1 = _mm256_unpacklo_epi32(a2, a3), ht1 = _mm256_unpackhi_epi32(a2, a3);
        __m256i X = _mm256_unpacklo_epi64(xz0, xz1), Z = _mm256_unpackhi_epi64(xz0, xz1);
        __m256i H = _mm256_unpacklo_epi64(ht0, ht1), T = _mm256_unpackhi_epi64(ht0, ht1);

        // The texture slot: the pixel's, the water's off the map, the point
        // query's in pixels of more than one texture.
        __m256i offMap = _mm256_cmpgt_epi32(_mm256_srli_epi32(_mm256_or_si256(X, Z), 24), _mm256_setzero_si256());
        __m256i pixel = _mm256_add_epi32(_mm256_slli_epi32(_mm256_srai_epi32(Z, 15), 9), _mm256_srai_epi32(X, 15));
        __m256i word = _mm256_i32gather_epi32(reinterpret_cast<const int*>(pixelTextures),
                                              _mm256_andnot_si256(offMap, pixel), 1);
        __m256i slot = _mm256_srai_epi32(_mm256_slli_epi32(word, 24), 24);
        slot = _mm256_blendv_epi8(slot, all(slots[waterIndex]), offMap);
        int mixed = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(slot, all(MIXED))));
        if (mixed) {
            alignas(32) int lanes[LANES];
            _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), slot);
            for (int k = 0; k < LANES; k++) {
                const Hit& s = h[ORDER[k]];
                if (mixed >> k & 1) lanes[k] = ORDER[k] < count ? slotAt(g, cache, s.X, s.Z) : 0;
            }
            slot = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes));
        }
        __m256i texelAt = _mm256_add_epi32(_mm256_and_si256(_mm256_srli_epi32(Z, 7), all(63 * TEXTURE_SIDE)),
                                           _mm256_and_si256(_mm256_srli_epi32(X, 13), all(63)));
        __m256i texel = _mm256_i32gather_epi32(atlas, _mm256_add_epi32(_mm256_slli_epi32(slot, 12), texelAt), 4);

        // The ground height half a cell south-east, as HeightField::at.
        __m256i x = _mm256_add_epi32(X, all(32768)), z = _mm256_add_epi32(Z, all(32768));
        __m256i off = _mm256_cmpgt_epi32(_mm256_srli_epi32(_mm256_max_epu32(x, z), 16), all(VpolyTerrain::CELLS - 2));
        __m256i cell = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(z, 8), all(0xFF00)), _mm256_srli_epi32(x, 16));
        cell = _mm256_andnot_si256(off, cell);
        const int* cells = reinterpret_cast<const int*>(heights.cells);
        __m256i upper = _mm256_i32gather_epi32(cells, cell, 1);
        // The lower corners as the top half of a word, which ends inside the map.
        __m256i lower = _mm256_i32gather_epi32(cells, _mm256_add_epi32(cell, all(VpolyTerrain::CELLS - 2)), 1);
        __m256i h00 = _mm256_and_si256(upper, all(255)), h10 = _mm256_and_si256(_mm256_srli_epi32(upper, 8), all(255));
        __m256i h01 = _mm256_and_si256(_mm256_srli_epi32(lower, 16), all(255)), h11 = _mm256_srli_epi32(lower, 24);
        __m256i fx = _mm256_and_si256(_mm256_srli_epi32(x, 4), all(4095));
        __m256i fz = _mm256_and_si256(_mm256_srli_epi32(z, 4), all(4095));
        __m256i top = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(h10, h00), fx), _mm256_slli_epi32(h00, 12));
        __m256i bottom = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(h11, h01), fx), _mm256_slli_epi32(h01, 12));
        // (fz * (bottom - top)) >> 12 in 32 bits: the difference taken as
        // whole steps of 4096 and a remainder.
        __m256i diff = _mm256_sub_epi32(bottom, top);
        __m256i steps = _mm256_mullo_epi32(fz, _mm256_srai_epi32(diff, 12));
        __m256i rest = _mm256_srli_epi32(_mm256_mullo_epi32(fz, _mm256_and_si256(diff, all(4095))), 12);
        __m256i below = _mm256_add_epi32(top, _mm256_add_epi32(steps, rest));
        below = _mm256_blendv_epi8(below, all(heights.outside), off);

        // Shading: f = 1 + s (17.15) with s clamped to +-0.5, each texel's
        // channels times f as in shaded().
        __m256i s = _mm256_srai_epi32(_mm256_sub_epi32(H, below), 1);
        __m256i f = _mm256_add_epi32(_mm256_min_epi32(_mm256_max_epi32(s, all(-16384)), all(16384)), all(32768));
        __m256i f2 = _mm256_or_si256(f, _mm256_slli_epi32(f, 16));
        __m256i zero = _mm256_setzero_si256();
        __m256i low = _mm256_unpacklo_epi8(texel, zero), high = _mm256_unpackhi_epi8(texel, zero);
        low = _mm256_mulhi_epu16(_mm256_add_epi16(low, low), _mm256_unpacklo_epi32(f2, f2));
        high = _mm256_mulhi_epu16(_mm256_add_epi16(high, high), _mm256_unpackhi_epi32(f2, f2));
        __m256i rgb = _mm256_and_si256(_mm256_packus_epi16(low, high), all(0xFFFFFF));
        __m256i depth = _mm256_slli_epi32(_mm256_srli_epi32(_mm256_and_si256(T, all(0xFFFF)), 5), 24);
        __m256i out = _mm256_permutevar8x32_epi32(_mm256_or_si256(rgb, depth), _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
        _mm256_store_si256(reinterpret_cast<__m256i*>(pixels), out);
    }
#endif

    // The ground rows of column x painted upwards from frame index p;
    // returns how many.
    template <class Ground>
    int ground(const Ground& field, VpolyTerrain* g, int x, int p, Hit* hits) const {
        int painted = 0;
        int n = march(field, x, painted, hits);
        paint(field, g, hits, n, p);
        return painted;
    }

    // Column x: the ground marched on map g (null: none), then the sky
    // above it; hits has room for a sample per row.
    void column(VpolyTerrain* g, int x, Hit* hits) const {
        int prevTop = std::max<int>(colTop[x], top);
        int row = bottom;
        if (g && prevTop - 2 < bottom) {
            int p = bottom * stride + x;
            row -= heights.cells ? ground(heights, g, x, p, hits) : ground(flat, g, x, p, hits);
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
    void columns(VpolyTerrain* g, int left, int right) const {
        std::vector<Hit> hits(bottom - top + 1 + LANES);
        for (int x = left; x < right; x++) column(g, x, hits.data());
    }
};

Vterrain::Vterrain(int width, int height, bool ownBuffer) {
    Viewport::setWidthHeight(width, height);
    if (!ownBuffer) m_pixels = Array<int>();
}

Vterrain::~Vterrain() {
    m_pixelTexturesMap = nullptr;
    m_ground = nullptr;
    m_texLib = nullptr;
    m_sky = Array<int>();
    m_colTop = Array<short>();
}

void Vterrain::setAngle(int a) {
    m_heading = a;
    m_cos = fcos(a);
    m_sin = fsin(a);
}

void Vterrain::setHeading(int a) {
    a &= 0x7FFF;
    if (a != m_heading) setAngle(a);
}

void Vterrain::lookAt(int x, int z) { setAngle(fatan2(wrappedDiff(x, m_wx), wrappedDiff(m_wz, z))); }

void Vterrain::move(int d) { setWxyz(m_wx + fmul(d, m_sin), m_wy, m_wz - fmul(d, m_cos)); }

int Vterrain::rotateX(int a, int b) { return fmul(a, m_cos) - fmul(b, m_sin); }

int Vterrain::rotateZ(int a, int b) { return fmul(b, m_cos) + fmul(a, m_sin); }

// Ground height under (x, z); without a map the ground lies at 0.
int Vterrain::groundHeight(int x, int z) { return m_ground ? m_ground->getHeight(x, z) : 0; }

void Vterrain::setWxhz(int x, int h, int z) { setWxyz(x, groundHeight(x, z) + h, z); }

void Vterrain::setHeight(int h) {
    if (m_ground) setWxyz(m_wx, m_ground->getHeight(m_wx, m_wz) + h, m_wz);
}

void Vterrain::setAboveGround() {
    int least = groundHeight(m_wx, m_wz) + 131072;
    if (m_wy < least) setWxyz(m_wx, least, m_wz);
}

void Vterrain::setSkyGradient(int top, int bottom) {
    int rows = getHeight();
    m_sky = Array<int>(rows);
    int n = std::min(rows, m_horizon + 10);
    int step = n > 0 ? 32768 / n : 0;
    for (int i = 0; i < rows; i++) {
        if (i >= n || top == bottom) {
            m_sky[i] = bottom;
            continue;
        }
        int f = i * step, rgb = 0;
        for (int shift = 16; shift >= 0; shift -= 8) {
            int a = (top >> shift) & 255, b = (bottom >> shift) & 255;
            rgb |= (a + (((b - a) * f) >> 15)) << shift;
        }
        m_sky[i] = static_cast<int>(0xFF000000u | static_cast<uint32_t>(rgb));
    }
    m_colTop = Array<short>(getWidth());
}

void Vterrain::setScreenCoords(ref<Vsprite> s) {
    int dx = wrappedDiff(s->m_wx, m_wx), dz = wrappedDiff(m_wz, s->m_wz);
    int D = fmul(dz, m_cos) + fmul(dx, m_sin);
    // Nearer than about 8 map pixels, behind the camera or beyond 8176: hidden.
    if (static_cast<uint32_t>(D) - 0x40001u > 0xFF3FFFEu) {
        s->setExtent(0, 0, 0, 0);
        return;
    }
    int64_t k = (int64_t(1) << 39) / D;  // 512 / distance, 17.15
    int L = fmul(dx, m_cos) - fmul(dz, m_sin);
    int64_t rise = wrappedDiff(s->m_wy, m_wy);
    int x = static_cast<int>(int64_t(getWidth()) * 16384 + ((int64_t(L) * k) >> 15));
    int y = static_cast<int>(int64_t(m_horizon) * 32768 - ((rise * k) >> 15));
    int scale = static_cast<int>((int64_t(s->m_scale) * k) >> 15);
    s->rescale(x, y, scale);
    s->setZ((D >> 1) - 32768);
}

int Vterrain::cameraStamp() const {
    return wrappedSum({m_wx, m_wy, m_wz, m_heading, m_horizon, m_width, m_height});
}

void Vterrain::renderChangeDetect(int x, int y, int scale) {
    int stamp = cameraStamp();
    if (stamp == m_checksum) {
        for (ref<Vsprite> c = m_child; c; c = c->m_next) {
            int h = childStamp(c.get());
            if (h == c->m_checksum) continue;
            c->m_checksum = h;
            c->redraw();
            setScreenCoords(c);
            c->redraw();
        }
        return;
    }
    m_checksum = stamp;
    m_dirty = true;
    rescale(x, y, scale);
    redraw(m_x0, m_y0, m_x1, m_y1);
    for (ref<Vsprite> c = m_child; c; c = c->m_next) {
        c->m_checksum = childStamp(c.get());
        setScreenCoords(c);
    }
}

void Vterrain::renderTerrain() {
    if (!m_dirty || !hasOwnBuffer()) return;
    m_dirty = false;
    drawTerrain(m_pixels, getWidth(), getHeight(), 0, 0, getWidth(), getHeight());
}

void Vterrain::draw(Array<int> frame, int stride, int rows, int left, int top, int right, int bottom) {
    if (!hasOwnBuffer()) {
        drawTerrain(frame, stride, rows, left, top, right, bottom);
    } else {
        if (m_dirty) {
            if (right == getWidth() && bottom == getHeight()) m_dirty = false;
            drawTerrain(m_pixels, stride, rows, left, top, right, bottom);
        }
        copyFromOwnBuffer(frame, stride, left, top, right, bottom);
    }
    drawSprites(frame, stride, rows, left, top, right, bottom);
}

void Vterrain::copyFromOwnBuffer(Array<int> frame, int stride, int left, int top, int right, int bottom) {
    int w = getWidth();
    for (int y = top; y < bottom; y++) {
        const int* src = m_pixels.a + (y - m_y0) * w + (left - m_x0);
        std::copy(src, src + (right - left), frame.a + y * stride + left);
    }
}

void Vterrain::drawTerrain(Array<int> frame, int stride, int, int left, int top, int right, int bottom) {
    if (stride <= 0) return;
    // Never outside the frame, the sky or the column tops.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min({right, stride, m_colTop.length});
    bottom = std::min({bottom, frame.length / stride, m_sky.length});
    if (left >= right || top >= bottom) return;

    Columns c;
    c.frame = frame.a;
    c.stride = stride;
    c.top = top;
    c.bottom = bottom;
    c.cx = m_wx;
    c.cy = m_wy;
    c.cz = m_wz;
    c.cs = m_cos;
    c.sn = m_sin;
    c.hz = m_horizon;
    c.colTop = m_colTop.a;
    c.sky = m_sky.a;
    c.ownBuffer = hasOwnBuffer();
    c.waterIndex = m_waterIndex;
    if (m_ground) {
        m_ground->m_cacheRow = -1;
        c.prepare(m_ground, m_texLib);
        updatePixelTextures(c.textures);
        c.pixelTextures = m_pixelTextures.a;
        c.atlas = m_textureAtlas.data();
        c.slots = m_textureSlots.data();
        c.vectorPaint = m_vectorPaint && eightLanes();
    }

    int threads = std::max(1, m_threads);
    if (threads == 1 || !m_ground || right - left < SPLIT_MIN_COLUMNS) {
        c.columns(m_ground.get(), left, right);
        return;
    }
    // Each thread takes chunks of columns in turn, with a map copy of its own
    // (made here: reference counts are not shared between threads).
    std::vector<ref<VpolyTerrain>> maps;
    for (int i = 0; i < threads; i++) maps.push_back(queryCopy(m_ground));
    std::atomic<int> next(left);
    std::function<void(int)> job = [&](int id) {
        VpolyTerrain* map = maps[id].get();
        for (int x0 = next.fetch_add(COLUMN_CHUNK); x0 < right; x0 = next.fetch_add(COLUMN_CHUNK)) {
            c.columns(map, x0, std::min(x0 + COLUMN_CHUNK, right));
        }
    };
    ColumnThreads::shared().run(threads, job);
}

void Vterrain::updatePixelTextures(const int* const* textures) {
    VpolyTerrain* g = m_ground.get();
    std::vector<const int*> seen(textures, textures + Vpolyn::MAX_COLORS);
    if (m_pixelTexturesMap.get() == g && g->m_checksum == m_pixelTexturesStamp && seen == m_pixelTexturesSeen &&
        m_pixelTextures.length) {
        return;
    }
    m_pixelTexturesMap = m_ground;
    m_pixelTexturesStamp = g->m_checksum;
    m_pixelTexturesSeen = seen;
    std::vector<const int*> distinct;
    m_textureAtlas.clear();
    m_textureSlots.assign(Vpolyn::MAX_COLORS, 0);
    for (int i = 0; i < Vpolyn::MAX_COLORS; i++) {
        auto slot = std::find(distinct.begin(), distinct.end(), textures[i]) - distinct.begin();
        if (slot == static_cast<long>(distinct.size())) {
            distinct.push_back(textures[i]);
            m_textureAtlas.insert(m_textureAtlas.end(), textures[i], textures[i] + TEXTURE_SIDE * TEXTURE_SIDE);
        }
        m_textureSlots[i] = static_cast<signed char>(slot);
    }
    // Eight pixels at a time are read as words: room for the last one's.
    m_pixelTextures = Array<signed char>(MAP_SIDE * MAP_SIDE + 3);
    std::fill(m_pixelTextures.a, m_pixelTextures.a + m_pixelTextures.length, MIXED);
    bool whole = g->m_widthFx == MAP_SIDE << 15 && g->m_heightFx == MAP_SIDE << 15 && g->m_rowStart.length > MAP_SIDE;
    for (int row = 0; whole && row < MAP_SIDE; row++) findPixelTextures(row);
}

// The point query walks a row's crossings in table order and answers the
// colour of a crossing the point lies beyond whose successor it does not lie
// beyond (or the row's last), or 0 when the row's first crossing is not
// beyond. Over one pixel, a crossing whose sideways run ends left of the
// pixel is beyond at every point, one that starts right of it at none, and
// only those that reach into the pixel can go either way. The colours that
// can answer there are collected; where they all share one texture, its
// slot stands for the pixel.
void Vterrain::findPixelTextures(int row) {
    VpolyTerrain* g = m_ground.get();
    int start = std::clamp(g->m_rowStart[row], 0, g->m_crossings.length);
    int end = std::clamp(g->m_rowStart[row + 1], start, g->m_crossings.length);
    const int* words = g->m_crossings.a + start;
    int count = end - start;
    auto lo = [](int word) { return std::min(word & 8191, (word & 8191) + (word >> 19)); };
    auto hi = [](int word) { return std::max(word & 8191, (word & 8191) + (word >> 19)); };
    auto slot = [this](int word) { return m_textureSlots[(word >> 13) & 63]; };
    // The first pixel from which crossing i is beyond at every point.
    auto always = [&](int i) { return std::min((hi(words[i]) + 15) >> 4, MAP_SIDE); };
    constexpr signed char NONE = -2;
    signed char* out = m_pixelTextures.a + row * MAP_SIDE;
    std::fill(out, out + MAP_SIDE, NONE);
    auto add = [&](int first, int final, signed char s) {
        for (int px = std::max(first, 0); px <= std::min(final, MAP_SIDE - 1); px++) {
            if (out[px] == NONE) {
                out[px] = s;
            } else if (out[px] != s) {
                out[px] = MIXED;
            }
        }
    };
    add(0, count > 0 ? always(0) - 1 : MAP_SIDE - 1, m_textureSlots[0]);
    for (int i = 0; i < count; i++) {
        // Beyond everywhere while its successor is not: the walk may end on it.
        add(always(i), i + 1 < count ? always(i + 1) - 1 : MAP_SIDE - 1, slot(words[i]));
        // Reaching into the pixel: beyond at some of its points.
        add(lo(words[i]) >> 4, (hi(words[i]) - 1) >> 4, slot(words[i]));
    }
}

void Vterrain::drawSprites(Array<int> frame, int stride, int rows, int left, int top, int right, int bottom) {
    for (ref<Vsprite> s = m_child; s; s = s->m_next) {
        if (s->m_lib) drawSprite(s.get(), frame, stride, rows, left, top, right, bottom);
    }
}

// One child over the rectangle, then its shadow: the picture squashed to
// half height and sheared, half dark, just behind the child's depth.
void Vterrain::drawSprite(Vsprite* s, Array<int> frame, int stride, int rows, int left, int top, int right,
                          int bottom) {
    int el = s->m_x0, et = s->m_y0, er = s->m_x1, eb = s->m_y1;
    int scale = s->m_scaleNow, ox = s->m_left, oy = s->m_top, dep = s->m_z >> 15;
    int sh = s->m_shadow ? (eb - et) >> 1 : 0;
    int l = std::max(el + sh, left), tp = std::max(et, top);
    int r = std::min(er, right), b = std::min(eb, bottom);
    s->m_hidden = 0;
    if (tp < b && l < r) {
        s->m_hidden = s->m_lib->drawPicture(s->m_image, frame, stride, rows, l, tp, r, b, ox, oy, scale, dep,
                                            s->m_alpha);
    }
    if (tp >= b || sh == 0) return;
    int sl = std::max(el, left), st = eb - sh;
    if (sl >= r || std::max(st, top) >= b) return;
    ref<Vpicture> p = s->m_lib->loadPicture(s->m_image);
    if (!p) return;
    p->drawShadow(frame, stride, rows, sl, std::max(st, top), r, b, ox - sh * 32768, st * 32768, scale, dep + 1, 128);
}
