// Whole frames of the game on the first hole of Brambleton Classic, with the
// heads-up objects and the perspective controls on screen:
// - a turn of state 0: the drive flying in the perspective view (physics,
//   ball, shadow and trail moved, the changed rectangles drawn over the
//   copied ground), over the first two seconds of the flight;
// - a camera swing: the aim turned 1100 units (12 degrees), past the 1024
//   after which the camera follows, so the ground is ray-cast again and
//   wiped onto the screen;
// - the next hole set up on a map not loaded yet (holes 1 and 4 in turn);
// - the computer golfer's plan of the drive: the grid of shots forecast on
//   its threads, then the best few refined for a player's spread.
// Uses the build's data folder.
#include <benchmark/benchmark.h>

#include "Golf.h"
#include "Host.h"
#include "ShotPlanner.h"
#include "Vdisplay.h"
#include "Vilib.h"
#include "Vmenu.h"
#include "VpolyTerrain.h"

namespace {

const int kFlightFrames = 62;  // two seconds at 32 ms a frame

// The wipes and frame pacing wait; here a wait only moves the clock on.
class NoWaitClock : public Vclock {
public:
    int64_t nowMs() override { return m_now; }
    void sleepMs(int ms) override { m_now += ms; }
    int64_t m_now = 1000000;
};
NoWaitClock g_clock;

// The game as the main loop leaves it on the first tee, without the menus.
ref<Golf> gameOnTee(int w, int h) {
    InputStream::m_resourceDir = GOLF_DATA_DIR;
    Vclock::m_current = &g_clock;
    ref<Golf> g = new Golf();
    g->init(new Vdisplay());
    g->setWidthHeight(w, h);
    g->m_images = new Vilib(g->m_display, String::intern("golf"), 0);
    g->menuMake();
    g->sizeInit();
    g->holeInit0();
    g->menuShow(g->m_perspectiveMenu);
    g->m_soundOff = true;
    g->render();
    return g;
}

// The ball on the first tee, the camera behind it.
void onTee(Golf& g) {
    const int* row = Golf::m_holeCoords[0];
    int x = row[0] << 15, z = row[1] << 15;
    g.m_ball->setWxyz(x, g.m_terrain->getHeight(x, z), z);
    g.m_strokes = 0;
    g.holeViewChange();
}

// A drive at three quarters of the meter from the tee; the frame that turns
// the camera behind the ball is drawn before the flight starts.
void drive(Golf& g) {
    onTee(g);
    g.m_power = 4915200;
    g.ballHit();
    g.render();
}

void BM_FlightFrame(benchmark::State& state) {
    ref<Golf> g = gameOnTee(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int frames = kFlightFrames;
    for (auto _ : state) {
        if (frames == kFlightFrames || g->m_state != 0) {
            state.PauseTiming();
            drive(*g);
            frames = 0;
            state.ResumeTiming();
        }
        g->m_frameMs = 32;
        g->ballMove();
        g->render();
        frames++;
    }
    g->removeAllStar();
}
BENCHMARK(BM_FlightFrame)->Args({480, 320})->Args({960, 640})->Unit(benchmark::kMicrosecond);

void BM_CameraSwing(benchmark::State& state) {
    ref<Golf> g = gameOnTee(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int turn = 1100;
    for (auto _ : state) {
        g->aim(turn);
        g->render();
        turn = -turn;
    }
    g->removeAllStar();
}
BENCHMARK(BM_CameraSwing)->Args({480, 320})->Args({960, 640})->Unit(benchmark::kMillisecond);

void BM_NextHoleOnANewMap(benchmark::State& state) {
    ref<Golf> g = gameOnTee(480, 320);
    for (auto _ : state) {
        g->m_hole = g->m_hole == 0 ? 3 : 0;
        g->holeInit0();
        g->render();
    }
    g->removeAllStar();
}
BENCHMARK(BM_NextHoleOnANewMap)->Unit(benchmark::kMillisecond);

void BM_PlanTheDrive(benchmark::State& state) {
    ref<Golf> g = gameOnTee(480, 320);
    onTee(*g);
    ShotPlanner planner(*g);
    // Half the swings as planned, the others a couple of meter frames or an aim key off.
    std::vector<HandError> spread = {{0, 0, 0.5}, {-2, 0, 0.15}, {2, 0, 0.15}, {0, -1, 0.1}, {0, 1, 0.1}};
    for (auto _ : state) benchmark::DoNotOptimize(planner.plan(spread, spread));
    state.counters["forecasts"] = benchmark::Counter(static_cast<double>(planner.predictions()), benchmark::Counter::kAvgIterations);
    g->removeAllStar();
}
BENCHMARK(BM_PlanTheDrive)->Unit(benchmark::kMillisecond);

}  // namespace
