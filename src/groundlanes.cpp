// Built for AVX2. It calls no inline function or template of the other
// files (slotOfMixedPixel is out of line): a copy of one compiled here could stand in
// for theirs on every processor.
#include "GroundLanes.h"

#include <immintrin.h>

#include "TextureAtlas.h"

namespace {

constexpr int LANES = GroundColumns::LANES;
constexpr int TEXTURE_SIDE = TextureAtlas::SIDE;

__m256i all(int v) { return _mm256_set1_epi32(v); }

}  // namespace

void groundPixelsEightAtOnce(const GroundColumns& c, VpolyTerrain* g, GroundColumns::Cache& cache,
                             const GroundColumns::Hit* h, int count, int* pixels) {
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
    __m256i word = _mm256_i32gather_epi32(reinterpret_cast<const int*>(c.pixelTextures),
                                          _mm256_andnot_si256(offMap, pixel), 1);
    __m256i slot = _mm256_srai_epi32(_mm256_slli_epi32(word, 24), 24);
    slot = _mm256_blendv_epi8(slot, all(c.slots[c.waterIndex]), offMap);
    int mixed = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(slot, all(TextureAtlas::MIXED))));
    if (mixed) {
        alignas(32) int lanes[LANES];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), slot);
        for (int k = 0; k < LANES; k++) {
            const GroundColumns::Hit& s = h[ORDER[k]];
            if (mixed >> k & 1) lanes[k] = ORDER[k] < count ? c.slotOfMixedPixel(g, cache, s.X, s.Z) : 0;
        }
        slot = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes));
    }
    __m256i texelAt = _mm256_add_epi32(_mm256_and_si256(_mm256_srli_epi32(Z, 7), all(63 * TEXTURE_SIDE)),
                                       _mm256_and_si256(_mm256_srli_epi32(X, 13), all(63)));
    __m256i texel = _mm256_i32gather_epi32(c.atlas, _mm256_add_epi32(_mm256_slli_epi32(slot, 12), texelAt), 4);

    // The ground height half a cell south-east, as HeightField::at.
    __m256i x = _mm256_add_epi32(X, all(32768)), z = _mm256_add_epi32(Z, all(32768));
    __m256i off = _mm256_cmpgt_epi32(_mm256_srli_epi32(_mm256_max_epu32(x, z), 16), all(VpolyTerrain::CELLS - 2));
    __m256i cell = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(z, 8), all(0xFF00)), _mm256_srli_epi32(x, 16));
    cell = _mm256_andnot_si256(off, cell);
    const int* cells = reinterpret_cast<const int*>(c.heights.cells);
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
    below = _mm256_blendv_epi8(below, all(c.heights.outside), off);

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
