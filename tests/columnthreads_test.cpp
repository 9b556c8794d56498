#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "ColumnThreads.h"

namespace {

// Every chunk is done once, by a thread numbered below the count, in runs
// that are never empty, whatever the counts of threads and chunks (fewer
// chunks than threads, none, many), and the counts may change from job to
// job.
TEST(ColumnThreads, EveryChunkOnceByNumberedThreads) {
    struct Case {
        int count, chunks;
    } cases[] = {{1, 5}, {4, 0}, {4, 3}, {8, 200}, {3, 1000}, {16, 17}, {2, 1}, {16, 5000}, {2, 120}};
    for (int round = 0; round < 20; round++) {
        for (Case c : cases) {
            std::unique_ptr<std::atomic<int>[]> done(new std::atomic<int>[c.chunks + 1]());
            std::atomic<int> badIds(0), badRuns(0);
            ColumnThreads::Job job = [&](int id, int begin, int end) {
                if (id < 0 || id >= c.count) badIds++;
                if (begin < 0 || end <= begin || end > c.chunks) {
                    badRuns++;
                    return;
                }
                for (int k = begin; k < end; k++) done[k]++;
            };
            ColumnThreads::shared().run(c.count, c.chunks, job);
            EXPECT_EQ(badIds.load(), 0) << c.count << " threads";
            EXPECT_EQ(badRuns.load(), 0) << c.count << " threads, " << c.chunks << " chunks";
            for (int k = 0; k < c.chunks; k++) ASSERT_EQ(done[k].load(), 1) << c.count << " threads, chunk " << k;
        }
    }
}

// The runs shrink towards the end of a job: the last chunks are handed out
// one at a time, and the first runs are longer, so the threads end together.
TEST(ColumnThreads, RunsShrinkToOneChunkAtTheEnd) {
    std::unique_ptr<std::atomic<int>[]> length(new std::atomic<int>[120]());
    ColumnThreads::Job job = [&](int, int begin, int end) { length[begin] = end - begin; };
    ColumnThreads::shared().run(2, 120, job);
    EXPECT_GT(length[0].load(), 1);
    EXPECT_EQ(length[119].load(), 1);
}

}  // namespace
