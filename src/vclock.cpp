// The system clock of Host.h, the one in use unless a host installs its own.
#include "Host.h"

#include <chrono>
#include <thread>

static Vclock systemClock;
Vclock* Vclock::m_current = &systemClock;

int64_t Vclock::nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Vclock::sleepMs(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
