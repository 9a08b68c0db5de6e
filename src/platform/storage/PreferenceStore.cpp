#include "platform/storage/PreferenceStore.h"

#include "platform/core/Log.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/EntryFile.h"

namespace dv {

namespace {
constexpr const char* kFileName = "prefs.json";
}

PreferenceStore& PreferenceStore::instance() {
  static PreferenceStore store;
  return store;
}

void PreferenceStore::ensureLoaded() {
  if (loaded_) return;
  path_ = storage::dataPath(kFileName);
  entries_ = storage::loadEntryFile(path_, storage::kPrefsFormat);
  dirty_ = false;
  loaded_ = true;
}

void PreferenceStore::set(const std::string& key, StoreEntry entry) {
  std::lock_guard lock(mutex_);
  ensureLoaded();
  auto it = entries_.find(key);
  if (it != entries_.end() && it->second == entry) return;
  entries_.insert_or_assign(key, std::move(entry));
  dirty_ = true;
}

int PreferenceStore::getInt(const std::string& key, int def) {
  std::lock_guard lock(mutex_);
  ensureLoaded();
  auto it = entries_.find(key);
  return it != entries_.end() && it->second.isInt() ? it->second.asInt() : def;
}

void PreferenceStore::setInt(const std::string& key, int value) { set(key, StoreEntry(value)); }

std::string PreferenceStore::getString(const std::string& key, const std::string& def) {
  std::lock_guard lock(mutex_);
  ensureLoaded();
  auto it = entries_.find(key);
  return it != entries_.end() && it->second.isString() ? it->second.asString() : def;
}

void PreferenceStore::setString(const std::string& key, const std::string& value) { set(key, StoreEntry(value)); }

bool PreferenceStore::getBool(const std::string& key, bool def) {
  std::lock_guard lock(mutex_);
  ensureLoaded();
  auto it = entries_.find(key);
  return it != entries_.end() && it->second.isInt() ? it->second.asInt() == 1 : def;
}

void PreferenceStore::setBool(const std::string& key, bool value) { set(key, StoreEntry(value ? 1 : 0)); }

bool PreferenceStore::hasKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  ensureLoaded();
  return entries_.count(key) != 0;
}

void PreferenceStore::deleteKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  ensureLoaded();
  if (entries_.erase(key) != 0) dirty_ = true;
}

StoreEntries PreferenceStore::entries() {
  std::lock_guard lock(mutex_);
  ensureLoaded();
  return entries_;
}

bool PreferenceStore::flushLocked() {
  std::string error;
  if (!storage::saveEntryFile(path_, storage::kPrefsFormat, entries_, &error)) {
    log::error("preferences not written: {}", error);
    return false;
  }
  dirty_ = false;
  return true;
}

bool PreferenceStore::flush() {
  std::lock_guard lock(mutex_);
  ensureLoaded();
  return flushLocked();
}

bool PreferenceStore::dirty() {
  std::lock_guard lock(mutex_);
  return dirty_;
}

void PreferenceStore::flushIfDirty() {
  std::lock_guard lock(mutex_);
  if (loaded_ && dirty_) flushLocked();
}

void PreferenceStore::reload() {
  std::lock_guard lock(mutex_);
  loaded_ = false;
  ensureLoaded();
}

std::string PreferenceStore::path() {
  std::lock_guard lock(mutex_);
  ensureLoaded();
  return path_;
}

}  // namespace dv
