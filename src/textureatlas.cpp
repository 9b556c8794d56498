#include "TextureAtlas.h"

#include <algorithm>

#include "Vilib.h"
#include "Vpicture.h"
#include "VpolyTerrain.h"

namespace {

// Shown where a ground texture picture is missing or too small.
constexpr int PLAIN_TEXEL = static_cast<int>(0xFF808080u);

const int* plainTexture() {
    static const std::vector<int> plain(TextureAtlas::SIDE * TextureAtlas::SIDE, PLAIN_TEXEL);
    return plain.data();
}

// The decoded texture of colour index i of map g; plain where it is missing.
// held keeps the pixels alive while the atlas copies them.
const int* texture(const ref<VpolyTerrain>& g, const ref<Vilib>& lib, int i, std::vector<Array<int>>& held) {
    ref<Vpicture> p = lib && i < g->m_textures.length ? lib->loadPicture(g->m_textures[i]) : nullptr;
    if (!p || p->m_pixels.length < TextureAtlas::SIDE * TextureAtlas::SIDE) return plainTexture();
    held.push_back(p->m_pixels);
    return p->m_pixels.a;
}

}  // namespace

void TextureAtlas::update(const ref<VpolyTerrain>& g, const ref<Vilib>& lib, int waterIndex) {
    const int* textures[Vpolyn::MAX_COLORS];
    std::vector<Array<int>> held;
    for (int i = 0; i < Vpolyn::MAX_COLORS; i++) textures[i] = plainTexture();
    for (int i = 0; i < g->m_ncolors && i < Vpolyn::MAX_COLORS; i++) textures[i] = texture(g, lib, i, held);
    textures[waterIndex] = texture(g, lib, waterIndex, held);

    std::vector<const int*> seen(textures, textures + Vpolyn::MAX_COLORS);
    if (m_map == g && g->m_checksum == m_mapStamp && seen == m_seen && m_pixelSlots.length) return;
    m_map = g;
    m_mapStamp = g->m_checksum;
    m_seen = seen;
    fill(textures);
}

void TextureAtlas::fill(const int* const* textures) {
    std::vector<const int*> distinct;
    m_texels.clear();
    m_slots.assign(Vpolyn::MAX_COLORS, 0);
    for (int i = 0; i < Vpolyn::MAX_COLORS; i++) {
        auto slot = std::find(distinct.begin(), distinct.end(), textures[i]) - distinct.begin();
        if (slot == static_cast<long>(distinct.size())) {
            distinct.push_back(textures[i]);
            m_texels.insert(m_texels.end(), textures[i], textures[i] + SIDE * SIDE);
        }
        m_slots[i] = static_cast<signed char>(slot);
    }
    // Eight pixels at a time are read as words: room for the last one's.
    m_pixelSlots = Array<signed char>(MAP_SIDE * MAP_SIDE + 3);
    std::fill(m_pixelSlots.a, m_pixelSlots.a + m_pixelSlots.length, MIXED);
    const VpolyTerrain* g = m_map.get();
    bool whole = g->m_widthFx == MAP_SIDE << 15 && g->m_heightFx == MAP_SIDE << 15 && g->m_rowStart.length > MAP_SIDE;
    for (int row = 0; whole && row < MAP_SIDE; row++) findPixelSlots(row);
}

// The point query walks a row's crossings in table order and answers the
// colour of a crossing the point lies beyond whose successor it does not lie
// beyond (or the row's last), or 0 when the row's first crossing is not
// beyond. Over one pixel, a crossing whose sideways run ends left of the
// pixel is beyond at every point, one that starts right of it at none, and
// only those that reach into the pixel can go either way. The colours that
// can answer there are collected; where they all share one texture, its
// slot stands for the pixel.
void TextureAtlas::findPixelSlots(int row) {
    const VpolyTerrain* g = m_map.get();
    int start = std::clamp(g->m_rowStart[row], 0, g->m_crossings.length);
    int end = std::clamp(g->m_rowStart[row + 1], start, g->m_crossings.length);
    const int* words = g->m_crossings.a + start;
    int count = end - start;
    auto lo = [](int word) { return std::min(word & 8191, (word & 8191) + (word >> 19)); };
    auto hi = [](int word) { return std::max(word & 8191, (word & 8191) + (word >> 19)); };
    auto slot = [this](int word) { return m_slots[(word >> 13) & 63]; };
    // The first pixel from which crossing i is beyond at every point.
    auto always = [&](int i) { return std::min((hi(words[i]) + 15) >> 4, MAP_SIDE); };
    constexpr signed char NONE = -2;
    signed char* out = m_pixelSlots.a + row * MAP_SIDE;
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
    add(0, count > 0 ? always(0) - 1 : MAP_SIDE - 1, m_slots[0]);
    for (int i = 0; i < count; i++) {
        // Beyond everywhere while its successor is not: the walk may end on it.
        add(always(i), i + 1 < count ? always(i + 1) - 1 : MAP_SIDE - 1, slot(words[i]));
        // Reaching into the pixel: beyond at some of its points.
        add(lo(words[i]) >> 4, (hi(words[i]) - 1) >> 4, slot(words[i]));
    }
}
