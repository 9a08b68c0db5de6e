#pragma once
// The threads this process has now, for tests that check work on other cores ends cleanly.
#include <filesystem>
#include <thread>

namespace dv::test {

/// Threads of this process (each has its entry under /proc/self/task).
inline long threadCount() {
  // A thread started and joined first: a runtime that keeps a thread of its own once the
  // process has more than one (the thread sanitizer's) has it before anything is counted.
  static const bool warmed = [] {
    std::thread([] {}).join();
    return true;
  }();
  (void)warmed;
  long n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

}  // namespace dv::test
