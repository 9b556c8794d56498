// Threads kept for the whole run that share the columns of the ground's
// large renders. run() hands the chunks of a job to the caller (number 0)
// and to up to count - 1 helpers, each with its number: each takes the next
// chunks not taken, a run of them at a time, until none are left. Runs
// shrink as the job nears its end, down to one chunk, so that the threads
// finish together while each keeps neighbouring columns early on. It
// returns when every chunk is done, never waiting for a helper that had
// not started when the last one was taken (a helper late to wake finds
// nothing to do). More helpers are started as counts grow, and those
// beyond a count sleep.
//
// Frames come back to back while the view moves, and waking a sleeping
// thread costs about a tenth of a millisecond: so between jobs a helper
// watches a little while for the next one before it sleeps, as long as it
// came to its last job in time (late, the processors are busy with other
// work, and a watching helper would only take their time), and the caller
// watches for the last chunks to end before it sleeps.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class ColumnThreads {
public:
    // Chunks begin .. end - 1 of a job done by thread id.
    using Job = std::function<void(int id, int begin, int end)>;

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
        std::atomic<int> jobs{0};  // jobs it was woken for; changed under the mutex
        bool stop = false;
        std::thread thread;
    };

    void loop(Helper& helper, int id);
    // Helper id at the open job, if any; whether it came in time.
    bool join(int id);
    void takeChunks(int id, const Job& job, int chunks, int count);
    // The next run of chunks into begin and end; false when none are left.
    bool take(int chunks, int count, int& begin, int& end);

    std::vector<std::unique_ptr<Helper>> m_helpers;
    // The job, set before it opens and kept while a helper is at it.
    const Job* m_job = nullptr;
    int64_t m_posted = 0;  // when the job opened, in steady-clock nanoseconds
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
