/*
 * Runs delayed jobs on one thread, taking them from a queue ordered by due time and then by
 * scheduling order. schedule() adds a job and wakes loop(), which sleeps until the earliest one is
 * due and runs it without the lock. With the frame clock, advance() moves the time and blocks
 * until loop() reports through settled_ that nothing due is left.
 */
#include "platform/services/ServiceWorker.h"

namespace dv::stores {

ServiceWorker::ServiceWorker(MainThreadQueue& mainThread, WorkerClock clock)
    : mainThread_(mainThread), clock_(clock), start_(std::chrono::steady_clock::now()) {
  thread_ = std::thread([this] { loop(); });
}

ServiceWorker::~ServiceWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  settled_.notify_all();
  thread_.join();
}

double ServiceWorker::nowLocked() const {
  if (clock_ == WorkerClock::Frames) return frameTime_;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double ServiceWorker::now() const {
  std::lock_guard lock(mutex_);
  return nowLocked();
}

size_t ServiceWorker::pendingJobs() const {
  std::lock_guard lock(mutex_);
  return jobs_.size() + (running_ ? 1 : 0);
}

void ServiceWorker::schedule(double delaySeconds, std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push({nowLocked() + std::max(0.0, delaySeconds), nextOrder_++, std::move(job)});
  }
  wake_.notify_all();
}

bool ServiceWorker::settledLocked() const { return !running_ && (jobs_.empty() || jobs_.top().due > frameTime_); }

void ServiceWorker::advance(double seconds) {
  if (clock_ != WorkerClock::Frames) return;
  std::unique_lock lock(mutex_);
  frameTime_ += seconds;
  wake_.notify_all();
  settled_.wait(lock, [this] { return stop_ || settledLocked(); });
}

void ServiceWorker::loop() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (jobs_.empty()) {
      wake_.wait(lock);
      continue;
    }
    double due = jobs_.top().due;
    if (due <= nowLocked()) {
      // top() is const, so the job is moved out through a cast; the order stays intact because
      // Later compares just due and order, and pop() follows at once.
      std::function<void()> run = std::move(const_cast<Job&>(jobs_.top()).run);
      jobs_.pop();
      running_ = true;
      // Unlocked so that the job can itself call schedule() or now(), which take mutex_.
      lock.unlock();
      run();
      lock.lock();
      running_ = false;
      settled_.notify_all();
      continue;
    }
    if (clock_ == WorkerClock::Real)
      wake_.wait_until(lock, start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(due)));
    else
      wake_.wait(lock);
  }
}

}  // namespace dv::stores
