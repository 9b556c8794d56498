// Threads kept for the whole run that share the columns of the ground's
// large renders. run() hands the chunks of a job to the caller (number 0)
// and to up to count - 1 threads, each with its number: each takes the next
// chunk not taken until none are left. It returns when every chunk is done,
// never waiting for a thread that had not started when the last one was
// taken (a thread late to wake finds nothing to do). More threads are
// started as counts grow, and those beyond a count sleep.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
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
    void loop(int id, int seen);
    void takeChunks(int id, const Job& job, int chunks);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    const Job* m_job = nullptr;  // null once every chunk of the job is done
    int m_chunks = 0;
    int m_count = 0;
    int m_generation = 0;  // of the job
    int m_busy = 0;        // threads at the job besides the caller
    bool m_stop = false;
    // The next chunk to take, on a cache line of its own.
    alignas(64) std::atomic<int> m_next{0};
    char m_pad[64 - sizeof(std::atomic<int>)] = {};
};
