#include "ScriptClock.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <algorithm>

#include "ScriptInput.h"
#include "Viewport.h"

namespace {

// Real milliseconds a page of one thread runs the replay before it lets the
// browser draw.
const double kYieldMs = 100;

}  // namespace

// The replay starts with the first sleep: by then the game has handed its
// viewport to the view.
void ScriptClock::sleepMs(int ms) {
    int64_t wakeAt = m_now + std::max(ms, 0);
    const std::vector<ScriptEvent>& events = m_script.m_events;
    while (!m_finished && m_next < events.size() && kStart + events[m_next].m_at <= wakeAt) {
        const ScriptEvent& e = events[m_next++];
        m_now = std::max(m_now, kStart + e.m_at);
        if (!apply(e)) finish();
    }
    if (!m_finished && m_next == events.size()) finish();
    m_now = std::max(m_now, wakeAt);
    yieldNowAndThen();
}

bool ScriptClock::apply(const ScriptEvent& e) {
    if (ScriptInput::apply(m_view, e)) return true;
    switch (e.m_kind) {
        case ScriptEvent::Shot: m_view.keepFrame(e.m_file.c_str()); break;
        case ScriptEvent::Resize: m_view.setScreen(e.m_x, e.m_y, m_view.scale()); break;
        case ScriptEvent::End: return false;
        default: break;
    }
    return true;
}

// The canvas keeps the last frame; the page is told the replay is over.
void ScriptClock::finish() {
    m_finished = true;
    if (Viewport* vp = m_view.getViewport()) vp->m_stopped = true;
    MAIN_THREAD_EM_ASM({ Module.golfScriptEnded(); });
}

void ScriptClock::yieldNowAndThen() {
    double now = emscripten_get_now();
    if (now - m_lastYield < kYieldMs) return;
    m_lastYield = now;
#ifndef __EMSCRIPTEN_PTHREADS__
    emscripten_sleep(0);
#endif
}
