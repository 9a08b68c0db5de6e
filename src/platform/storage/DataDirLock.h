#pragma once
// One game per data folder: the game holds an advisory lock (flock) on "dravolt.lock" in the
// data folder for as long as it runs; the save and preference editors take the same lock for
// the moment of their edit. The kernel drops the lock when the process ends, however it ends.
#include <optional>
#include <string>

namespace dv::storage {

inline constexpr const char* kLockFileName = "dravolt.lock";

class DataDirLock {
 public:
  /// Takes the lock of `dir` (which must exist), trying for up to `waitSeconds` (0: once).
  /// Nothing with `error` filled when another process holds it or the lock file cannot be
  /// opened; `busy` tells the two apart.
  static std::optional<DataDirLock> acquire(const std::string& dir, double waitSeconds, std::string* error,
                                            bool* busy = nullptr);

  DataDirLock(DataDirLock&& other) noexcept;
  DataDirLock& operator=(DataDirLock&& other) noexcept;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;
  ~DataDirLock();

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace dv::storage
