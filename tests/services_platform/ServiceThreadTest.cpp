// The hand-over from the service worker to the main thread: jobs run on the worker after
// their delay, results reach game code only when a frame drains the queue, and nothing
// reaches a client that is gone. The thread-sanitizer build runs these.
#include <atomic>
#include <thread>
#include <vector>

#include "ServicesFixture.h"
#include "platform/services/ClientLifetime.h"

namespace dv::test {
namespace {

using stores::ClientLifetime;
using stores::ServiceWorker;
using stores::WorkerClock;

class ServiceThreadTest : public ServicesTest {};

TEST_F(ServiceThreadTest, ResultsComeAfterTheirDelayThroughTheQueue) {
  ClientLifetime life(*worker);
  const std::thread::id mainId = std::this_thread::get_id();
  std::vector<int> order;  // plain main-thread state: a write from the worker would race
  std::atomic<int> workerRuns{0};
  bool ranOnWorker = true;
  auto job = [&, deliver = life.delivery()](int tag) {
    return [&, deliver, tag] {
      ranOnWorker = ranOnWorker && std::this_thread::get_id() != mainId;
      ++workerRuns;
      deliver([&, tag] {
        EXPECT_EQ(std::this_thread::get_id(), mainId);
        order.push_back(tag);
      });
    };
  };
  worker->schedule(0.30, job(3));
  worker->schedule(0.10, job(1));
  worker->schedule(0.10, job(2));  // due with 1: after it, in the order scheduled
  run(0.05);
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(workerRuns.load(), 0);
  run(0.10);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  run(0.20);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(ranOnWorker);
  EXPECT_EQ(worker->pendingJobs(), 0u);
}

TEST_F(ServiceThreadTest, RealClockWorkerHandsEveryResultOver) {
  ServiceWorker real(engine->mainThread(), WorkerClock::Real);
  ClientLifetime life(real);
  std::vector<int> got;
  constexpr int kJobs = 50;
  for (int i = 0; i < kJobs; ++i) {
    real.schedule(0.001 * (i % 5), [deliver = life.delivery(), &got, i] { deliver([&got, i] { got.push_back(i); }); });
  }
  // Frames drain while the worker posts from its own thread.
  while (real.pendingJobs() > 0 || engine->mainThread().pending() > 0) {
    frame();
    std::this_thread::yield();
  }
  frame();
  ASSERT_EQ(got.size(), static_cast<size_t>(kJobs));
  std::vector<bool> seen(kJobs, false);
  for (int i : got) seen[i] = true;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), kJobs);
}

TEST_F(ServiceThreadTest, NothingReachesAClientThatIsGone) {
  int calls = 0;
  {
    ClientLifetime life(*worker);
    worker->schedule(0.1, [deliver = life.delivery(), &calls] { deliver([&calls] { ++calls; }); });
    worker->advance(0.2);  // the job ran and posted; its result waits in the queue
    EXPECT_EQ(engine->mainThread().pending(), 1u);
  }
  frame();
  EXPECT_EQ(calls, 0);

  // A worker destroyed with jobs far from due drops them and joins at once.
  auto real = std::make_unique<ServiceWorker>(engine->mainThread(), WorkerClock::Real);
  real->schedule(3600, [&calls] { ++calls; });
  real.reset();
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace dv::test
