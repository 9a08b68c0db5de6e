/*
 * Collects tasks under a lock and runs them in batches without it. A task may therefore post more
 * work, which waits for the next drain().
 */
#include "platform/core/MainThreadQueue.h"

namespace dv {

void MainThreadQueue::post(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(fn));
}

int MainThreadQueue::drain() {
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return 0;
    running_.swap(queue_);
  }
  int n = 0;
  for (auto& fn : running_) {
    fn();
    ++n;
  }
  running_.clear();
  return n;
}

size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace dv
