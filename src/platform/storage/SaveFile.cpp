/*
 * Loads a keyed save file into two maps, one of decoded entries and one of raw text, and writes
 * both back together on sync(). Edits stay in the view until then, and a view dropped without
 * sync() loses them. The static functions work on the file directly: lookups of one key only peek
 * at it, while storing a string opens a temporary view, changes it and syncs it. There is no
 * locking here.
 */
#include "platform/storage/SaveFile.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/EntryFile.h"

namespace dv {

SaveFile::SaveFile(const std::string& fileName) : path_(storage::resolvePath(fileName)) {
  storage::LoadedEntries loaded = storage::loadEntryFile(path_, storage::kSaveFormat);
  entries_ = std::move(loaded.entries);
  kept_ = std::move(loaded.kept);
  unreadable_ = loaded.unreadable;
}

void SaveFile::warnWrongType(const std::string& key, const StoreEntry& entry, const char* wanted) const {
  // The set remembers keys already reported; it is mutable because the const load functions end up
  // here.
  if (wrongTypeWarned_.insert(key).second)
    log::warn("{}: entry \"{}\" holds {} where {} is expected; the default is used", path_, key,
              entry.isInt() ? "an int" : "a string", wanted);
}

int SaveFile::loadInt(const std::string& key, int def) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return def;
  if (it->second.isInt()) return it->second.asInt();
  // The stored entry stays as it is; only this call answers with def.
  warnWrongType(key, it->second, "an int");
  return def;
}

std::string SaveFile::loadString(const std::string& key, const std::string& def) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return def;
  if (it->second.isString()) return it->second.asString();
  warnWrongType(key, it->second, "a string");
  return def;
}

void SaveFile::saveInt(const std::string& key, int value) {
  // A key lives in one map at a time: the new value replaces any undecodable text kept under it.
  kept_.erase(key);
  entries_[key] = StoreEntry(value);
}

void SaveFile::saveString(const std::string& key, const std::string& value) {
  kept_.erase(key);
  entries_[key] = StoreEntry(value);
}

bool SaveFile::hasKey(const std::string& key) const { return entries_.count(key) != 0; }

void SaveFile::remove(const std::string& key) {
  entries_.erase(key);
  // Erased here too, or sync() would write the kept entry back and the removal would not last.
  kept_.erase(key);
}

bool SaveFile::sync() {
  if (storage::refuseWrite(path_)) return false;
  std::string error;
  if (storage::saveEntryFile(path_, storage::kSaveFormat, entries_, &error, kept_)) return true;
  log::error("save file not written: {}", error);
  return false;
}

bool SaveFile::fileKeyExists(const std::string& path, const std::string& key) {
  // Peeking leaves a damaged file in place, so a mere question about a key never renames anything.
  return storage::peekEntryFile(storage::resolvePath(path), storage::kSaveFormat).count(key) != 0;
}

bool SaveFile::fileSaveString(const std::string& path, const std::string& key, const std::string& value) {
  // Opening a view moves a file that does not parse aside, and the new file then holds just this
  // entry. A view already open on the same path does not see the change, and its own later sync()
  // overwrites it.
  SaveFile file(path);
  file.saveString(key, value);
  return file.sync();
}

int SaveFile::fileLoadInt(const std::string& path, const std::string& key, int def) {
  auto entries = storage::peekEntryFile(storage::resolvePath(path), storage::kSaveFormat);
  auto it = entries.find(key);
  // A string under the key gives def without a warning, unlike loadInt().
  return it != entries.end() && it->second.isInt() ? it->second.asInt() : def;
}

bool SaveFile::fileExists(const std::string& path) {
  std::error_code ec;
  // The error_code overload reports failure as false instead of throwing; a folder is also false.
  return std::filesystem::is_regular_file(storage::resolvePath(path), ec);
}

std::vector<uint8_t> SaveFile::fileReadBytes(const std::string& path) {
  auto bytes = storage::readWhole(storage::resolvePath(path));
  // A failed read and an empty file look the same to the caller: both give no bytes.
  if (!bytes) return {};
  return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

bool SaveFile::fileWriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (storage::refuseWrite(storage::resolvePath(path))) return false;
  std::string error;
  std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (storage::writeAtomically(storage::resolvePath(path), view, &error)) return true;
  // This path bypasses saveEntryFile(), so the failure is counted here.
  storage::countFailedWrite();
  log::error("save file not replaced: {}", error);
  return false;
}

}  // namespace dv
