/*
 * Keeps a time that moves only when told to, shared by a sleeping thread and the thread that
 * drives it. Until lockstep is called, sleepMs just adds to m_now; afterwards it publishes
 * m_wakeAt and blocks until wake or release. The driver learns that time from waitForSleep, where
 * -1 means the game ended.
 */
#include "VirtualClock.h"

#include <algorithm>

void VirtualClock::sleepMs(int ms) {
    std::unique_lock<std::mutex> lock(m_mutex);
    int64_t wakeAt = m_now + std::max(ms, 0);
    if (!m_lockstep) {
        m_now = wakeAt;
        return;
    }
    m_wakeAt = wakeAt;
    m_sleeping = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_sleeping; });
}

void VirtualClock::lockstep() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lockstep = true;
}

int64_t VirtualClock::waitForSleep() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_sleeping || m_ended; });
    return m_sleeping ? m_wakeAt : -1;
}

void VirtualClock::advanceTo(int64_t t) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (t > m_now) m_now = t;
}

void VirtualClock::wake() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_sleeping) return;
    // advanceTo may already have passed m_wakeAt; the maximum keeps the time from running
    // backwards.
    m_now = std::max<int64_t>(m_now, m_wakeAt);
    m_sleeping = false;
    m_changed.notify_all();
}

void VirtualClock::release() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lockstep = false;
    if (m_sleeping) {
        m_now = std::max<int64_t>(m_now, m_wakeAt);
        m_sleeping = false;
    }
    m_changed.notify_all();
}

void VirtualClock::gameEnded() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ended = true;
    m_changed.notify_all();
}
