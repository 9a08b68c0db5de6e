#include "platform/core/WorkerPool.h"

#include <algorithm>
#include <chrono>

namespace dv {

WorkerPool::WorkerPool(int threads) {
  tasks_.reserve(kMostTasks);
  threads_.reserve(static_cast<size_t>(std::max(0, threads)));
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  // Every task posted runs: its owner may look at it after the pool is gone.
  for (;;) {
    Task* task = nullptr;
    {
      std::unique_lock lock(mutex_);
      task = takeTask();
      if (!task) {
        taskDone_.wait(lock, [this] { return running_ == 0; });
        break;
      }
    }
    task->work(task->context);
    taskDone(*task);
  }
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
    open_ = true;
    ++jobs_;
  }
  wake_.notify_all();
  takePieces();
  // Every piece is handed out: what is left is being run by the threads that joined. A
  // thread still busy with a task finds the job closed and leaves it alone.
  {
    std::lock_guard lock(mutex_);
    open_ = false;
  }
  // The last pieces end within moments of this thread's own: it watches for them a little
  // while rather than sleep, since being woken again takes about as long as they do.
  const auto giveUp = std::chrono::steady_clock::now() + kWatchForTheLastPieces;
  for (int i = 0; helpers_.load(std::memory_order_acquire) != 0; ++i)
    if (i % 64 == 63 && std::chrono::steady_clock::now() > giveUp) break;
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return helpers_.load(std::memory_order_relaxed) == 0; });
}

void WorkerPool::takePieces() {
  for (int i = next_.fetch_add(1, std::memory_order_relaxed); i < count_; i = next_.fetch_add(1, std::memory_order_relaxed))
    piece_(context_, i);
}

bool WorkerPool::post(Task& task) {
  if (threads_.empty() || !task.work || task.pending()) return false;
  {
    std::lock_guard lock(mutex_);
    if (tasks_.size() >= kMostTasks || stopping_) return false;
    task.state_.store(Task::kQueued, std::memory_order_relaxed);
    tasks_.push_back(&task);
  }
  wake_.notify_one();
  return true;
}

void WorkerPool::finish(Task& task) {
  if (!task.pending()) return;
  {
    std::unique_lock lock(mutex_);
    if (task.state_.load(std::memory_order_relaxed) == Task::kRunning) {
      taskDone_.wait(lock, [&] { return task.state_.load(std::memory_order_relaxed) == Task::kIdle; });
      return;
    }
    if (task.state_.load(std::memory_order_relaxed) == Task::kIdle) return;
    // Still waiting: taken back, and run here.
    tasks_.erase(std::find(tasks_.begin(), tasks_.end(), &task));
    task.state_.store(Task::kRunning, std::memory_order_relaxed);
    ++running_;
  }
  task.work(task.context);
  taskDone(task);
}

WorkerPool::Task* WorkerPool::takeTask() {
  if (tasks_.empty()) return nullptr;
  Task* task = tasks_.front();
  tasks_.erase(tasks_.begin());
  task->state_.store(Task::kRunning, std::memory_order_relaxed);
  ++running_;
  return task;
}

void WorkerPool::taskDone(Task& task) {
  {
    std::lock_guard lock(mutex_);
    task.state_.store(Task::kIdle, std::memory_order_release);
    --running_;
  }
  taskDone_.notify_all();
}

void WorkerPool::work() {
  uint64_t seen = 0;
  for (;;) {
    Task* task = nullptr;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || (open_ && jobs_ != seen) || !tasks_.empty(); });
      if (open_ && jobs_ != seen) {
        // A job comes first.
        seen = jobs_;
        helpers_.fetch_add(1, std::memory_order_relaxed);
      } else if (stopping_) {
        return;
      } else {
        task = takeTask();
      }
    }
    if (task) {
      task->work(task->context);
      taskDone(*task);
      continue;
    }
    takePieces();
    std::lock_guard lock(mutex_);
    if (helpers_.fetch_sub(1, std::memory_order_release) == 1) done_.notify_one();
  }
}

}  // namespace dv
