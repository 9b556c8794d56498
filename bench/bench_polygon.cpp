// Polygons and terrain maps on a map the size of a real one (the sample map:
// 512 x 512, 47 colours, about 6000 edges): loading it as the game does,
// filling it, point queries along rows, heights at random points and the
// textured overhead map at 480 x 320.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "DataFolder.h"
#include "DemoMap.h"
#include "StackedShapes.h"
#include "Vdisplay.h"
#include "Vilib.h"
#include "Vpicture.h"
#include "VpolyTerrain.h"
#include "Vswf.h"

namespace {

constexpr int PX = 32768;

// The sample map written once into a data folder of its own.
const test_support::DataFolder& mapFolder() {
    static test_support::DataFolder* dir = [] {
        auto* d = new test_support::DataFolder("golf-swf");
        swf::Writer writer(swf::DEMO_FRAME_TWIPS);
        writer.add(swf::demoMap().build());
        d->write("c0_holes_1-3", writer.bytes());
        return d;
    }();
    InputStream::m_resourceDir = dir->path().string();
    return *dir;
}

// Twelve 64 x 64 tiles standing in for the ground textures.
ref<Vilib> tiles() {
    ref<Vilib> lib = new Vilib(nullptr, String::intern("no such library"), 0);
    lib->m_count = 12;
    lib->m_pictures = Array<ref<Vpicture>>(12);
    for (int i = 0; i < 12; i++) {
        ref<Vpicture> p = new Vpicture();
        p->m_format = 'r';
        p->m_width = p->m_height = 64;
        p->m_pixels = Array<int>(64 * 64);
        for (int k = 0; k < 64 * 64; k++) p->m_pixels[k] = static_cast<int>(0xFF000000u) | (i * 20) << 8 | (k & 255);
        lib->m_pictures[i] = p;
    }
    return lib;
}

ref<VpolyTerrain> loadMap(ref<Vswf> reader, ref<VpolyTerrain> terrain, ref<Vilib> lib) {
    reader->make(terrain, String::intern("c0_holes_1-3"), 512, 512, 17000, 48, 0);
    terrain->classify(lib, 0);
    terrain->makeHeight();
    return terrain;
}

ref<VpolyTerrain> loadedMap() {
    mapFolder();
    return loadMap(new Vswf(), new VpolyTerrain(), tiles());
}

// Reading, scan conversion, classification and the height map, reusing the
// reader and the terrain as the game does from hole to hole.
void BM_loadMap(benchmark::State& state) {
    mapFolder();
    ref<Vswf> reader = new Vswf();
    ref<VpolyTerrain> terrain = new VpolyTerrain();
    ref<Vilib> lib = tiles();
    for (auto _ : state) benchmark::DoNotOptimize(loadMap(reader, terrain, lib).get());
    state.counters["crossings"] = terrain->m_rowStart[512];
}
BENCHMARK(BM_loadMap)->Unit(benchmark::kMillisecond);

void BM_readMap(benchmark::State& state) {
    mapFolder();
    ref<Vswf> reader = new Vswf();
    ref<VpolyTerrain> terrain = new VpolyTerrain();
    for (auto _ : state) reader->make(terrain, String::intern("c0_holes_1-3"), 512, 512, 17000, 48, 0);
}
BENCHMARK(BM_readMap)->Unit(benchmark::kMillisecond);

// Every map of the three courses in the build's data folder, read one after
// another as the game reads them.
void BM_readCourseMaps(benchmark::State& state) {
    InputStream::m_resourceDir = GOLF_DATA_DIR;
    ref<Vswf> reader = new Vswf();
    ref<VpolyTerrain> terrain = new VpolyTerrain();
    const char* holes[] = {"1-3", "4-6", "7-9", "10-12", "13-15", "16-18"};
    int64_t crossings = 0;
    for (auto _ : state) {
        crossings = 0;
        for (int course = 0; course < 3; course++) {
            for (const char* h : holes) {
                std::string name = "c" + std::to_string(course) + "_holes_" + h;
                reader->make(terrain, String::intern(name.c_str()), 512, 512, 17000, 48, 0);
                crossings += terrain->m_rowStart[512];
            }
        }
    }
    state.counters["crossings"] = static_cast<double>(crossings);
}
BENCHMARK(BM_readCourseMaps)->Unit(benchmark::kMillisecond);

// A hostile map of overlapping rectangles, hundreds to thousands of crossings
// a row: up to 400 shapes the table takes them all, from 1000 on the map is
// refused after counting its crossings.
void BM_readStackedShapes(benchmark::State& state) {
    test_support::DataFolder dir("golf-stacked");
    dir.write("stacked", swf::stackedShapes(static_cast<int>(state.range(0))));
    ref<Vswf> reader = new Vswf();
    ref<VpolyTerrain> terrain = new VpolyTerrain();
    for (auto _ : state) reader->make(terrain, String::intern("stacked"), 512, 512, 17000, 48, 0);
    state.counters["crossings"] = terrain->m_rowStart[512];
}
BENCHMARK(BM_readStackedShapes)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

void BM_makeHeight(benchmark::State& state) {
    ref<VpolyTerrain> terrain = loadedMap();
    for (auto _ : state) terrain->makeHeight();
}
BENCHMARK(BM_makeHeight)->Unit(benchmark::kMillisecond);

// The anti-aliased scan-line filler over the whole 512 x 512 map.
void BM_fillMap(benchmark::State& state) {
    ref<VpolyTerrain> terrain = loadedMap();
    for (int i = 0; i < terrain->m_ncolors; i++) terrain->m_colors[i] = static_cast<int>(0xFF000000u) | i * 0x050301;
    Array<int> frame(512 * 512);
    terrain->m_scaleNow = 32768;
    for (auto _ : state) {
        terrain->Vpolyn::draw(frame, 512, 512, 0, 0, 512, 512);
        benchmark::DoNotOptimize(frame.a);
    }
}
BENCHMARK(BM_fillMap)->Unit(benchmark::kMillisecond);

// Point queries a quarter pixel apart along every row: the cursor's walk.
void BM_getXy2AlongRows(benchmark::State& state) {
    ref<VpolyTerrain> terrain = loadedMap();
    int sum = 0;
    for (auto _ : state) {
        for (int y = 0; y < 512 * PX; y += PX) {
            for (int x = 0; x < 512 * PX; x += PX / 4) sum += terrain->getXy2(x, y + PX / 2);
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * 512 * 2048);
}
BENCHMARK(BM_getXy2AlongRows)->Unit(benchmark::kMillisecond);

void BM_getHeightRandom(benchmark::State& state) {
    ref<VpolyTerrain> terrain = loadedMap();
    std::mt19937 random(5);
    std::vector<int> points(8192);
    for (int& p : points) p = static_cast<int>(random() % (512u * PX));
    size_t k = 0;
    int sum = 0;
    for (auto _ : state) {
        sum += terrain->getHeight(points[k], points[(k + 1) & 8191]);
        k = (k + 2) & 8191;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_getHeightRandom);

// The map view's screen: 480 x 320 of the overhead map at scale 1.
void BM_overheadMap480x320(benchmark::State& state) {
    ref<VpolyTerrain> terrain = loadedMap();
    Array<int> frame(480 * 320);
    terrain->m_scaleNow = 32768;
    terrain->m_x0 = -16;
    terrain->m_y0 = -96;
    for (auto _ : state) {
        terrain->draw(frame, 480, 320, 0, 0, 480, 320);
        benchmark::DoNotOptimize(frame.a);
    }
}
BENCHMARK(BM_overheadMap480x320)->Unit(benchmark::kMillisecond);

}  // namespace
