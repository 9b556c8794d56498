#include "ColumnThreads.h"

ColumnThreads::~ColumnThreads() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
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
        int id = static_cast<int>(m_threads.size()) + 1, seen = m_generation;
        m_threads.emplace_back([this, id, seen] { loop(id, seen); });
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_job = &job;
        m_chunks = chunks;
        m_count = count;
        m_next.store(0, std::memory_order_relaxed);
        m_generation++;
    }
    m_wake.notify_all();
    takeChunks(0, job, chunks);
    // Every chunk is taken; those still at work are counted busy. The job
    // is closed under the lock, so that no thread starts on it afterwards.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return m_busy == 0; });
    m_job = nullptr;
}

void ColumnThreads::takeChunks(int id, const Job& job, int chunks) {
    for (int c = m_next.fetch_add(1, std::memory_order_relaxed); c < chunks;
         c = m_next.fetch_add(1, std::memory_order_relaxed)) {
        job(id, c);
    }
}

void ColumnThreads::loop(int id, int seen) {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this, id, seen] { return m_stop || (m_generation != seen && id < m_count); });
        if (m_stop) return;
        seen = m_generation;
        if (!m_job) continue;  // woke after the frame went on
        const Job* job = m_job;
        int chunks = m_chunks;
        m_busy++;
        lock.unlock();
        takeChunks(id, *job, chunks);
        lock.lock();
        if (--m_busy == 0) m_done.notify_one();
    }
}
