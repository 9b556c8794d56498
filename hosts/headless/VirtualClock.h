// The headless host's clock: it starts at a fixed time and only a sleep
// advances it, so a scripted run gives the same frames on every machine.
//
// In lockstep, a sleeping game thread hands control to the thread that plays
// the script (the interface thread's role), which applies the events that
// fall inside the sleep and then wakes the game: both never run at once.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "Host.h"

class VirtualClock : public Vclock {
public:
    static const int64_t kStart = 1000000;

    VirtualClock() {}
    int64_t nowMs() override { return m_now; }
    // Game thread: advances the clock by ms; in lockstep, waits for wake().
    void sleepMs(int ms) override;

    // Interface thread: from now on each sleep waits for wake().
    void lockstep();
    // Interface thread: waits until the game thread sleeps and returns the
    // time it sleeps until; -1 when the game thread has ended.
    int64_t waitForSleep();
    // Interface thread, while the game sleeps: the clock shows t (never going back).
    void advanceTo(int64_t t);
    // Interface thread: ends the pending sleep at its wake-up time.
    void wake();
    // Interface thread: leaves lockstep; the pending and every later sleep
    // just advance the clock.
    void release();
    // Game thread: no more sleeps will come.
    void gameEnded();

private:
    std::atomic<int64_t> m_now = kStart;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_lockstep = false;
    bool m_sleeping = false;
    bool m_ended = false;
    int64_t m_wakeAt = 0;
};
