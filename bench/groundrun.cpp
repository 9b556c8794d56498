// The ground of the game's own view on the first tee, rendered over a full
// turn of the camera at 480x320, 960x640 and 1920x1080 with each thread
// count asked for; one line per size and count with the median frame. Built
// natively and for the browser: bench/browser.mjs runs both side by side.
//   groundrun [--scalar] THREADS...   (--scalar: without the eight-lane paths;
//                                     a count of "game": the game's own, every
//                                     processor up to 16, in the browser
//                                     navigator.hardwareConcurrency)
// The first line gives the game's count.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "GameOnTee.h"
#include "Vterrain.h"

namespace {

constexpr int kHeadings = 64;
constexpr int kTurns = 3;
const int kSizes[][2] = {{480, 320}, {960, 640}, {1920, 1080}};

double medianFrameMs(Vterrain* v, int threads) {
    Vterrain::m_threads = threads;
    std::vector<double> frames;
    for (int turn = 0; turn < kTurns; turn++) {
        for (int i = 0; i < kHeadings; i++) {
            v->setHeading(i * (32768 / kHeadings));
            v->m_dirty = true;
            auto start = std::chrono::steady_clock::now();
            v->renderTerrain();
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
    return frames[frames.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int gameThreads = Vterrain::m_threads;
    printf("game_threads %d\n", gameThreads);
    std::vector<int> threads;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--scalar") == 0) {
            Vterrain::m_vectorPaint = false;
        } else if (std::strcmp(argv[i], "game") == 0) {
            threads.push_back(gameThreads);
        } else {
            threads.push_back(std::max(1, std::atoi(argv[i])));
        }
    }
    if (threads.empty()) threads.push_back(1);
    for (const auto& size : kSizes) {
        ref<Golf> g = bench_game::gameOnTee(size[0], size[1]);
        for (int t : threads) {
            printf("ground %dx%d threads %d median_ms %.3f\n", size[0], size[1], t, medianFrameMs(g->m_perspective.get(), t));
            fflush(stdout);
        }
        g->removeAllStar();
    }
    printf("done\n");
    fflush(stdout);
    return 0;
}
