// libFuzzer target for the SWF shape reader: any bytes as a hole map (512 x
// 512, 48 colours, as the game loads it: classified, height map, drawn and
// queried) and as the wind arrow (24 x 24, two colours, turned by an angle
// taken from the input, drawn at several scales). Seeds: maps written by the
// SWF writer (testmap) and the built maps.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "Vilib.h"
#include "VpolyTerrain.h"
#include "Vswf.h"

namespace {

// The data folder of the input, for the whole run.
const std::filesystem::path& fuzzDir() {
    static const test_support::TempFolder folder("fuzz_swf");
    return folder.path();
}

void drawAt(ref<Vpolyn> poly, Array<int> frame, int side, int scale, int x0, int y0) {
    poly->m_scaleNow = scale;
    poly->m_x0 = x0;
    poly->m_y0 = y0;
    poly->draw(frame, side, side, 0, 0, side, side);
}

void loadMap() {
    ref<VpolyTerrain> map = new VpolyTerrain();
    ref<Vswf> reader = new Vswf();
    reader->make(map, String::intern("map"), 512, 512, 17000, 48, 0);
    map->classify(nullptr, 2);
    map->makeHeight();
    for (int k = 0; k < 64; k++) {
        int x = (k * 8191) % (520 * 32768) - 4 * 32768, z = (k * 7919 * 64) % (520 * 32768) - 4 * 32768;
        map->getHeight(x, z);
        map->getTexture(x, z);
        map->getRgb(x, z);
    }
    Array<int> frame(96 * 96);
    drawAt(map, frame, 96, 32768, -200, -300);
    drawAt(map, frame, 96, 5000, 0, 0);
}

void loadArrow(int angle) {
    ref<Vpolyn> arrow = new Vpolyn();
    ref<Vswf> reader = new Vswf();
    reader->make(arrow, String::intern("map"), 24, 24, 256, 2, angle);
    arrow->setColor(1, static_cast<int>(0xFFFFFFFF));
    Array<int> frame(64 * 64);
    drawAt(arrow, frame, 64, 32768, 3, 3);
    drawAt(arrow, frame, 64, 65536 + 1234, -5, 7);
    drawAt(arrow, frame, 64, 9000, 40, 40);
    for (int y = 0; y < 24 * 32768; y += 5000) arrow->getXy2(y * 3 % (24 * 32768), y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputStream::m_resourceDir = fuzzDir().string();
    FILE* f = std::fopen((fuzzDir() / "map").c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    loadMap();
    loadArrow(size > 20 ? data[size - 1] * 128 : 0);
    return 0;
}
