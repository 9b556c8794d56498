#include "WebClock.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace {

// Milliseconds between two readings of the controllers: a frame at 60 Hz.
const double kPollMs = 16;

}  // namespace

int64_t WebClock::nowMs() { return static_cast<int64_t>(std::floor(emscripten_get_now())); }

void WebClock::sleepMs(int ms) {
    double now = emscripten_get_now();
    if (now - m_lastPoll >= kPollMs) {
        m_lastPoll = now;
        m_pads.poll(m_view);
    }
#ifdef __EMSCRIPTEN_PTHREADS__
    Vclock::sleepMs(ms);
#else
    emscripten_sleep(std::max(ms, 0));
#endif
}
