#pragma once
// The on-disk form shared by the save file and the preferences: one JSON document
//   {"format":"dravolt-save","version":1,"entries":{"MoneyAmount":{"int":120},"carname":{"string":"car0"}}}
// Entries of the wrong shape are skipped one by one; a document that does not parse is moved
// aside as "<name>.corrupt-<UTC time>" so the game can carry on with an empty store.
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/StoreEntry.h"

namespace dv::storage {

inline constexpr std::string_view kSaveFormat = "dravolt-save";
inline constexpr std::string_view kPrefsFormat = "dravolt-prefs";
inline constexpr int kEntryFileVersion = 1;

std::string encodeEntries(std::string_view format, const StoreEntries& entries);

/// The entries of a document, or nothing (with `why` filled) when the bytes are not a
/// document of this format. `label` names the file in the log lines about skipped entries.
std::optional<StoreEntries> decodeEntries(std::string_view format, std::string_view bytes,
                                          const std::string& label, std::string* why = nullptr);

/// Reads a store file: a missing file is empty; a file that does not parse is moved aside
/// (one warning naming it) and reads as empty.
StoreEntries loadEntryFile(const std::string& path, std::string_view format);

/// Like loadEntryFile, but never moves anything: a file that does not parse reads as empty.
StoreEntries peekEntryFile(const std::string& path, std::string_view format);

/// Replaces the file with exactly these entries, atomically.
bool saveEntryFile(const std::string& path, std::string_view format, const StoreEntries& entries,
                   std::string* error = nullptr);

/// "20261223T101500Z" for the current time.
std::string utcStamp();

}  // namespace dv::storage
