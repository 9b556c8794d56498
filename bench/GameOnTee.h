// The game as the main loop leaves it on the first tee, without the menus,
// for the benchmarks that measure what a player sees. Uses the build's data
// folder.
#pragma once

#include "Golf.h"
#include "Host.h"
#include "Vdisplay.h"
#include "Vilib.h"
#include "Vmenu.h"

namespace bench_game {

// The wipes and frame pacing wait; here a wait only moves the clock on.
class NoWaitClock : public Vclock {
public:
    int64_t nowMs() override { return m_now; }
    void sleepMs(int ms) override { m_now += ms; }
    int64_t m_now = 1000000;
};
inline NoWaitClock g_clock;

inline ref<Golf> gameOnTee(int w, int h) {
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

}  // namespace bench_game
