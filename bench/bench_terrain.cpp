// The perspective view and the ball: a full ground render at three screen
// sizes (median frame over a 360-degree camera sweep, one thread and all
// cores) with a fixed 380-row ground band, the same in the game's own view
// on the first tee at four sizes and thread counts, and under a load on
// every processor (1000 frames after an untimed turn); projecting and
// drawing 20 objects over the copied ground, and one second of a drive's
// flight through Vphob::step.
//
// Uses the course map c0_holes_1-3 and the image library "golf" of the
// build's data folder; without them, the test fixture's hills.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include <atomic>
#include <thread>

#include "GameOnTee.h"
#include "TerrainFixture.h"
#include "Vdisplay.h"
#include "Vphob.h"
#include "Vswf.h"
#include "Vterrain.h"

namespace {

constexpr int PX = 32768;
constexpr int SWEEP = 64;  // headings per turn

struct Course {
    ref<VpolyTerrain> map;
    ref<Vilib> lib;
    int water = 0;
    int x = 0, z = 0;  // where the camera stands
};

// The real map as the game loads it, or the fixture.
const Course& course() {
    static Course c = [] {
        Course out;
        std::string dir = GOLF_DATA_DIR;
        if (!std::filesystem::exists(dir + "/c0_holes_1-3") || !std::filesystem::exists(dir + "/golf0.bin")) {
            out.lib = terrain_fixture::memoryLibrary();
            out.map = terrain_fixture::hillyMap(out.lib);
            out.water = terrain_fixture::WATER;
            out.x = 256 * PX, out.z = 300 * PX;
            return out;
        }
        InputStream::m_resourceDir = dir;
        out.lib = new Vilib(new Vdisplay(), String::intern("golf"), 0);
        out.map = new VpolyTerrain();
        ref<Vswf> reader = new Vswf();
        reader->make(out.map.cast<Vpolyn>(), String::intern("c0_holes_1-3"), 512, 512, 16900, 48, 0);
        int water = out.map->classify(out.lib, 0);
        out.water = water < 0 ? 0 : water;
        out.map->makeHeight();
        out.x = 89 * PX, out.z = 436 * PX;  // the first tee
        return out;
    }();
    return c;
}

ref<Vterrain> makeView(int w, int h) {
    const Course& c = course();
    ref<Vterrain> v = new Vterrain(w, h, true);
    v->m_ground = c.map;
    v->m_texLib = c.lib;
    v->m_waterIndex = c.water;
    v->setHorizon(h > 400 ? h - 380 : h - 220);
    v->setSkyGradient(static_cast<int>(0xFF005995u), static_cast<int>(0xFF3399FFu));
    v->setWxhz(c.x, 141986, c.z);
    return v;
}

// The median of frame times in milliseconds (reordering them).
double median(std::vector<double>& frames) {
    std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
    return frames[frames.size() / 2];
}

// Each iteration renders one frame of view v per heading of a full turn;
// the counter median_ms is the median frame.
void sweepView(benchmark::State& state, Vterrain* v, int threads) {
    int saved = Vterrain::m_threads;
    Vterrain::m_threads = threads;
    std::vector<double> frames;
    for (auto _ : state) {
        for (int i = 0; i < SWEEP; i++) {
            v->setHeading(i * (32768 / SWEEP));
            v->m_dirty = true;
            auto start = std::chrono::steady_clock::now();
            v->renderTerrain();
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        benchmark::DoNotOptimize(v->m_pixels.a);
    }
    state.counters["median_ms"] = median(frames);
    state.counters["threads"] = threads;
    state.SetItemsProcessed(state.iterations() * SWEEP);
    Vterrain::m_threads = saved;
}

void sweep(benchmark::State& state, int threads) {
    ref<Vterrain> v = makeView(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    sweepView(state, v.get(), threads);
}

// Threads asked for in argument 2: 0 for the game's default count.
int threadsAsked(const benchmark::State& state) {
    return state.range(2) ? static_cast<int>(state.range(2)) : Vterrain::m_threads;
}

void BM_drawTerrain(benchmark::State& state) { sweep(state, 1); }
BENCHMARK(BM_drawTerrain)->Args({480, 320})->Args({960, 640})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// Two threads, and as many as the game takes by default (the counter threads).
void BM_drawTerrainThreads(benchmark::State& state) {
    sweep(state, threadsAsked(state));
}
BENCHMARK(BM_drawTerrainThreads)
    ->ArgsProduct({{480}, {320}, {2, 0}})
    ->ArgsProduct({{960}, {640}, {2, 0}})
    ->ArgsProduct({{1920}, {1080}, {2, 0}})
    ->Unit(benchmark::kMillisecond);

// The ground of the game's own perspective view on the first tee, with the
// horizon, eye height and objects the game sets at that size: most of the
// screen is ground.
void BM_gameView(benchmark::State& state) {
    ref<Golf> g = bench_game::gameOnTee(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    sweepView(state, g->m_perspective.get(), threadsAsked(state));
    g->removeAllStar();
}
BENCHMARK(BM_gameView)
    ->ArgsProduct({{480}, {320}, {1, 2, 4, 8, 0}})
    ->ArgsProduct({{960}, {640}, {1, 2, 4, 8, 0}})
    ->ArgsProduct({{1920}, {1080}, {1, 2, 4, 8, 0}})
    ->ArgsProduct({{2560}, {1440}, {1, 2, 4, 8, 0}})
    ->Unit(benchmark::kMillisecond);

// The same view at 1920x1080 with all threads while every processor is
// busy with other work: the counter p99_over_median is the 99th percentile
// frame over the median one.
void BM_gameViewUnderLoad(benchmark::State& state) {
    ref<Golf> g = bench_game::gameOnTee(1920, 1080);
    Vterrain* v = g->m_perspective.get();
    std::atomic<bool> stop(false);
    std::vector<std::thread> load;
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); i++) {
        load.emplace_back([&stop] {
            while (!stop.load(std::memory_order_relaxed)) {
            }
        });
    }
    int heading = 0;
    auto frame = [&] {
        v->setHeading(heading += 32768 / SWEEP);
        v->m_dirty = true;
        auto start = std::chrono::steady_clock::now();
        v->renderTerrain();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    // A turn untimed first: the workers start, and the load settles.
    for (int i = 0; i < SWEEP; i++) frame();
    std::vector<double> frames;
    for (auto _ : state) frames.push_back(frame());
    stop = true;
    for (std::thread& t : load) t.join();
    std::sort(frames.begin(), frames.end());
    // The 99th percentile by nearest rank: the frame that 99 in 100 are no slower than.
    size_t rank99 = (frames.size() * 99 + 99) / 100;
    double mid = frames[frames.size() / 2], p99 = frames[rank99 - 1];
    state.counters["median_ms"] = mid;
    state.counters["p99_ms"] = p99;
    state.counters["p99_over_median"] = p99 / mid;
    g->removeAllStar();
}
BENCHMARK(BM_gameViewUnderLoad)->Iterations(1000)->Unit(benchmark::kMillisecond);

// 20 objects on the ground ahead, re-projected and drawn over the copied ground each frame.
void BM_sprites(benchmark::State& state) {
    const Course& c = course();
    int w = 480, h = 320;
    ref<Viewport> screen = new Viewport();
    screen->setWidthHeight(w, h);
    ref<Vterrain> v = makeView(w, h);
    v->lookAt(c.x, c.z - 100 * PX);
    screen->add(v.get());
    std::vector<ref<Vsprite>> sprites;
    for (int i = 0; i < 20; i++) {
        int picture = c.lib->getPicture(26) ? (i % 2 ? 26 : 25) : terrain_fixture::BALL_PICTURE;
        ref<Vsprite> s = new Vsprite(v.get(), c.lib, picture, 0, 0);
        s->setScale(1092);
        s->m_shadow = true;
        int x = c.x + ((i % 5) - 2) * 12 * PX, z = c.z - (20 + (i / 5) * 25) * PX;
        s->setWxyz(x, c.map->getHeight(x, z), z);
        sprites.push_back(s);
    }
    screen->render();
    int frame = 0;
    for (auto _ : state) {
        for (ref<Vsprite>& s : sprites) {
            v->setScreenCoords(s);
            s->addWxyz(frame & 1 ? PX / 4 : -PX / 4, 0, 0);
        }
        v->draw(screen->m_pixels, w, h, 0, 0, w, h);
        benchmark::DoNotOptimize(screen->m_pixels.a);
        frame++;
    }
    screen->removeAllStar();
}
BENCHMARK(BM_sprites)->Unit(benchmark::kMicrosecond);

// A drive from the tee: one second of flight in frames of 32 ms.
void BM_phobStep(benchmark::State& state) {
    const Course& c = course();
    Vphob::m_gravity = -359834;
    ref<Vphob> ball = new Vphob();
    ball->setGround(c.map);
    for (auto _ : state) {
        ball->setPosition(c.x, c.map->getHeight(c.x, c.z), c.z);
        ball->setVelocity(-2 * PX, 17 * PX, -72 * PX);
        for (int f = 0; f < 32; f++) ball->step(1024);
        benchmark::DoNotOptimize(ball->m_position->m_x);
    }
}
BENCHMARK(BM_phobStep)->Unit(benchmark::kMicrosecond);

}  // namespace
