#pragma once
// Work that other threads (advert clients, service callbacks) hand to the main thread.
// post() may be called from any thread; the frame drains the queue once, at its start.
#include <functional>
#include <mutex>
#include <vector>

namespace dv {

class MainThreadQueue {
 public:
  void post(std::function<void()> fn);
  /// Runs everything posted so far, in order; returns how many ran.
  int drain();
  size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> running_;
};

}  // namespace dv
