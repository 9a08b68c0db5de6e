#pragma once
// The on-disk form shared by the save file and the preferences: one JSON document
//   {"format":"dravolt-save","version":1,"entries":{"MoneyAmount":{"int":120},"carname":{"string":"car0"}}}
// Entries this build cannot decode are kept as they are and written back with the others; a
// document that does not parse is moved aside as "<name>.corrupt-<UTC time>" so the game can
// carry on with an empty store. A file that exists but cannot be read (no permission, a
// folder, a FIFO, a device, a dangling link, too large) is left exactly as it is: the game
// carries on without it and every write to it is refused.
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/StoreEntry.h"

namespace dv::storage {

inline constexpr std::string_view kSaveFormat = "dravolt-save";
inline constexpr std::string_view kPrefsFormat = "dravolt-prefs";
inline constexpr int kEntryFileVersion = 1;

/// The document; `kept` entries go in as they were read unless `entries` has the same key.
std::string encodeEntries(std::string_view format, const StoreEntries& entries, const KeptEntries& kept = {});

/// The entries of a document, or nothing (with `why` filled) when the bytes are not a
/// document of this format. `label` names the file in the log lines about kept entries;
/// entries that cannot be decoded go to `kept` when given.
std::optional<StoreEntries> decodeEntries(std::string_view format, std::string_view bytes,
                                          const std::string& label, std::string* why = nullptr,
                                          KeptEntries* kept = nullptr);

struct LoadedEntries {
  StoreEntries entries;
  KeptEntries kept;
  /// The file exists but could not be read; writes to it are refused.
  bool unreadable = false;
};

/// Reads a store file: a missing file is empty; a file that does not parse is moved aside
/// (one warning naming it) and reads as empty; a file that cannot be read is named in an
/// error, left alone, and its path refuses writes until it reads again.
LoadedEntries loadEntryFile(const std::string& path, std::string_view format);

/// Like loadEntryFile, but never moves anything: a file that does not parse reads as empty.
StoreEntries peekEntryFile(const std::string& path, std::string_view format);

/// Replaces the file with exactly these entries (and the kept ones), atomically. Refused
/// (false) while the path is one that could not be read.
bool saveEntryFile(const std::string& path, std::string_view format, const StoreEntries& entries,
                   std::string* error = nullptr, const KeptEntries& kept = {});

/// True when writes to `path` are refused because the file there could not be read; the
/// first refusal of each path is logged, and every refusal counts as a failed write.
bool refuseWrite(const std::string& path);

/// Writes of the save file or the preferences that failed or were refused since start.
int failedWriteCount();
void countFailedWrite();

/// "20261223T101500Z" for the current time.
std::string utcStamp();

}  // namespace dv::storage
