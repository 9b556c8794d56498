// Threads kept for the whole run that share the columns of the ground's
// large renders. run() hands the job to the caller (number 0) and to
// count - 1 threads, each with its number, and returns when all are done;
// more threads are started as counts grow, and those beyond a count sleep.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class ColumnThreads {
public:
    ~ColumnThreads();

    // The one set of threads of the program.
    static ColumnThreads& shared();

    void run(int count, const std::function<void(int)>& job);

private:
    void loop(int id, int seen);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    const std::function<void(int)>* m_job = nullptr;
    int m_count = 0;
    int m_generation = 0;  // of the job
    int m_busy = 0;        // threads still at the job
    bool m_stop = false;
};
