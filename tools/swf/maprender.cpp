// maprender: draws a hole map through the game's own reader and terrain.
//
//   maprender MAP OUT [--course N] [--data DIR]
//
// MAP is an SWF map file (any folder). It is read by Vswf into a 512 x 512
// VpolyTerrain exactly as the game loads a hole map (48 colours, 17000 words),
// classified for course N (0, 1 or 2; default 0) and given its height map.
// Textures come from the image library "golf" in DIR (default: the folder of
// MAP); where the library or a texture is missing, plain stand-in tiles in
// the colours of the ground classes are used. Writes
//   OUT_map.png      the overhead map as the game draws it (textured, slope-shaded)
//   OUT_classes.png  the ground classes in false colour (per texture picture),
//                    drawn anti-aliased by the polygon's own filler
//   OUT_height.png   the smoothed height map, lowest blue to highest white, with
//                    a contour line every half yard
// and prints one line: colours, edges, crossings and the load time.
// Exit status 0 on success, 1 on bad arguments or a missing map, 2 when a
// PNG cannot be written.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "GameCodes.h"
#include "PngWriter.h"
#include "Vdisplay.h"
#include "Vilib.h"
#include "Vpicture.h"
#include "VpolyTerrain.h"
#include "Vswf.h"

namespace {

constexpr int MAP_SIZE = 512;
constexpr int MAP_CAPACITY = 17000;
constexpr int MAP_COLORS = 48;
constexpr int TEXTURES = Picture::Rock + 1;  // the ground textures are pictures 1 to 11
// Height between contour lines: 4 steps, half a yard.
constexpr int CONTOUR = 4 * 4096;

// A terrain that counts the straight edges it is given.
class CountingTerrain : public VpolyTerrain {
public:
    void line(int x0, int y0, int x1, int y1, int color0, int color1) override {
        edges++;
        VpolyTerrain::line(x0, y0, x1, y1, color0, color1);
    }
    int edges = 0;
};

// False colours of the texture pictures: rough, fairway, water, green,
// scrub, sand, desert, woodland, meadow, heather, rock.
const uint32_t CLASS_COLORS[TEXTURES] = {0x000000, 0x3A6A22, 0x5FA83A, 0x2A5FA8, 0x8CD860, 0x8A8A50,
                                         0xD8C890, 0xC8A870, 0x6A4A22, 0x78A048, 0x8A5A8A, 0x808080};


// A 64 x 64 tile of the class colour with a little grain, as a decoded picture.
ref<Vpicture> standInTile(int picture) {
    ref<Vpicture> p = new Vpicture();
    p->m_format = 'r';
    p->m_width = p->m_height = 64;
    p->m_pixels = Array<int>(64 * 64);
    uint32_t seed = 2166136261u ^ uint32_t(picture);
    for (int k = 0; k < 64 * 64; k++) {
        seed = seed * 1664525u + 1013904223u;
        int grain = int((seed >> 24) % 17) - 8;
        uint32_t c = CLASS_COLORS[picture];
        uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            int v = std::clamp(int((c >> shift) & 255) + grain, 0, 255);
            out |= uint32_t(v) << shift;
        }
        p->m_pixels[k] = int(out);
    }
    return p;
}

// The game's image library, with stand-ins for every ground texture it lacks.
ref<Vilib> textureLibrary(const std::string& dir, bool& standIns) {
    InputStream::m_resourceDir = dir;
    ref<Vilib> lib = new Vilib(new Vdisplay(), String::intern("golf"), 0);
    standIns = false;
    if (lib->m_count < TEXTURES) {
        Array<ref<Vpicture>> pictures(TEXTURES);
        for (int i = 0; i < lib->m_count; i++) pictures[i] = lib->m_pictures[i];
        lib->m_pictures = pictures;
        lib->m_count = TEXTURES;
    }
    for (int i = Picture::Rough; i < TEXTURES; i++) {
        ref<Vpicture> p = lib->loadPicture(i);
        if (!p || p->m_width != 64 || p->m_height != 64 || p->m_pixels.length < 64 * 64) {
            lib->m_pictures[i] = standInTile(i);
            standIns = true;
        }
    }
    return lib;
}

std::vector<uint32_t> overhead(ref<VpolyTerrain> t) {
    Array<int> frame(MAP_SIZE * MAP_SIZE);
    t->m_scaleNow = 32768;
    t->m_x0 = t->m_y0 = 0;
    t->draw(frame, MAP_SIZE, MAP_SIZE, 0, 0, MAP_SIZE, MAP_SIZE);
    std::vector<uint32_t> out(frame.a, frame.a + frame.length);
    return out;
}

