// Test and benchmark helper: a 512 x 512 hole map of rolling hills with a
// fairway, a green, a bunker and a pond, and an image library held in memory
// with a patterned 64 x 64 texture per ground class and a small ball.
//
//   ref<Vilib> lib = terrain_fixture::memoryLibrary();
//   ref<VpolyTerrain> map = terrain_fixture::hillyMap(lib);
//   view->m_waterIndex = terrain_fixture::WATER;
#pragma once

#include "Vilib.h"
#include "Vpicture.h"
#include "VpolyTerrain.h"

namespace terrain_fixture {

// Colour indices of the fixture map; texture picture = index + 1.
enum { ROUGH = 0, FAIRWAY = 1, GREEN = 2, SAND = 3, WATER = 4, CLASSES = 5 };
constexpr int BALL_PICTURE = 12;
constexpr int PICTURES = 13;

// A picture with decoded pixels (opacity level 7 unless the pixel is 0).
inline ref<Vpicture> memoryPicture(int w, int h, int (*pixel)(int x, int y, int seed), int seed) {
    ref<Vpicture> p = new Vpicture();
    p->m_width = static_cast<short>(w);
    p->m_height = static_cast<short>(h);
    p->m_centerX = static_cast<short>(w / 2);
    p->m_centerY = static_cast<short>(h / 2);
    p->m_format = 'r';
    p->m_pixels = Array<int>(w * h);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            int rgb = pixel(x, y, seed);
            p->m_pixels[y * w + x] = rgb == 0 ? 0 : static_cast<int>(0xE0000000u | static_cast<uint32_t>(rgb));
        }
    }
    return p;
}

// Ground texture: a base colour per class with a fine two-tone weave.
inline int textureTexel(int x, int y, int seed) {
    static const int base[PICTURES] = {0x505050, 0x2E7A2A, 0x3FA33A, 0x4CC24A, 0xD8C48A, 0x2A5EA8, 0x6B8E3A,
                                       0x7A6A4A, 0x8A9A4A, 0x5A7A3A, 0x4A6A5A, 0x6A5A4A, 0xFFFFFF};
    int c = base[seed % PICTURES];
    int d = ((x * 7 + y * 13 + ((x ^ y) & 5)) % 11) - 5;
    if (((x >> 3) + (y >> 3)) & 1) d += 6;
    int out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        int v = ((c >> shift) & 255) + d * 3;
        out |= (v < 1 ? 1 : v > 255 ? 255 : v) << shift;
    }
    return out;
}

inline int ballTexel(int x, int y, int) {
    int dx = 2 * x - 7, dy = 2 * y - 7;
    return dx * dx + dy * dy <= 64 ? 0xF4F4F0 : 0;
}

// Pictures 1..11 are ground textures, 12 an 8 x 8 ball.
inline ref<Vilib> memoryLibrary() {
    ref<Vilib> lib = new Vilib(nullptr, String::intern("no-such-library"), 0);
    lib->m_pictures = Array<ref<Vpicture>>(PICTURES);
    lib->m_count = PICTURES;
    for (int i = 1; i < BALL_PICTURE; i++) lib->m_pictures[i] = memoryPicture(64, 64, textureTexel, i);
    lib->m_pictures[BALL_PICTURE] = memoryPicture(8, 8, ballTexel, 0);
    return lib;
}

// An axis-aligned rectangle of colour index k on the background, in map pixels.
inline void addRectangle(ref<VpolyTerrain> map, int x0, int z0, int x1, int z1, int k) {
    map->line(x0 << 15, z0 << 15, x0 << 15, z1 << 15, k, 0);
    map->line(x1 << 15, z0 << 15, x1 << 15, z1 << 15, 0, k);
}

// Height value 0..255 of cell (i, j): two crossing swells and a ridge to the north.
inline int hillHeight(int i, int j) {
    int h = 70 + ((V::fsin(i * 310) * 22) >> 15) + ((V::fsin(j * 230 + i * 90) * 30) >> 15);
    int ridge = 96 - (j < 48 ? 48 - j : j - 48) * 3;
    if (ridge > 0) h += ridge;
    return h < 0 ? 0 : h > 255 ? 255 : h;
}

inline ref<VpolyTerrain> hillyMap(ref<Vilib> lib) {
    ref<VpolyTerrain> map = new VpolyTerrain();
    map->init(512, 512, 4096, 8);
    for (int k = 1; k < CLASSES; k++) map->addColor(k);
    addRectangle(map, 220, 120, 292, 470, FAIRWAY);
    addRectangle(map, 236, 60, 276, 100, GREEN);
    addRectangle(map, 300, 200, 330, 240, SAND);
    addRectangle(map, 120, 250, 200, 330, WATER);
    map->finish();
    static const int friction[CLASSES] = {16384, 9830, 9830, 19660, 32768};
    for (int k = 0; k < CLASSES; k++) {
        map->setColor(k, 0);
        map->setTexture(k, lib, k + 1);
        map->setFrictionRestitution(k, friction[k], 0);
    }
    map->makeHeight();
    for (int j = 0; j < 256; j++) {
        for (int i = 0; i < 256; i++) {
            bool pond = i >= 60 && i < 100 && j >= 125 && j < 165;
            map->m_heights[j * 256 + i] = static_cast<signed char>(pond ? 40 : hillHeight(i, j));
        }
    }
    map->m_outsideHeight = (map->m_heights[0] & 255) * 4096;
    return map;
}

}  // namespace terrain_fixture
