// Threads kept for the whole run that share the columns of the ground's
// large renders. run() hands the chunks of a job to the caller (number 0)
// and to up to count - 1 helpers, each with its number: each takes the next
// chunk not taken until none are left. It returns when every chunk is done,
// never waiting for a helper that had not started when the last one was
// taken (a helper late to wake finds nothing to do). More helpers are
// started as counts grow, and those beyond a count sleep.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class ColumnThreads {
public:
    // Chunk c of a job done by thread id.
    using Job = std::function<void(int id, int c)>;

    ~ColumnThreads();

    // The one set of threads of the program.
    static ColumnThreads& shared();

    void run(int count, int chunks, const Job& job);

private:
    // A helper sleeps on a wake of its own: a job's start wakes every helper
    // at once, not one after another as they would take a shared lock (slow
    // where waking a thread is, as in the browser).
    struct Helper {
        std::mutex mutex;
        std::condition_variable wake;
        int jobs = 0;  // jobs it was woken for
        bool stop = false;
        std::thread thread;
    };

    void loop(Helper& helper, int id);
    void join(int id);
    void takeChunks(int id, const Job& job, int chunks);

    std::vector<std::unique_ptr<Helper>> m_helpers;
    // The job, set before it opens and kept while a helper is at it.
    const Job* m_job = nullptr;
    int m_chunks = 0;
    int m_count = 0;
    std::atomic<bool> m_open{false};
    std::atomic<int> m_busy{0};  // helpers at the job
    std::mutex m_doneMutex;
    std::condition_variable m_done;
    // The next chunk to take, on a cache line of its own: the last member,
    // aligned, so the object ends with the line.
    alignas(64) std::atomic<int> m_next{0};
};