// The ground classes drawn by the polygon's own anti-aliased filler, with
// each colour index showing the false colour of its texture.
std::vector<uint32_t> classes(ref<VpolyTerrain> t) {
    Array<int> heights(t->m_colors.length);
    std::copy_n(t->m_colors.a, heights.length, heights.a);
    for (int i = 0; i < t->m_ncolors; i++) {
        int texture = t->m_textures[i];
        t->m_colors[i] = int(0xFF000000u | (texture >= 0 && texture < TEXTURES ? CLASS_COLORS[texture] : 0xFF00FF));
    }
    Array<int> frame(MAP_SIZE * MAP_SIZE);
    t->m_scaleNow = 32768;
    t->m_x0 = t->m_y0 = 0;
    t->Vpolyn::draw(frame, MAP_SIZE, MAP_SIZE, 0, 0, MAP_SIZE, MAP_SIZE);
    t->m_colors = heights;
    return std::vector<uint32_t>(frame.a, frame.a + frame.length);
}

// Height as deep blue through green and brown to white from the map's lowest
// to its highest ground, darker on the contour lines.
uint32_t heightColor(double t, bool contour) {
    static const uint32_t ramp[] = {0x102060, 0x2E8B57, 0x9ACD32, 0xC8A060, 0x8B5A2B, 0xFFFFFF};
    double scaled = std::clamp(t, 0.0, 1.0) * 5;
    int segment = std::min(int(scaled), 4);
    double f = scaled - segment;
    uint32_t a = ramp[segment], b = ramp[segment + 1], out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int ca = (a >> shift) & 255, cb = (b >> shift) & 255;
        int c = int(ca + (cb - ca) * f);
        out |= uint32_t(contour ? c * 2 / 3 : c) << shift;
    }
    return out;
}

// The last row and column of cells only serve as neighbours: samples stay inside.
std::vector<uint32_t> heights(ref<VpolyTerrain> t) {
    const int last = 255 * 65536 - 1;
    auto level = [&](int x, int y) { return t->getHeight(std::min(x * 32768, last), std::min(y * 32768, last)); };
    // The colour range leaves out the map's right edge, where the closing
    // boundary of every row puts the outside's height into the last cells.
    int low = INT32_MAX, high = INT32_MIN;
    for (int y = 0; y < MAP_SIZE; y++) {
        for (int x = 0; x < MAP_SIZE - 8; x++) {
            low = std::min(low, level(x, y));
            high = std::max(high, level(x, y));
        }
    }
    std::vector<uint32_t> out(MAP_SIZE * MAP_SIZE);
    for (int y = 0; y < MAP_SIZE; y++) {
        for (int x = 0; x < MAP_SIZE; x++) {
            int h = level(x, y), band = h / CONTOUR;
            bool contour = band != level(x + 1, y) / CONTOUR || band != level(x, y + 1) / CONTOUR;
            out[y * MAP_SIZE + x] = heightColor(double(h - low) / std::max(high - low, 1), contour);
        }
    }
    return out;
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: maprender MAP OUT [--course N] [--data DIR]\n");
        return 1;
    }
    std::filesystem::path map = argv[1];
    std::string out = argv[2];
    int course = 0;
    std::string dataDir = map.parent_path().empty() ? "." : map.parent_path().string();
    for (int i = 3; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--course")) {
            course = atoi(argv[i + 1]);
        } else if (!strcmp(argv[i], "--data")) {
            dataDir = argv[i + 1];
        } else {
            fprintf(stderr, "maprender: unknown option %s\n", argv[i]);
            return 1;
        }
    }
    if (!std::filesystem::is_regular_file(map)) {
        fprintf(stderr, "maprender: no map file %s\n", map.c_str());
        return 1;
    }

    bool standIns = false;
    ref<Vilib> lib = textureLibrary(dataDir, standIns);
    InputStream::m_resourceDir = map.parent_path().empty() ? "." : map.parent_path().string();
    ref<CountingTerrain> terrain = new CountingTerrain();
    ref<Vswf> reader = new Vswf();

    auto start = std::chrono::steady_clock::now();
    reader->make(terrain, String::copyOf(map.filename().c_str(), int(map.filename().string().size())), MAP_SIZE,
                 MAP_SIZE, MAP_CAPACITY, MAP_COLORS, 0);
    double readMs = msSince(start);
    int colors = terrain->m_ncolors - 1;
    terrain->classify(lib, course);
    terrain->makeHeight();
    double totalMs = msSince(start);

    printf("%s: colours %d, edges %d, crossings %d, load %.2f ms (reading and scan conversion %.2f ms)%s\n",
           map.filename().c_str(), colors, terrain->edges, terrain->m_rowStart[MAP_SIZE], totalMs, readMs,
           standIns ? ", stand-in textures" : "");
    bool ok = PngWriter::writeRgb(out + "_map.png", overhead(terrain).data(), MAP_SIZE, MAP_SIZE) &&
              PngWriter::writeRgb(out + "_classes.png", classes(terrain).data(), MAP_SIZE, MAP_SIZE) &&
              PngWriter::writeRgb(out + "_height.png", heights(terrain).data(), MAP_SIZE, MAP_SIZE);
    if (!ok) {
        fprintf(stderr, "maprender: cannot write %s_*.png\n", out.c_str());
        return 2;
    }
    return 0;
}
