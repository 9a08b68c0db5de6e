#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace dv::storage {

namespace fs = std::filesystem;

namespace {
std::atomic<bool> g_failBeforeRename{false};
std::atomic<unsigned> g_counter{0};

bool failWith(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

std::string errnoText() { return std::strerror(errno); }

// Makes the rename itself durable; a folder that cannot be opened is not an error.
void syncFolder(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

void setFailBeforeRename(bool fail) { g_failBeforeRename = fail; }

bool writeAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  fs::path target(path);
  fs::path dir = target.parent_path();
  std::error_code ec;
  if (!dir.empty() && !fs::is_directory(dir, ec)) {
    fs::create_directories(dir, ec);
    if (ec) return failWith(error, "cannot create folder " + dir.string() + ": " + ec.message());
  }

  fs::path temp = target;
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(g_counter++);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return failWith(error, "cannot create " + temp.string() + ": " + errnoText());

  auto abandon = [&](std::string text) {
    if (fd >= 0) ::close(fd);
    std::error_code ignored;
    fs::remove(temp, ignored);
    return failWith(error, std::move(text));
  };

  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("cannot write " + temp.string() + ": " + errnoText());
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return abandon("cannot flush " + temp.string() + ": " + errnoText());
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return abandon("cannot close " + temp.string() + ": " + errnoText());
  if (g_failBeforeRename) return abandon("write of " + path + " interrupted before the rename");
  if (std::rename(temp.c_str(), target.c_str()) != 0)
    return abandon("cannot replace " + path + ": " + errnoText());
  syncFolder(dir);
  return true;
}

std::optional<std::string> readWhole(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string out;
  char buf[16384];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) return std::nullopt;
  return out;
}

}  // namespace dv::storage
