#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "ColumnThreads.h"

namespace {

// Every chunk is done once, by a thread numbered below the count, whatever
// the counts of threads and chunks (fewer chunks than threads, none, many),
// and the counts may change from job to job.
TEST(ColumnThreads, EveryChunkOnceByNumberedThreads) {
    struct Case {
        int count, chunks;
    } cases[] = {{1, 5}, {4, 0}, {4, 3}, {8, 200}, {3, 1000}, {16, 17}, {2, 1}, {16, 5000}};
    for (int round = 0; round < 20; round++) {
        for (Case c : cases) {
            std::unique_ptr<std::atomic<int>[]> done(new std::atomic<int>[c.chunks + 1]());
            std::atomic<int> badIds(0);
            ColumnThreads::Job job = [&](int id, int chunk) {
                if (id < 0 || id >= c.count) badIds++;
                done[chunk]++;
            };
            ColumnThreads::shared().run(c.count, c.chunks, job);
            EXPECT_EQ(badIds.load(), 0) << c.count << " threads";
            for (int k = 0; k < c.chunks; k++) ASSERT_EQ(done[k].load(), 1) << c.count << " threads, chunk " << k;
        }
    }
}

}  // namespace
