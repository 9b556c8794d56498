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
// A helper that starts on a job later than this after it opened is late.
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
    for (auto& h : m_helpers) {
        {
            std::lock_guard<std::mutex> lock(h->mutex);
            h->stop = true;
        }
        h->wake.notify_one();
        h->thread.join();
    }
}

ColumnThreads& ColumnThreads::shared() {
    static ColumnThreads threads;
    return threads;
}

void ColumnThreads::run(int count, int chunks, const Job& job) {
    while (static_cast<int>(m_helpers.size()) < count - 1) {
        m_helpers.push_back(std::make_unique<Helper>());
        Helper& h = *m_helpers.back();
        h.thread = std::thread([this, &h, id = static_cast<int>(m_helpers.size())] { loop(h, id); });
    }
    m_job = &job;
    m_chunks = chunks;
    m_count = count;
    m_posted = nanoseconds();
    m_next.store(0, std::memory_order_relaxed);
    m_open.store(true);
    for (int i = 0; i < count - 1; i++) {
        Helper& h = *m_helpers[i];
        {
            std::lock_guard<std::mutex> lock(h.mutex);
            h.jobs++;
        }
        h.wake.notify_one();
    }
    takeChunks(0, job, chunks, count);
    // Every chunk is taken. Once closed, no helper starts on the job; those
    // that did are waited for.
    m_open.store(false);
    watch([this] { return m_busy.load(std::memory_order_relaxed) == 0; });
    std::unique_lock<std::mutex> lock(m_doneMutex);
    m_done.wait(lock, [this] { return m_busy.load() == 0; });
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

void ColumnThreads::loop(Helper& h, int id) {
    int seen = 0;
    bool inTime = true;  // at the last job
    for (;;) {
        if (inTime) watch([&h, seen] { return h.jobs.load(std::memory_order_relaxed) != seen; });
        {
            std::unique_lock<std::mutex> lock(h.mutex);
            h.wake.wait(lock, [&h, seen] { return h.stop || h.jobs.load(std::memory_order_relaxed) != seen; });
            if (h.stop) return;
            seen = h.jobs.load(std::memory_order_relaxed);
        }
        inTime = join(id);
    }
}

// A helper late to wake may find the job closed, or the next one open: it
// is counted busy before it looks, so that the job is not closed and
// replaced while it is at it.
bool ColumnThreads::join(int id) {
    bool inTime = false;
    m_busy.fetch_add(1);
    if (m_open.load() && id < m_count) {
        inTime = nanoseconds() - m_posted < std::chrono::nanoseconds(LATE).count();
        takeChunks(id, *m_job, m_chunks, m_count);
    }
    if (m_busy.fetch_sub(1) == 1) {
        std::lock_guard<std::mutex> lock(m_doneMutex);
        m_done.notify_one();
    }
    return inTime;
}
