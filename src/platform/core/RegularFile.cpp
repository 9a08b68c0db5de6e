/*
 * Reads a whole file through one descriptor and sorts the outcome into read, missing or
 * unreadable. The path is opened first, and kind and size are then asked of the open descriptor,
 * so the checks and the read concern the same file even if the path changes meanwhile. Failures
 * other than a missing file go through one lambda, which also advances a process-wide counter.
 */
#include "platform/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace dv {

namespace {
std::atomic<size_t> g_unreadable{0};

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

// Whole multiples of 1 MiB are shortened: 4194304 gives "4 MiB", while 1500 gives "1500 bytes".
std::string limitText(size_t limit) {
  if (limit % (1u << 20) == 0) return std::to_string(limit >> 20) + " MiB";
  return std::to_string(limit) + " bytes";
}
}  // namespace

size_t unreadableFileCount() { return g_unreadable; }

RegularFile readRegularFile(const std::string& path, size_t limit) {
  RegularFile out;
  auto unreadable = [&](const std::string& why) {
    out.status = RegularFile::Status::Unreadable;
    out.error = path + ": " + why;
    out.content.clear();
    ++g_unreadable;
    return out;
  };
  // O_NONBLOCK: opening a FIFO without a writer must not wait for one.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Saved at once, since the lstat below may overwrite errno.
    int err = errno;
    if (err == ENOENT) {
      // ENOENT also comes back for a link whose target is gone; lstat looks at the link itself and
      // tells the two apart.
      struct stat ls {};
      if (::lstat(path.c_str(), &ls) == 0 && S_ISLNK(ls.st_mode)) return unreadable("a link to nothing (dangling symlink)");
      out.status = RegularFile::Status::Missing;
      out.error = path + ": no such file";
      return out;
    }
    return unreadable(std::string("cannot be opened: ") + std::strerror(err));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return unreadable(std::string("cannot be examined: ") + std::strerror(err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return unreadable(std::string("not a regular file (") + kindOf(st.st_mode) + ")");
  }
  if (static_cast<unsigned long long>(st.st_size) > limit) {
    ::close(fd);
    return unreadable("larger than the limit of " + limitText(limit));
  }
  // The file may grow while we read: never take more than the limit.
  std::string content;
  content.reserve(static_cast<size_t>(st.st_size));
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return unreadable(std::string("read failed: ") + std::strerror(err));
    }
    if (n == 0) break;
    // Tested before appending, so the content never passes the limit; a file of exactly the limit
    // is accepted.
    if (content.size() + static_cast<size_t>(n) > limit) {
      ::close(fd);
      return unreadable("larger than the limit of " + limitText(limit));
    }
    content.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  out.status = RegularFile::Status::Read;
  out.content = std::move(content);
  return out;
}

}  // namespace dv
