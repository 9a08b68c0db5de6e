// The pool that draws a frame's bands: every piece of a job runs once, on several threads at
// once, the caller waits for all of them, and pools start and stop cleanly however they are
// used.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/core/WorkerPool.h"

namespace dv {
namespace {

TEST(WorkerPool, EveryPieceOfEveryJobRunsOnceAndTheCallerWaitsForAll) {
  for (int threads : {0, 1, 3}) {
    WorkerPool pool(threads);
    EXPECT_EQ(pool.threads(), threads);
    for (int count : {0, 1, 2, 7, 64}) {
      for (int job = 0; job < 20; ++job) {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
        pool.run(count, [&](int i) {
          if (i % 5 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));  // late pieces too
          runs[static_cast<size_t>(i)].fetch_add(1);
        });
        for (int i = 0; i < count; ++i) ASSERT_EQ(runs[static_cast<size_t>(i)].load(), 1) << threads << " " << count << " " << i;
      }
    }
  }
}

TEST(WorkerPool, PiecesRunOnThePoolsThreadsAndTheCallersAtOnce) {
  WorkerPool pool(3);
  // Each piece waits until all four have started: only four threads at once get there.
  std::atomic<int> started{0};
  std::atomic<bool> allMet{true};
  std::set<std::thread::id> ids;
  std::mutex idsMutex;
  pool.run(4, [&](int) {
    {
      std::lock_guard lock(idsMutex);
      ids.insert(std::this_thread::get_id());
    }
    started.fetch_add(1);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (started.load() < 4)
      if (std::chrono::steady_clock::now() > until) {
        allMet = false;
        break;
      }
  });
  EXPECT_TRUE(allMet.load());
  EXPECT_EQ(ids.size(), 4u);
  EXPECT_EQ(ids.count(std::this_thread::get_id()), 1u);
}

TEST(WorkerPool, StartsAndStopsCleanly) {
  // Stopped unused, right after a job, and after many jobs: each joins its threads.
  for (int round = 0; round < 20; ++round) {
    WorkerPool idle(4);
  }
  for (int round = 0; round < 20; ++round) {
    WorkerPool pool(4);
    std::atomic<int> sum{0};
    pool.run(8, [&](int i) { sum.fetch_add(i); });
    EXPECT_EQ(sum.load(), 28);
  }
}

TEST(WorkerPool, LeavesTheCallerAndOneMoreCoreToTheRest) {
  struct Case {
    unsigned cores;
    int most, threads;
  };
  const Case cases[] = {{0, 7, 0}, {1, 7, 0}, {2, 7, 0}, {3, 7, 1}, {4, 7, 2}, {16, 7, 7}, {16, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(WorkerPool::threadsFor(c.cores, c.most), c.threads) << c.cores << " " << c.most;
}

}  // namespace
}  // namespace dv
