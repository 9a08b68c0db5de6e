#pragma once
// The one way the game reads a whole file: it must be a regular file (not a folder, a FIFO, a
// device or a dangling link) no larger than a limit, so a bad path can neither hang the game
// nor fill its memory. A file that does not exist is told apart from one that exists but
// cannot be read, because only the first may be replaced by a fresh one.
#include <cstddef>
#include <string>

namespace dv {

/// The limit for the game's own files and its data (save, preferences, controls, levels,
/// cars, settings, input scripts).
inline constexpr size_t kReadLimit = 4u << 20;

struct RegularFile {
  enum class Status { Read, Missing, Unreadable };
  Status status = Status::Missing;
  /// The whole content when read.
  std::string content;
  /// When not read: "PATH: why", e.g. "prefs.json: not a regular file (a folder)".
  std::string error;

  bool read() const { return status == Status::Read; }
  bool missing() const { return status == Status::Missing; }
};

/// Reads `path` whole. Missing means nothing at all is at the path (not even a link);
/// everything else that stops the read (permissions, kind of file, size, I/O) is Unreadable.
RegularFile readRegularFile(const std::string& path, size_t limit = kReadLimit);

/// How many reads so far ended Unreadable (lets a caller tell a file it could not read from
/// one whose content was wrong).
size_t unreadableFileCount();

}  // namespace dv
