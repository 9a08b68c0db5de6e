/*
 * Takes and holds an exclusive flock on a file in the data folder. acquire() opens the file and
 * tries the lock until it succeeds, fails or runs out of time, and on success hands the descriptor
 * to a DataDirLock. The object owns that descriptor: closing it releases the lock, and the file
 * itself stays on disk.
 */
#include "platform/storage/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace dv::storage {

std::optional<DataDirLock> DataDirLock::acquire(const std::string& dir, double waitSeconds, std::string* error,
                                                bool* busy) {
  if (busy) *busy = false;
  std::string path = (std::filesystem::path(dir) / kLockFileName).string();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    if (error) *error = "cannot open the lock file " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration<double>(waitSeconds);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return DataDirLock(fd);
    int err = errno;
    if (err == EINTR) continue;
    if (err != EWOULDBLOCK) {
      ::close(fd);
      if (error) *error = "cannot lock " + path + ": " + std::strerror(err);
      return std::nullopt;
    }
    // Checked after an attempt, so a wait of 0 still tries once; a wait of 0.12 s tries at about
    // 0, 50, 100 and 150 ms.
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::close(fd);
  if (busy) *busy = true;
  if (error) *error = "another dravolt game is running on the data folder " + dir;
  return std::nullopt;
}

// The source is left at -1 so that its destructor does not close the descriptor and drop the lock.
DataDirLock::DataDirLock(DataDirLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace dv::storage
