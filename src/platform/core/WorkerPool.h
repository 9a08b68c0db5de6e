#pragma once
// A few threads started once and kept for the whole run, each woken to take part in a job of
// numbered pieces and put back to sleep when the job is done: the cores that draw a frame's
// bands of rows. The thread that runs a job takes pieces too, so a pool of no threads runs
// every job on the calling thread alone. Between jobs the threads take tasks handed to them
// ahead of need (a piece of ground about to come into view); a job never waits for a task:
// a thread busy with one joins the job when it is done, or finds it finished.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace dv {

class WorkerPool {
 public:
  /// Starts this many threads.
  explicit WorkerPool(int threads);
  /// Runs the tasks still waiting on this thread, waits for those being run, wakes every
  /// thread and joins it.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int threads() const { return static_cast<int>(threads_.size()); }
  /// How many threads share work with the calling one on a machine of this many cores:
  /// every core but the caller's and one more left to the rest of the game (sound, the
  /// windowing system), at most `most`; none on two cores or fewer.
  static int threadsFor(unsigned cores, int most);

  /// Runs piece(i) for every i in [0, count) on the pool's threads and the calling one, each
  /// piece once, and returns when all are done. Makes no heap call. One job at a time.
  template <typename Piece>
  void run(int count, Piece&& piece) {
    using Type = std::remove_reference_t<Piece>;
    run(count, [](void* p, int i) { (*static_cast<Type*>(p))(i); }, const_cast<void*>(static_cast<const void*>(&piece)));
  }
  void run(int count, void (*piece)(void*, int), void* context);

  /// Work handed to the pool ahead of need, owned by whoever posts it: it must be idle (run,
  /// or never posted) before its owner goes, which finish() makes sure of.
  struct Task {
    void (*work)(void*) = nullptr;
    void* context = nullptr;
    /// Posted and not yet run to its end.
    bool pending() const { return state_.load(std::memory_order_acquire) != kIdle; }

   private:
    friend class WorkerPool;
    enum State : int { kIdle, kQueued, kRunning };
    std::atomic<int> state_{kIdle};
  };
  /// How many tasks may wait at once.
  static constexpr size_t kMostTasks = 64;
  /// Hands an idle task to the pool's threads, to run between jobs, and returns at once; false
  /// (and nothing posted) when the pool has no thread, kMostTasks wait already or the task is
  /// pending still. Makes no heap call.
  bool post(Task& task);
  /// Returns once the task has run: at once when it is idle; when no thread has started it,
  /// it is taken back and run on the calling thread; else this waits for the thread.
  void finish(Task& task);

 private:
  /// How long the thread that runs a job watches for its last pieces before it sleeps.
  static constexpr std::chrono::microseconds kWatchForTheLastPieces{150};
  void work();
  void takePieces();
  // Under mutex_: the first waiting task, taken out of the queue and marked as running.
  Task* takeTask();
  void taskDone(Task& task);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, done_, taskDone_;
  // Under mutex_: jobs started so far, whether the current one still takes helpers, threads
  // taking its pieces, shutting down.
  uint64_t jobs_ = 0;
  bool open_ = false;
  // Changed under mutex_; the thread that runs the job also watches it without the lock.
  std::atomic<int> helpers_{0};
  bool stopping_ = false;
  // Under mutex_: the tasks waiting, oldest first (room for kMostTasks made at the start),
  // and how many are being run.
  std::vector<Task*> tasks_;
  int running_ = 0;
  // The current job, set under mutex_ before it starts.
  void (*piece_)(void*, int) = nullptr;
  void* context_ = nullptr;
  int count_ = 0;
  std::atomic<int> next_{0};
};

}  // namespace dv
