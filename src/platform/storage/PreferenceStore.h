#pragma once
// The small process-wide preference store (interface positions, one-time flags, counters),
// kept as "prefs.json" in the data folder. Reads and writes act on memory at once; flush()
// writes the pending changes to disk. Bools are stored as the int 1 or 0. Entries this build
// cannot decode are kept and written back untouched; a prefs.json that exists but cannot be
// read is never written (see EntryFile.h).
#include <mutex>
#include <set>
#include <string>

#include "platform/storage/StoreEntry.h"

namespace dv {

class PreferenceStore {
 public:
  static PreferenceStore& instance();

  int getInt(const std::string& key, int def);
  void setInt(const std::string& key, int value);
  std::string getString(const std::string& key, const std::string& def);
  void setString(const std::string& key, const std::string& value);
  /// True exactly when the key holds the int 1; `def` when the key is absent or a string.
  bool getBool(const std::string& key, bool def);
  void setBool(const std::string& key, bool value);
  bool hasKey(const std::string& key);
  void deleteKey(const std::string& key);
  StoreEntries entries();

  /// Writes every preference to disk now; false (and logged) when the write failed, in which
  /// case the changes stay pending.
  bool flush();
  /// True when a change has not reached the disk yet.
  bool dirty();
  void flushIfDirty();
  /// Drops unflushed changes and reads the file of the current data folder again.
  void reload();
  /// The file behind the store.
  std::string path();
  /// prefs.json exists but could not be read: the store starts empty and never writes it.
  bool unreadable();

 private:
  PreferenceStore() = default;
  void ensureLoaded();
  void set(const std::string& key, StoreEntry entry);
  bool flushLocked();

  std::mutex mutex_;
  bool loaded_ = false;
  bool dirty_ = false;
  bool unreadable_ = false;
  std::string path_;
  StoreEntries entries_;
  KeptEntries kept_;
  std::set<std::string, std::less<>> wrongTypeWarned_;
  const StoreEntry* typed(const std::string& key, bool wantInt);
};

}  // namespace dv
