#include "HeadlessHost.h"

#include <cstdio>
#include <thread>

#include "IphoneApp.h"
#include "PngWriter.h"
#include "ScriptInput.h"

HeadlessHost::HeadlessHost(const HeadlessScript& script, int width, int height, const std::string& shots)
    : m_script(script), m_shots(shots), m_view(width, height) {}

int HeadlessHost::run(const StartSettings& settings) {
    return run([&settings](GameView& view) { IphoneApp(&view, settings).run(); });
}

// The game sleeps whenever the script plays, after it has handed its
// viewport to the view, so stopping that viewport stops the game.
int HeadlessHost::run(const Game& game) {
    Vclock* saved = Vclock::m_current;
    Vclock::m_current = &m_clock;
    m_clock.lockstep();
    std::thread gameThread([this, &game] {
        game(m_view);
        m_clock.gameEnded();
    });
    play();
    if (Viewport* vp = m_view.getViewport()) vp->m_stopped = true;
    m_clock.release();
    gameThread.join();
    Vclock::m_current = saved;
    return m_failed ? 1 : 0;
}

// Each time the game sleeps, the events up to its wake-up time are applied
// at their own times; then the game goes on. The run ends with the script,
// at the earliest in the first sleep (the game has handed over its viewport).
void HeadlessHost::play() {
    if (m_player) {
        playByPlayer();
        return;
    }
    const std::vector<ScriptEvent>& events = m_script.m_events;
    size_t next = 0;
    for (;;) {
        int64_t wakeAt = m_clock.waitForSleep();
        if (wakeAt < 0) return;
        for (; next < events.size() && VirtualClock::kStart + events[next].m_at <= wakeAt; next++) {
            m_clock.advanceTo(VirtualClock::kStart + events[next].m_at);
            if (!apply(events[next])) return;
        }
        if (next == events.size()) return;
        if (m_opponents) m_opponents->act();
        m_clock.wake();
    }
}

void HeadlessHost::playByPlayer() {
    while (m_clock.waitForSleep() >= 0) {
        if (!m_player()) return;
        m_clock.wake();
    }
}

bool HeadlessHost::apply(const ScriptEvent& e) {
    bool input = e.m_kind != ScriptEvent::Shot && e.m_kind != ScriptEvent::Resize && e.m_kind != ScriptEvent::End;
    bool menuKey = e.m_kind == ScriptEvent::Key && (e.m_key == Key::Back || e.m_key == Key::Menu);
    if (m_opponents && m_opponents->computerPlays() && input && !menuKey) {
        m_opponents->speedUp();
        return true;
    }
    if (ScriptInput::apply(m_view, e)) return true;
    switch (e.m_kind) {
        case ScriptEvent::Shot: m_failed = !shot(e.m_file) || m_failed; break;
        case ScriptEvent::Resize: m_view.rotate(e.m_x, e.m_y); break;
        case ScriptEvent::End: return false;
        default: break;
    }
    return true;
}

// The game is asleep, so its frame buffer holds the last frame it rendered.
bool HeadlessHost::shot(const std::string& file) {
    std::string path = m_shots + "/" + file;
    Viewport* vp = m_view.getViewport();
    bool ok = vp && vp->m_pixels.length == vp->m_width * vp->m_height &&
              PngWriter::writeRgb(path, vp->m_pixels.a, vp->m_width, vp->m_height);
    if (!ok) fprintf(stderr, "golf: could not write the screenshot %s\n", path.c_str());
    return ok;
}
