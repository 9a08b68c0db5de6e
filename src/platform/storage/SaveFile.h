#pragma once
// A view of one keyed save file: opening reads every entry into
// memory, loads and saves touch only that memory, and sync() writes the view back to disk in
// one atomic replace. Besides views there are file-level operations for the cloud copy and
// for single keys written straight to the file.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/storage/StoreEntry.h"

namespace dv {

class SaveFile {
 public:
  /// `fileName` is relative to the data folder; an absolute path is taken as it is.
  /// A missing file gives an empty view; one that does not parse is moved aside first; one
  /// that exists but cannot be read gives an empty view that never writes it (see
  /// EntryFile.h). Entries this build cannot decode are kept and written back untouched.
  explicit SaveFile(const std::string& fileName);

  /// The file on disk behind this view.
  const std::string& path() const { return path_; }

  /// The int under `key`, or `def` when the key is absent or holds a string (named in a
  /// warning, once per key).
  int loadInt(const std::string& key, int def) const;
  /// The string under `key`, or `def` when the key is absent or holds an int (warned once).
  std::string loadString(const std::string& key, const std::string& def) const;
  void saveInt(const std::string& key, int value);
  void saveString(const std::string& key, const std::string& value);
  bool hasKey(const std::string& key) const;
  void remove(const std::string& key);
  const StoreEntries& entries() const { return entries_; }
  /// Entries kept from the file because this build cannot decode them.
  const KeptEntries& keptEntries() const { return kept_; }
  /// The file exists but could not be read: this view starts empty and sync() refuses.
  bool unreadable() const { return unreadable_; }

  /// Replaces the file with exactly this view's entries (and the kept ones). A failed or
  /// refused write keeps the old file, is logged, and returns false.
  bool sync();

  // File-level operations on the file on disk; paths resolve like the constructor's.
  static bool fileKeyExists(const std::string& path, const std::string& key);
  /// Stores one string entry in the file, keeping its other entries.
  static bool fileSaveString(const std::string& path, const std::string& key, const std::string& value);
  static int fileLoadInt(const std::string& path, const std::string& key, int def);
  static bool fileExists(const std::string& path);
  /// The whole file as it is on disk; empty when it is missing.
  static std::vector<uint8_t> fileReadBytes(const std::string& path);
  /// Replaces the whole file with these bytes (atomically); their content is not checked.
  static bool fileWriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

 private:
  std::string path_;
  StoreEntries entries_;
  KeptEntries kept_;
  bool unreadable_ = false;
  mutable std::set<std::string, std::less<>> wrongTypeWarned_;
  void warnWrongType(const std::string& key, const StoreEntry& entry, const char* wanted) const;
};

}  // namespace dv
