// Whole frames of the game on the first hole of Brambleton Classic, with the
// heads-up objects and the perspective controls on screen:
// - a turn of state 0: the drive flying in the perspective view (physics,
//   ball, shadow and trail moved, the changed rectangles drawn over the
//   copied ground), over the first two seconds of the flight;
// - a camera swing: the aim turned 1100 units (12 degrees), past the 1024
//   after which the camera follows, so the ground is ray-cast again and
//   wiped onto the screen;
// - the next hole set up on a map not loaded yet (holes 1 and 4 in turn)
//   and wiped onto the screen;
// - the computer golfer's plan of the drive: the grid of shots forecast on
//   its threads, then the best few refined for a player's spread.
// Uses the build's data folder.
#include <benchmark/benchmark.h>

#include "GameOnTee.h"
#include "GolferHand.h"
#include "ShotPlanner.h"
#include "VpolyTerrain.h"

namespace {

using bench_game::gameOnTee;

const int kFlightFrames = 62;  // two seconds at 32 ms a frame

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
BENCHMARK(BM_CameraSwing)->Args({480, 320})->Args({960, 640})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void BM_NextHoleOnANewMap(benchmark::State& state) {
    ref<Golf> g = gameOnTee(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        g->m_hole = g->m_hole == 0 ? 3 : 0;
        g->holeInit();
        g->render();
    }
    g->removeAllStar();
}
BENCHMARK(BM_NextHoleOnANewMap)->Args({480, 320})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void BM_PlanTheDrive(benchmark::State& state) {
    ref<Golf> g = gameOnTee(480, 320);
    onTee(*g);
    ShotPlanner planner(*g);
    // The amateur's spread of swings and putts.
    GolferHand hand(GolferSkill::Amateur, 1);
    for (auto _ : state) benchmark::DoNotOptimize(planner.plan(hand.spread(false), hand.spread(true)));
    state.counters["forecasts"] = benchmark::Counter(static_cast<double>(planner.predictions()), benchmark::Counter::kAvgIterations);
    g->removeAllStar();
}
BENCHMARK(BM_PlanTheDrive)->Unit(benchmark::kMillisecond);

}  // namespace
