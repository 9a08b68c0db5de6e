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
  return std::clamp(static_cast<int>(cores) - 2, 0, std::max(0, most));
}

void WorkerPool::run(int count, void (*piece)(void*, int), void* context) {
  start(count, piece, context);
  finish();
}

void WorkerPool::start(int count, void (*piece)(void*, int), void* context) {
  piece_ = piece;
  context_ = context;
  count_ = std::max(0, count);
  started_ = true;
  if (threads_.empty() || count_ <= 1) return;
  {
    std::lock_guard lock(mutex_);
    next_.store(0, std::memory_order_relaxed);
    busy_ = static_cast<int>(threads_.size());
    ++jobs_;
  }
  // One thread, which wakes two more, and so on: waking them all at once costs the caller a
  // system call's worth of work for each.
  wake_.notify_one();
}

void WorkerPool::finish() {
  if (!started_) return;
  started_ = false;
  if (threads_.empty() || count_ <= 1) {
    for (int i = 0; i < count_; ++i) piece_(context_, i);
    return;
  }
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
    wake_.notify_one();
    wake_.notify_one();
    takePieces();
    std::lock_guard lock(mutex_);
    if (--busy_ == 0) done_.notify_one();
  }
}

}  // namespace dv
