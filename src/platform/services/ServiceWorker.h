#pragma once
// The thread the store and advert clients answer on. A client schedules a job with the delay
// its pretend network chose; the job runs on this thread when the delay has passed (it may
// read and write the local cloud) and hands its result to the game through the engine's
// main-thread queue, which the frame drains before any game code runs.
//
// Two clocks: real time (a desktop run), or frame time, which only moves when the frame
// tells it to (a headless run): advance() runs every job that has fallen due and returns
// only when they are done, so the same frames see the same results on every run.
//
// Destroying the worker drops the jobs not yet due and joins the thread. It must go before
// the queue it posts to, and the clients that use it go before it.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/MainThreadQueue.h"

namespace dv::stores {

enum class WorkerClock { Real, Frames };

class ServiceWorker : public EngineSystem {
 public:
  explicit ServiceWorker(MainThreadQueue& mainThread, WorkerClock clock = WorkerClock::Real);
  ~ServiceWorker() override;
  ServiceWorker(const ServiceWorker&) = delete;
  ServiceWorker& operator=(const ServiceWorker&) = delete;

  /// Runs job on the worker thread once delaySeconds have passed on the worker's clock.
  /// Jobs due at the same moment run in the order they were scheduled.
  void schedule(double delaySeconds, std::function<void()> job);
  /// Hands fn to the main thread (callable from any thread).
  void toMainThread(std::function<void()> fn) { mainThread_.post(std::move(fn)); }

  /// Frame clock: moves it on and returns once every job due by then has run. Real clock:
  /// nothing.
  void advance(double seconds);
  /// Seconds on the worker's clock since it started.
  double now() const;
  WorkerClock clock() const { return clock_; }
  /// Jobs waiting to fall due or running.
  size_t pendingJobs() const;

  /// Added to the engine, a frame-clock worker moves with the frames.
  void endFrame(float unscaledDt) override { advance(unscaledDt); }

 private:
  struct Job {
    double due;
    uint64_t order;
    std::function<void()> run;
  };
  struct Later {
    bool operator()(const Job& a, const Job& b) const { return a.due != b.due ? a.due > b.due : a.order > b.order; }
  };

  double nowLocked() const;
  bool settledLocked() const;
  void loop();

  MainThreadQueue& mainThread_;
  const WorkerClock clock_;
  const std::chrono::steady_clock::time_point start_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable settled_;
  std::priority_queue<Job, std::vector<Job>, Later> jobs_;
  uint64_t nextOrder_ = 0;
  double frameTime_ = 0;
  bool running_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace dv::stores
