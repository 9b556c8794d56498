#include "ColumnThreads.h"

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
    takeChunks(0, job, chunks);
    // Every chunk is taken. Once closed, no helper starts on the job; those
    // that did are waited for.
    m_open.store(false);
    std::unique_lock<std::mutex> lock(m_doneMutex);
    m_done.wait(lock, [this] { return m_busy.load() == 0; });
}

void ColumnThreads::takeChunks(int id, const Job& job, int chunks) {
    for (int c = m_next.fetch_add(1, std::memory_order_relaxed); c < chunks;
         c = m_next.fetch_add(1, std::memory_order_relaxed)) {
        job(id, c);
    }
}

void ColumnThreads::loop(Helper& h, int id) {
    int seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(h.mutex);
            h.wake.wait(lock, [&h, seen] { return h.stop || h.jobs != seen; });
            if (h.stop) return;
            seen = h.jobs;
        }
        join(id);
    }
}

// Helper id at the open job, if any (a helper late to wake may find the
// job closed, or the next one open): counted busy before it looks, so that
// the job is not closed and replaced while it is at it.
void ColumnThreads::join(int id) {
    m_busy.fetch_add(1);
    if (m_open.load() && id < m_count) takeChunks(id, *m_job, m_chunks);
    if (m_busy.fetch_sub(1) == 1) {
        std::lock_guard<std::mutex> lock(m_doneMutex);
        m_done.notify_one();
    }
}
