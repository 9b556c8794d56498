// The ground textures of a map for the ray caster: the map's distinct
// textures side by side (64 x 64 texels each: a texture's slot is its place
// here), the slot of each colour index, and per map pixel, row by row, the
// slot of the texture every point of the pixel shows (MIXED where the pixel
// holds more than one texture). Remade when the map or its textures change.
// The textures are decoded here, before a render's columns start, so that
// the column threads never touch the image library.
#pragma once

#include <vector>

#include "runtime.h"

class Vilib;
class VpolyTerrain;

class TextureAtlas {
public:
    static constexpr int SIDE = 64;      // texels along a texture
    static constexpr int MAP_SIDE = 512;  // map pixels along the map
    static constexpr signed char MIXED = -1;

    // Brings the atlas up to date with map g, its textures in lib and the
    // water's colour index.
    void update(const ref<VpolyTerrain>& g, const ref<Vilib>& lib, int waterIndex);

    const int* texels() const { return m_texels.data(); }
    const signed char* slots() const { return m_slots.data(); }  // by colour index
    const signed char* pixelSlots() const { return m_pixelSlots.a; }

private:
    void fill(const int* const* textures);
    void findPixelSlots(int row);

    std::vector<int> m_texels;
    std::vector<signed char> m_slots;
    Array<signed char> m_pixelSlots;
    ref<VpolyTerrain> m_map;
    int m_mapStamp = 0;
    std::vector<const int*> m_seen;  // the decoded texture of each colour index
};
