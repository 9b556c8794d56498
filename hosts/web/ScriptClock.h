// The replay of a headless script in the page, for the tests: a virtual
// clock that starts where the headless host's does and only a sleep
// advances; each sleep first applies the script's events up to its end, as
// the headless host applies them while the game sleeps, so the canvas shows
// the same frames. Off in normal play (the page's test address turns it on).
#pragma once

#include <cstddef>

#include "HeadlessScript.h"
#include "Host.h"
#include "WebView.h"

class ScriptClock : public Vclock {
public:
    static const int64_t kStart = 1000000;

    ScriptClock(const HeadlessScript& script, WebView& view) : m_script(script), m_view(view) {}
    int64_t nowMs() override { return m_now; }
    // Game thread: applies the events up to the end of the sleep; the game
    // stops once the script has ended.
    void sleepMs(int ms) override;

private:
    // False when e ends the script.
    bool apply(const ScriptEvent& e);
    void finish();
    // A page of one thread lets the browser draw now and then.
    void yieldNowAndThen();

    const HeadlessScript& m_script;
    WebView& m_view;
    int64_t m_now = kStart;
    size_t m_next = 0;
    bool m_finished = false;
    double m_lastYield = 0;
};
