#include "ColumnThreads.h"

#include <algorithm>
#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// How long a thread watches before it sleeps: longer than the gap between
// two frames rendered back to back, short against a frame at 60 Hz.
constexpr std::chrono::microseconds WATCH(200);
// A thread that starts on a job later than this after it came is late.
constexpr std::chrono::microseconds LATE(500);
// A run is the chunks left over SHARE runs per thread, at most LONGEST:
// a thread then writes neighbouring cache lines of a row rather than every
// other one, and the chunks left at the end still go round all threads.
constexpr int SHARE = 2;
constexpr int LONGEST = 4;

int64_t nanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void pause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// Spins until done() or for WATCH at most.
template <class Done>
void watch(Done done) {
    auto end = Clock::now() + WATCH;
    while (!done() && Clock::now() < end) {
        for (int i = 0; i < 64; i++) pause();
    }
}

}  // namespace

ColumnThreads::~ColumnThreads() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_generation++;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
}

ColumnThreads& ColumnThreads::shared() {
    static ColumnThreads threads;
    return threads;
}

void ColumnThreads::run(int count, int chunks, const Job& job) {
    while (static_cast<int>(m_threads.size()) < count - 1) {
        // A new thread waits for the next job, not the last one.
        int id = static_cast<int>(m_threads.size()) + 1, seen = m_generation.load();
        m_threads.emplace_back([this, id, seen] { loop(id, seen); });
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_job = &job;
        m_posted = nanoseconds();
        m_chunks = chunks;
        m_count = count;
        m_next.store(0, std::memory_order_relaxed);
        m_generation++;
    }
    m_wake.notify_all();
    takeChunks(0, job, chunks, count);
    // Every chunk is taken; those still at work are counted busy. The job
    // is closed under the lock, so that no thread starts on it afterwards.
    watchForDone();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return m_busy.load(std::memory_order_relaxed) == 0; });
    m_job = nullptr;
}

void ColumnThreads::takeChunks(int id, const Job& job, int chunks, int count) {
    for (int begin, end; take(chunks, count, begin, end);) job(id, begin, end);
}

bool ColumnThreads::take(int chunks, int count, int& begin, int& end) {
    begin = m_next.load(std::memory_order_relaxed);
    do {
        if (begin >= chunks) return false;
        end = begin + std::clamp((chunks - begin) / (SHARE * count), 1, LONGEST);
    } while (!m_next.compare_exchange_weak(begin, end, std::memory_order_relaxed));
    return true;
}

void ColumnThreads::watchForJob(int seen) const {
    watch([this, seen] { return m_generation.load(std::memory_order_relaxed) != seen; });
}

void ColumnThreads::watchForDone() const {
    watch([this] { return m_busy.load(std::memory_order_relaxed) == 0; });
}

void ColumnThreads::loop(int id, int seen) {
    bool inTime = true;  // at the last job
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (inTime && m_generation.load(std::memory_order_relaxed) == seen) {
            lock.unlock();
            watchForJob(seen);
            lock.lock();
        }
        m_wake.wait(lock, [this, id, &seen] {
            return m_stop || (m_generation.load(std::memory_order_relaxed) != seen && id < m_count);
        });
        if (m_stop) return;
        seen = m_generation.load(std::memory_order_relaxed);
        if (!m_job) continue;  // woke after the frame went on
        const Job* job = m_job;
        int chunks = m_chunks, count = m_count;
        inTime = nanoseconds() - m_posted < std::chrono::nanoseconds(LATE).count();
        m_busy++;
        lock.unlock();
        takeChunks(id, *job, chunks, count);
        lock.lock();
        if (--m_busy == 0) m_done.notify_one();
    }
}
