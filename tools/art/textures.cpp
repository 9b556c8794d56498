// The ground textures: 64 x 64 tiles that repeat without seams. One tile spans
// 16 yards in the perspective view and 32 on the map, so they carry fine detail
// and gentle mottling only: no feature strong enough to show as a grid. Their
// brightness stays near the middle so that slope shading (up to +-50 %) has room.
#include <cmath>

#include "art.h"
#include "noise.h"
#include "raster.h"

namespace art {
namespace {

constexpr int kSize = 64;
constexpr float kPiFloat = float(kPi);  // the textures are drawn in float

float unit(int p) { return (p + 0.5f) / kSize; }

// Per-texel grain smeared along a direction: short grass blades.
float blades(int x, int y, uint32_t seed, int length, int dx, int dy) {
    float sum = 0;
    for (int i = 0; i < length; ++i) sum += hash01((x + i * dx + kSize * 4) % kSize, (y + i * dy + kSize * 4) % kSize, seed);
    return sum / length;
}

Rgb grass(int x, int y, Rgb dark, Rgb light, uint32_t seed, float mottle, float grain, int bladeLen) {
    float u = unit(x), v = unit(y);
    float m = fbm(u, v, 4, 4, seed, 0.75f);  // weight on the fine octaves: no blotches to repeat
    float b = blades(x, y, seed + 11, bladeLen, 0, 1);
    float t = 0.5f + (m - 0.5f) * mottle * 2.2f + (b - 0.5f) * grain * 2.0f;
    float fleck = hash01(x, y, seed + 5);
    Rgb c = mix(dark, light, std::clamp(t, 0.0f, 1.0f));
    if (fleck > 0.985f) c = mix(c, light, 0.5f);
    return c;
}

Raster rough() {
    Raster r(kSize, kSize);
    r.fill([](int x, int y) {
        Rgb c = grass(x, y, rgb(0x2E5418), rgb(0x6A9A34), 101, 0.4f, 0.55f, 3);
        float clump = fbm(unit(x), unit(y), 8, 2, 133);
        return scale(c, 0.9f + 0.2f * clump);
    });
    return r;
}

Raster fairway() {
    Raster r(kSize, kSize);
    r.fill([](int x, int y) { return grass(x, y, rgb(0x4C8A2C), rgb(0x78B046), 202, 0.40f, 0.30f, 2); });
    return r;
}

Raster green() {
    Raster r(kSize, kSize);
    r.fill([](int x, int y) { return grass(x, y, rgb(0x42983C), rgb(0x6AC25A), 303, 0.34f, 0.22f, 1); });
    return r;
}

Raster water() {
    Raster r(kSize, kSize);
    HeightField h(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float u = unit(x), v = unit(y);
            // Wavelets stretched along the wind: noise sampled on a sheared,
            // squeezed grid (whole-number factors keep it tiling).
            h.at(x, y) = fbm(u, 3 * v + u, 4, 3, 424, 0.6f) + 0.5f * fbm(2 * u - v, v, 4, 2, 434);
        }
    r.fill([&](int x, int y) {
        float depth = fbm(unit(x), unit(y), 2, 3, 414);
        Rgb c = mix(rgb(0x1C5282), rgb(0x2C6CA0), depth);
        float l = h.light(x, y, 2.2f);
        c = scale(c, std::clamp(l, 0.8f, 1.2f));
        if (l > 1.28f) c = mix(c, rgb(0x8CBCE0), std::min(0.7f, (l - 1.28f) * 2.5f));
        return c;
    });
    return r;
}

Raster sand(Rgb dark, Rgb light, uint32_t seed, float ripple) {
    Raster r(kSize, kSize);
    HeightField h(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float u = unit(x), v = unit(y);
            float warp = fbm(u, v, 2, 2, seed) * 3;
            h.at(x, y) = ripple * std::sin(2 * kPiFloat * (2 * u + 3 * v) + warp) + 0.5f * (hash01(x, y, seed + 1) - 0.5f);
        }
    r.fill([&](int x, int y) {
        float m = fbm(unit(x), unit(y), 4, 3, seed + 2);
        Rgb c = mix(dark, light, m);
        c = scale(c, h.light(x, y, 0.35f));
        float speck = hash01(x, y, seed + 3);
        if (speck > 0.96f) c = scale(c, 0.82f);
        else if (speck < 0.03f) c = scale(c, 1.12f);
        return c;
    });
    return r;
}

// Leaf litter under trees: overlapping leaves in browns, moss between them.
Raster woodlandFloor() {
    Raster r(kSize, kSize);
    r.fill([](int x, int y) {
        Rgb moss = grass(x, y, rgb(0x2E4418), rgb(0x4E6A28), 828, 0.5f, 0.4f, 2);
        return mix(rgb(0x3A2A16), moss, fbm(unit(x), unit(y), 4, 3, 818));
    });
    const Rgb tones[] = {rgb(0x6A4820), rgb(0x7E5626), rgb(0x8A6A30), rgb(0x5A3E1E), rgb(0x946A2C), rgb(0x6E6030)};
    scatter(kSize, 150, 808, 2.2f, 3.8f, 1.0f, [&](int px, int py, float lx, float ly, const Splat& s) {
        float e = lx * lx + ly * ly * 4;  // leaves twice as long as wide
        if (e > 1) return;
        Rgb c = tones[s.index % 6];
        float vein = std::abs(ly) < 0.08f ? 0.85f : 1.0f;
        float lit = 1.05f - 0.25f * (lx + ly) - 0.2f * e;
        r.at(px, py) = scale(c, lit * vein);
    });
    return r;
}

// Long meadow rough outside the holes: darker, with clover and a few flowers.
Raster meadow() {
    Raster r(kSize, kSize);
    r.fill([](int x, int y) { return grass(x, y, rgb(0x24461A), rgb(0x4E7E2C), 909, 0.35f, 0.6f, 3); });
    scatter(kSize, 14, 919, 0.8f, 1.3f, 1.0f, [&](int px, int py, float lx, float ly, const Splat& s) {
        float d = lx * lx + ly * ly;
        if (d > 1) return;
        Rgb petal = s.index % 3 ? rgb(0xC8BE6A) : rgb(0xB4B2A4);
        r.at(px, py) = mix(r.at(px, py), petal, 0.7f * (1 - d));
    });
    return r;
}

// Desert scrub: sandy ground with dry tufts that cast short shadows to the lower right.
Raster scrub() {
    Raster r = sand(rgb(0x8E744C), rgb(0xAC9060), 525, 0.15f);
    HeightField h(kSize, kSize);
    scatter(kSize, 26, 505, 1.6f, 3.2f, 1.0f, [&](int px, int py, float lx, float ly, const Splat&) {
        float d = std::sqrt(lx * lx + ly * ly);
        h.at(px, py) = std::max(h.at(px, py), 1 - d);
    });
    Raster ground = r;
    r.fill([&](int x, int y) {
        Rgb c = ground.at(x, y);
        float tuft = h.at(x, y);
        if (tuft <= 0 && h.at(x - 1, y - 1) > 0.05f) c = scale(c, 0.82f);
        if (tuft > 0) {
            float b = blades(x, y, 535, 2, 1, 1);
            Rgb leaf = mix(rgb(0x5E5A30), rgb(0x8A8448), b);
            c = mix(c, scale(leaf, std::clamp(h.light(x, y, 1.2f), 0.8f, 1.2f)), std::min(1.0f, tuft * 2.5f));
        }
        return c;
    });
    return r;
}

// Dry desert floor: red-brown sand with wind ripples and scattered pebbles.
Raster desertFloor() {
    Raster base = sand(rgb(0x94603A), rgb(0xB07A4C), 707, 0.18f);
    Raster r(kSize, kSize);
    r.fill([&](int x, int y) {
        Rgb c = base.at(x, y);
        Cell p = cellular(unit(x), unit(y), 12, 717);
        float radius = 0.12f + 0.12f * hash01(p.id, 1, 727);
        if (p.id % 3 == 0) {
            if (p.d1 < radius) {
                Rgb stone = mix(rgb(0x6E5C4A), rgb(0x9A8A74), hash01(p.id, 2, 737));
                float lit = 1.1f - 0.5f * (unit(x) - p.cx + unit(y) - p.cy) * 12 / radius;
                c = scale(stone, std::clamp(lit, 0.75f, 1.2f));
            } else {
                Cell s = cellular(unit(x) - 1.0f / kSize, unit(y) - 1.0f / kSize, 12, 717);
                if (s.id == p.id && s.d1 < radius) c = scale(c, 0.8f);
            }
        }
        return c;
    });
    return r;
}

// Mountain heather: purple-brown clumps among dark green, pink flower flecks.
Raster heather() {
    Raster r(kSize, kSize);
    r.fill([](int x, int y) {
        float u = unit(x), v = unit(y);
        float m = fbm(u, v, 8, 3, 1010, 0.7f);
        float b = blades(x, y, 1020, 3, 1, 1);
        Rgb plant = mix(rgb(0x44502C), rgb(0x74486E), std::clamp((m - 0.3f) * 1.8f, 0.0f, 1.0f));
        Rgb c = scale(plant, 0.72f + 0.5f * b);
        float f = hash01(x, y, 1030);
        if (m > 0.45f && f > 0.9f) c = mix(c, rgb(0xB07AA4), 0.6f);
        return c;
    });
    return r;
}

// Bare rock and scree: grey plates with dark cracks and lichen.
Raster rock() {
    Raster r(kSize, kSize);
    HeightField h(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float u = unit(x), v = unit(y);
            Cell c = cellular(u, v, 4, 1111);
            h.at(x, y) = 0.5f * std::min(1.0f, (c.d2 - c.d1) * 2) + 0.9f * fbm(u, v, 4, 4, 1121);
        }
    r.fill([&](int x, int y) {
        float u = unit(x), v = unit(y);
        Cell c = cellular(u, v, 4, 1111);
        Rgb stone = mix(rgb(0x706C66), rgb(0x8C887E), hash01(c.id, 3, 1131));
        Rgb col = scale(stone, std::clamp(h.light(x, y, 1.6f), 0.75f, 1.25f) * (0.92f + 0.16f * hash01(x, y, 1141)));
        float crack = std::clamp((c.d2 - c.d1) * 10, 0.0f, 1.0f);
        col = mix(scale(stone, 0.72f), col, 0.5f + 0.5f * crack);
        float lichen = fbm(u, v, 8, 3, 1151);
        if (lichen > 0.64f) col = mix(col, rgb(0x8C9050), std::min(0.55f, (lichen - 0.64f) * 6));
        return col;
    });
    return r;
}

}  // namespace

bool writeTextures(const std::string& dir) {
    struct Item {
        const char* name;
        Raster (*make)();
    };
    const Item items[] = {
        {"t01_rough.png", rough},       {"t02_fairway.png", fairway},  {"t03_water.png", water},
        {"t04_green.png", green},       {"t05_scrub.png", scrub},      {"t07_desert.png", desertFloor},
        {"t08_woodland.png", woodlandFloor}, {"t09_meadow.png", meadow}, {"t10_heather.png", heather},
        {"t11_rock.png", rock},
    };
    bool ok = sand(rgb(0x9E8C62), rgb(0xBEAA7C), 606, 0.25f).writePng(dir + "/t06_sand.png");
    for (const Item& i : items) ok = i.make().writePng(dir + "/" + i.name) && ok;
    return ok;
}

}  // namespace art
