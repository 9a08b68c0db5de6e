/*
 * Keeps the preferences in memory behind one mutex and moves them to and from disk as a whole.
 * Public calls lock first, and those that need the contents then run ensureLoaded(), which reads
 * the file on first use. Changes go into the maps and raise dirty_, which falls again only after a
 * successful write or a fresh load. The private helpers take no lock themselves, because the mutex
 * is not recursive and their callers already hold it.
 */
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
  // The path is worked out at load time and then kept, so a changed data folder takes effect only
  // through reload().
  path_ = storage::dataPath(kFileName);
  storage::LoadedEntries loaded = storage::loadEntryFile(path_, storage::kPrefsFormat);
  entries_ = std::move(loaded.entries);
  kept_ = std::move(loaded.kept);
  unreadable_ = loaded.unreadable;
  wrongTypeWarned_.clear();
  dirty_ = false;
  loaded_ = true;
}

void PreferenceStore::set(const std::string& key, StoreEntry entry) {
  std::lock_guard lock(mutex_);
  ensureLoaded();
  auto it = entries_.find(key);
  // Storing an equal value leaves dirty_ alone, so flushIfDirty() does not rewrite the file for
  // nothing.
  if (it != entries_.end() && it->second == entry) return;
  entries_.insert_or_assign(key, std::move(entry));
  // The key now has a decoded value, so the undecodable text once read for it must not linger and
  // come back after a later deleteKey().
  kept_.erase(key);
  dirty_ = true;
}

// The entry under `key` when it has the wanted type; a key of the other type is warned about
// once.
const StoreEntry* PreferenceStore::typed(const std::string& key, bool wantInt) {
  // The result points into entries_, so callers copy the value out before they give up the lock.
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  if (it->second.isInt() == wantInt) return &it->second;
  if (wrongTypeWarned_.insert(key).second)
    log::warn("{}: entry \"{}\" holds {} where {} is expected; the default is used", path_, key,
              wantInt ? "a string" : "an int", wantInt ? "an int" : "a string");
  return nullptr;
}

int PreferenceStore::getInt(const std::string& key, int def) {
  std::lock_guard lock(mutex_);
  ensureLoaded();
  const StoreEntry* e = typed(key, true);
  return e ? e->asInt() : def;
}

void PreferenceStore::setInt(const std::string& key, int value) { set(key, StoreEntry(value)); }

std::string PreferenceStore::getString(const std::string& key, const std::string& def) {
  std::lock_guard lock(mutex_);
  ensureLoaded();
  const StoreEntry* e = typed(key, false);
  return e ? e->asString() : def;
}

void PreferenceStore::setString(const std::string& key, const std::string& value) { set(key, StoreEntry(value)); }

bool PreferenceStore::getBool(const std::string& key, bool def) {
  std::lock_guard lock(mutex_);
  ensureLoaded();
  const StoreEntry* e = typed(key, true);
  // An int other than 1 reads as false, not as def: after setInt(key, 2), getBool(key, true) is
  // false.
  return e ? e->asInt() == 1 : def;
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
  // The sum makes both erases run; a short-circuit || would skip kept_ whenever entries_ had the
  // key.
  if (entries_.erase(key) + kept_.erase(key) != 0) dirty_ = true;
}

StoreEntries PreferenceStore::entries() {
  std::lock_guard lock(mutex_);
  ensureLoaded();
  return entries_;
}

bool PreferenceStore::flushLocked() {
  if (storage::refuseWrite(path_)) return false;
  std::string error;
  if (!storage::saveEntryFile(path_, storage::kPrefsFormat, entries_, &error, kept_)) {
    log::error("preferences not written: {}", error);
    return false;
  }
  // Reached only after a successful write, so a failed one is tried again by the next
  // flushIfDirty().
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
  // Without a load there is nothing to write, so this call never reads the file just to flush it.
  if (loaded_ && dirty_) flushLocked();
}

void PreferenceStore::reload() {
  std::lock_guard lock(mutex_);
  loaded_ = false;
  ensureLoaded();
}

bool PreferenceStore::unreadable() {
  std::lock_guard lock(mutex_);
  ensureLoaded();
  return unreadable_;
}

std::string PreferenceStore::path() {
  std::lock_guard lock(mutex_);
  ensureLoaded();
  return path_;
}

}  // namespace dv
