// The engine's basic costs: fixed-point operations, change detection and a
// full-screen render of translucent sprites.
#include <benchmark/benchmark.h>

#include "Vector.h"
#include "Viewport.h"

namespace {

void BM_fmul(benchmark::State& state) {
    int a = 12345, b = 54321;
    for (auto _ : state) {
        // Each product feeds the next call, so the compiler cannot fold the loop or run the calls
        // side by side. Setting the low bit keeps a from reaching 0 and staying there.
        a = V::fmul(a, b) | 1;
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_fmul);

void BM_fsin(benchmark::State& state) {
    int angle = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(V::fsin(angle));
        angle += 77;
    }
}
BENCHMARK(BM_fsin);

void BM_fatan2(benchmark::State& state) {
    ref<V> v = new V();
    int y = -30000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(v->fatan2(y, 12345));
        // One sweep takes 620 values, from -30000 to 30043, so both signs are timed before it
        // starts again.
        y = y > 30000 ? -30000 : y + 97;
    }
}
BENCHMARK(BM_fatan2);

void BM_magnitude(benchmark::State& state) {
    ref<Vector> v = new Vector();
    v->add(3 * 32768, 4 * 32768, 5 * 32768);
    for (auto _ : state) {
        benchmark::DoNotOptimize(v->magnitude());
        v->m_x ^= 1;
    }
}
BENCHMARK(BM_magnitude);

void BM_renderChangeDetect500(benchmark::State& state) {
    ref<Viewport> view = new Viewport();
    view->setWidthHeight(480, 320);
    // The remainders keep the 10 x 10 sprites inside the view: the furthest edges are 469 + 10 =
    // 479 and 309 + 10 = 319.
    for (int i = 0; i < 500; i++) view->add(new Vsprite(i % 470, (i * 7) % 310, 10, 10, static_cast<int>(0xFF00FF00)));
    // This untimed pass takes in the newly added sprites, so the timed ones look at a scene where
    // nothing has changed.
    view->renderChangeDetect(0, 0, 32768);
    for (auto _ : state) {
        view->m_rectsUsed = 0;
        view->renderChangeDetect(0, 0, 32768);
    }
    view->removeAll();
}
BENCHMARK(BM_renderChangeDetect500);

void BM_render50Translucent(benchmark::State& state) {
    ref<Viewport> view = new Viewport();
    view->setWidthHeight(480, 320);
    view->setColor(static_cast<int>(0xFF336699));
    for (int i = 0; i < 50; i++) {
        int alpha = i % 2 ? 0x80 : 0x60;
        view->add(new Vsprite((i * 37) % 300, (i * 23) % 200, 180, 120, (alpha << 24) | 0xCC8844));
    }
    for (auto _ : state) {
        // Nothing moves between rounds, so the whole screen has to be asked for again before each
        // render.
        view->redraw(0, 0, 480, 320);
        view->render();
    }
    view->removeAll();
}
BENCHMARK(BM_render50Translucent)->Unit(benchmark::kMicrosecond);

}  // namespace
