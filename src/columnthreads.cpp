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

void ColumnThreads::run(int count, const std::function<void(int)>& job) {
    while (static_cast<int>(m_threads.size()) < count - 1) {
        // A new thread waits for the next job, not the last one.
        int id = static_cast<int>(m_threads.size()) + 1, seen = m_generation;
        m_threads.emplace_back([this, id, seen] { loop(id, seen); });
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_job = &job;
        m_count = count;
        m_busy = count - 1;
        m_generation++;
    }
    m_wake.notify_all();
    job(0);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return m_busy == 0; });
    m_job = nullptr;
}

void ColumnThreads::loop(int id, int seen) {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this, id, seen] { return m_stop || (m_generation != seen && id < m_count); });
        if (m_stop) return;
        seen = m_generation;
        const std::function<void(int)>* job = m_job;
        lock.unlock();
        (*job)(id);
        lock.lock();
        if (--m_busy == 0) m_done.notify_one();
    }
}
