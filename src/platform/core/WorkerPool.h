#pragma once
// A few threads started once and kept for the whole run, each woken to take part in a job of
// numbered pieces and put back to sleep when the job is done: the cores that draw a frame's
// bands of rows. The thread that runs a job takes pieces too, so a pool of no threads runs
// every job on the calling thread alone.
#include <atomic>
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
  /// Wakes every thread and joins it.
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

 private:
  void work();
  void takePieces();

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  // Under mutex_: jobs started so far, threads not done with the current one, shutting down.
  uint64_t jobs_ = 0;
  int busy_ = 0;
  bool stopping_ = false;
  // The current job, set under mutex_ before it starts.
  void (*piece_)(void*, int) = nullptr;
  void* context_ = nullptr;
  int count_ = 0;
  std::atomic<int> next_{0};
};

}  // namespace dv
