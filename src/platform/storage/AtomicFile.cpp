/*
 * Replaces whole files by way of a synced temporary and a rename, using POSIX calls.
 * writeAtomically() resolves links, makes the folder, fills and syncs the temporary, renames it
 * over the target and then syncs the folder, in that order. Its helpers return false through
 * failWith(), which fills the error text if one was asked for. removeStaleTemporaries() finds
 * leftovers by the same kTempMark that names the temporaries.
 */
#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

#include "platform/core/RegularFile.h"

namespace dv::storage {

namespace fs = std::filesystem;

namespace {
std::atomic<bool> g_failBeforeRename{false};
constexpr std::string_view kTempMark = ".tmp-";
constexpr int kTempAttempts = 32;

bool failWith(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

std::string errnoText(int err) { return std::strerror(err); }

// 16 hex digits from the kernel's random source; a process-local generator stands in when
// that is not available. Neither depends on the pid, which repeats across PID namespaces.
std::string randomSuffix() {
  uint64_t value = 0;
  // GRND_NONBLOCK makes the call fail instead of waiting while the kernel's pool is not ready, and
  // then the generator is used.
  if (::getrandom(&value, sizeof value, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof value)) {
    static thread_local std::mt19937_64 gen(std::random_device{}() ^ static_cast<uint64_t>(::getpid()));
    value = gen();
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(value));
  return buf;
}

// Makes the entries of a folder (a rename, a new file or folder) durable.
bool syncFolder(const fs::path& dir, std::string* error) {
  // A bare file name such as "save.json" has an empty parent, which open() would reject, so the
  // working folder is named outright.
  std::string name = dir.empty() ? "." : dir.string();
  int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return failWith(error, "cannot open folder " + name + " to sync it: " + errnoText(errno));
  int rc = ::fsync(fd);
  int err = errno;
  ::close(fd);
  // Some file systems cannot sync a folder at all; that is no failure of ours.
  if (rc != 0 && err != EINVAL && err != ENOTSUP)
    return failWith(error, "cannot sync folder " + name + ": " + errnoText(err));
  return true;
}

// The file a write to `path` should replace: `path` itself, or where its links lead.
bool writeTarget(const fs::path& path, fs::path& target, std::string* error) {
  target = path;
  // The limit ends a cycle of links, which would otherwise be followed for ever.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat ls {};
    if (::lstat(target.c_str(), &ls) != 0) {
      // A missing path is accepted just on the first pass; after a hop it means that a link points
      // at nothing.
      if (errno == ENOENT && hops == 0) return true;  // a new file
      if (errno == ENOENT) return failWith(error, path.string() + " is a link to nothing (dangling symlink); not written");
      return failWith(error, "cannot examine " + target.string() + ": " + errnoText(errno));
    }
    if (S_ISREG(ls.st_mode)) return true;
    if (!S_ISLNK(ls.st_mode)) return failWith(error, target.string() + " exists and is not a regular file; not written");
    std::error_code ec;
    fs::path next = fs::read_symlink(target, ec);
    if (ec) return failWith(error, "cannot read link " + target.string() + ": " + ec.message());
    // A relative link counts from the folder it lies in: /data/save leading to ../old/save becomes
    // /data/../old/save.
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return failWith(error, path.string() + ": too many levels of links; not written");
}
}  // namespace

void setFailBeforeRename(bool fail) { g_failBeforeRename = fail; }

bool makeFolder(const std::string& dir, std::string* error) {
  if (dir.empty()) return true;
  fs::path p(dir);
  std::error_code ec;
  if (fs::is_directory(p, ec)) return true;
  // The missing folders, outermost first.
  std::vector<fs::path> missing;
  // Climbs until a folder exists: for a/b/c with only a present, missing holds a/b/c and a/b, and
  // the loop below makes a/b first. The break stops at the root, which is its own parent.
  for (fs::path q = p; !q.empty() && !fs::exists(q, ec); q = q.parent_path()) {
    missing.push_back(q);
    if (q == q.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // EEXIST is accepted because another process may have made the folder in between; the check at
    // the end catches a name that is not a folder.
    if (::mkdir(it->c_str(), 0755) != 0 && errno != EEXIST)
      return failWith(error, "cannot create folder " + it->string() + ": " + errnoText(errno));
    if (!syncFolder(it->parent_path(), error)) return false;
  }
  if (!fs::is_directory(p, ec)) return failWith(error, dir + " is not a folder");
  return true;
}

int removeStaleTemporaries(const std::string& dir) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    auto mark = name.rfind(kTempMark);
    if (mark == std::string::npos || mark == 0) continue;
    // Ours are "NAME.tmp-" followed by hex digits (and, from older builds, "PID-COUNTER").
    std::string_view rest = std::string_view(name).substr(mark + kTempMark.size());
    // For "save.json.tmp-12ab" the rest is "12ab" and the file goes; "notes.tmp-old" stays, since
    // o is not a hex digit.
    if (rest.empty() || rest.find_first_not_of("0123456789abcdef-") != std::string_view::npos) continue;
    std::error_code kind;
    if (!it->is_regular_file(kind)) continue;
    std::error_code gone;
    if (fs::remove(it->path(), gone)) ++removed;
  }
  return removed;
}

bool writeAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  fs::path target;
  if (!writeTarget(fs::path(path), target, error)) return false;
  fs::path dir = target.parent_path();
  if (!makeFolder(dir.string(), error)) return false;

  fs::path temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < kTempAttempts; ++attempt) {
    temp = target;
    temp += std::string(kTempMark) + randomSuffix();
    // O_EXCL refuses an existing name, so a file or link already there is never written to; a
    // clash draws a new suffix.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return failWith(error, "cannot create " + temp.string() + ": " + errnoText(errno));
  }
  if (fd < 0) return failWith(error, "cannot create a temporary file beside " + target.string() + ": every name taken");

  auto abandon = [&](std::string text) {
    if (fd >= 0) ::close(fd);
    std::error_code ignored;
    fs::remove(temp, ignored);
    return failWith(error, std::move(text));
  };

  size_t done = 0;
  // write() may take fewer bytes than asked, so the loop goes on from done.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("cannot write " + temp.string() + ": " + errnoText(errno));
    }
    done += static_cast<size_t>(n);
  }
  // Must come before the rename: otherwise a crash could leave the target name on a file whose
  // bytes never reached the disk.
  if (::fsync(fd) != 0) return abandon("cannot flush " + temp.string() + ": " + errnoText(errno));
  int closed = ::close(fd);
  // Marks it closed even when close() failed, so abandon() does not close the same number again.
  fd = -1;
  if (closed != 0) return abandon("cannot close " + temp.string() + ": " + errnoText(errno));
  if (g_failBeforeRename) return abandon("write of " + path + " interrupted before the rename");
  if (std::rename(temp.c_str(), target.c_str()) != 0)
    return abandon("cannot replace " + target.string() + ": " + errnoText(errno));
  std::string syncError;
  // The target already holds the new bytes here and the temporary is gone, so abandon() has
  // nothing to clean; false tells that the rename may not be durable.
  if (!syncFolder(dir, &syncError)) return failWith(error, path + " written but may not survive a crash: " + syncError);
  return true;
}

std::optional<std::string> readWhole(const std::string& path) {
  RegularFile file = readRegularFile(path);
  if (!file.read()) return std::nullopt;
  return std::move(file.content);
}

}  // namespace dv::storage
