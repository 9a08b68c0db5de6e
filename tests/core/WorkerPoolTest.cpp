// The pool that draws a frame's bands: every piece of a job runs once, on several threads at
// once, the caller waits for all of them, and pools start and stop cleanly however they are
// used. Tasks handed to it between jobs run once each, never hold a job up, and are run by
// whoever needs one that no thread has started.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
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

// A task that waits, on whichever thread runs it, until the test lets it go.
struct HeldTask {
  WorkerPool::Task task;
  std::atomic<bool> release{false};
  std::atomic<bool> started{false};
  std::atomic<int> runs{0};
  std::thread::id ranOn;
  explicit HeldTask(bool held) : release(!held) {
    task.work = [](void* p) {
      auto& t = *static_cast<HeldTask*>(p);
      t.ranOn = std::this_thread::get_id();
      t.started = true;
      while (!t.release.load()) std::this_thread::yield();
      t.runs.fetch_add(1);
    };
    task.context = this;
  }
  void waitUntilStarted() const {
    while (!started.load()) std::this_thread::yield();
  }
};

TEST(WorkerPool, TasksRunOnceEachBetweenJobs) {
  WorkerPool pool(3);
  std::vector<std::unique_ptr<HeldTask>> tasks;
  for (int i = 0; i < 40; ++i) {
    tasks.push_back(std::make_unique<HeldTask>(false));
    ASSERT_TRUE(pool.post(tasks.back()->task));
    if (i % 8 == 0) pool.run(16, [](int) {});  // jobs in between
  }
  for (auto& t : tasks) {
    pool.finish(t->task);
    EXPECT_FALSE(t->task.pending());
    EXPECT_EQ(t->runs.load(), 1);
  }
  // Nothing to do for a task done, or never posted.
  HeldTask idle(false);
  pool.finish(idle.task);
  EXPECT_EQ(idle.runs.load(), 0);
}

TEST(WorkerPool, AJobDoesNotWaitForATaskAndATaskNoThreadStartedRunsOnTheCaller) {
  WorkerPool pool(1);
  HeldTask held(true), queued(false);
  ASSERT_TRUE(pool.post(held.task));
  held.waitUntilStarted();  // the pool's one thread is busy with it
  EXPECT_FALSE(pool.post(held.task));  // pending still
  ASSERT_TRUE(pool.post(queued.task));
  // The job is done by the caller alone while the thread is held.
  std::atomic<int> pieces{0};
  pool.run(8, [&](int) { pieces.fetch_add(1); });
  EXPECT_EQ(pieces.load(), 8);
  EXPECT_TRUE(held.task.pending());
  // The queued task is taken back and run here.
  pool.finish(queued.task);
  EXPECT_EQ(queued.runs.load(), 1);
  EXPECT_EQ(queued.ranOn, std::this_thread::get_id());
  // A running one is waited for.
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    held.release = true;
  });
  pool.finish(held.task);
  EXPECT_EQ(held.runs.load(), 1);
  EXPECT_NE(held.ranOn, std::this_thread::get_id());
  releaser.join();
}

TEST(WorkerPool, TasksStillWaitingRunWhenThePoolGoesAndNoneIsTakenWithoutThreads) {
  HeldTask held(true);
  std::vector<std::unique_ptr<HeldTask>> waiting;
  std::thread releaser;
  {
    WorkerPool pool(1);
    ASSERT_TRUE(pool.post(held.task));
    held.waitUntilStarted();
    for (int i = 0; i < 5; ++i) {
      waiting.push_back(std::make_unique<HeldTask>(false));
      ASSERT_TRUE(pool.post(waiting.back()->task));
    }
    releaser = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      held.release = true;
    });
  }
  releaser.join();
  EXPECT_EQ(held.runs.load(), 1);
  for (auto& t : waiting) {
    EXPECT_FALSE(t->task.pending());
    EXPECT_EQ(t->runs.load(), 1);
  }
  WorkerPool none(0);
  HeldTask refused(false);
  EXPECT_FALSE(none.post(refused.task));
  EXPECT_FALSE(refused.task.pending());
}

}  // namespace
}  // namespace dv
