// Threads kept for the whole run that share the columns of the ground's
// large renders. run() hands the chunks of a job to the caller (number 0)
// and to up to count - 1 threads, each with its number: each takes the next
// chunks not taken, a run of them at a time, until none are left. Runs
// shrink as the job nears its end, down to one chunk, so that the threads
// finish together while each keeps neighbouring columns early on. It
// returns when every chunk is done, never waiting for a thread that had
// not started when the last one was taken (a thread late to wake finds
// nothing to do). More threads are started as counts grow, and those
// beyond a count sleep.
//
// Frames come back to back while the view moves, and waking a sleeping
// thread costs about a tenth of a millisecond: so between jobs a thread
// watches a little while for the next one before it sleeps, as long as it
// came to its last job in time (late, the processors are busy with other
// work, and a watching thread would only take their time), and the caller
// watches for the last chunks to end before it sleeps.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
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
    void loop(int id, int seen);
    void takeChunks(int id, const Job& job, int chunks, int count);
    // The next run of chunks into begin and end; false when none are left.
    bool take(int chunks, int count, int& begin, int& end);
    // Spin a while for a job other than seen, and for the busy to end.
    void watchForJob(int seen) const;
    void watchForDone() const;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    const Job* m_job = nullptr;  // null once every chunk of the job is done
    int64_t m_posted = 0;        // when the job came, in steady-clock nanoseconds
    int m_chunks = 0;
    int m_count = 0;
    bool m_stop = false;
    // Changed under the lock, read without it by the threads watching.
    std::atomic<int> m_generation{0};  // of the job
    std::atomic<int> m_busy{0};        // threads at the job besides the caller
    // The next chunk to take, on a cache line of its own: the last member,
    // aligned, so the object ends with the line.
    alignas(64) std::atomic<int> m_next{0};
};
