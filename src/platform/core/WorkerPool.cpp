/*
 * Shares a job's pieces between sleeping threads and the caller. run() publishes the job under the
 * mutex, wakes the threads and takes pieces itself from a shared counter, then waits until each
 * thread has reported back.
 */
#include "platform/core/WorkerPool.h"

#include <algorithm>

namespace dv {

WorkerPool::WorkerPool(int threads) {
  threads_.reserve(static_cast<size_t>(std::max(0, threads)));
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

int WorkerPool::threadsFor(unsigned cores, int most) {
  // 8 cores with most 4 give min(6, 4) = 4; 2 cores, or an unknown count of 0, give 0.
  return std::clamp(static_cast<int>(cores) - 2, 0, std::max(0, most));
}

void WorkerPool::run(int count, void (*piece)(void*, int), void* context) {
  if (count <= 0) return;
  if (threads_.empty() || count == 1) {
    for (int i = 0; i < count; ++i) piece(context, i);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    piece_ = piece;
    context_ = context;
    count_ = count;
    next_.store(0, std::memory_order_relaxed);
    // Counts threads, not pieces: even one that finds no piece left must report, so none still
    // reads these fields when the next job rewrites them.
    busy_ = static_cast<int>(threads_.size());
    ++jobs_;
  }
  wake_.notify_all();
  takePieces();
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return busy_ == 0; });
}

void WorkerPool::takePieces() {
  for (int i = next_.fetch_add(1, std::memory_order_relaxed); i < count_; i = next_.fetch_add(1, std::memory_order_relaxed))
    piece_(context_, i);
}

void WorkerPool::work() {
  uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || jobs_ != seen; });
      if (stopping_) return;
      seen = jobs_;
    }
    takePieces();
    std::lock_guard lock(mutex_);
    if (--busy_ == 0) done_.notify_one();
  }
}

}  // namespace dv
