// The clock and the sleep that pace the game. The desktop uses the system's
// monotonic clock; the headless host installs a virtual one whose sleep only
// advances the time.
#pragma once

#include <cstdint>

class Vclock {
public:
    virtual ~Vclock() {}
    virtual int64_t nowMs();
    virtual void sleepMs(int ms);

    // The clock in use (the system clock unless a host replaced it).
    static Vclock* m_current;
    static int64_t now() { return m_current->nowMs(); }
    static void sleep(int ms) { m_current->sleepMs(ms); }
};
