/*
 * Picks the data folder and builds paths inside it. g_dir and g_set are shared state guarded by
 * g_mutex; the first dataDir() call fills in the default unless setDataDir() came before.
 * dataPath() asks dataDir() anew each time, so paths built after a change use the new folder.
 */
#include "platform/storage/DataDir.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace dv::storage {

namespace {
std::mutex g_mutex;
std::string g_dir;
bool g_set = false;

// An unset variable gives the same empty string as an empty one, so both fall through to the next
// choice.
std::string envValue(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}
}  // namespace

std::string defaultDataDir() {
  std::string xdg = envValue("XDG_DATA_HOME");
  if (!xdg.empty()) return (std::filesystem::path(xdg) / "dravolt").string();
  std::string home = envValue("HOME");
  if (!home.empty()) return (std::filesystem::path(home) / ".local" / "share" / "dravolt").string();
  return "dravolt-data";
}

void setDataDir(std::string dir) {
  std::lock_guard lock(g_mutex);
  g_dir = dir.empty() ? defaultDataDir() : std::move(dir);
  g_set = true;
}

const std::string& dataDir() {
  std::lock_guard lock(g_mutex);
  if (!g_set) {
    g_dir = defaultDataDir();
    g_set = true;
  }
  return g_dir;
}

std::string dataPath(const std::string& name) { return (std::filesystem::path(dataDir()) / name).string(); }

std::string resolvePath(const std::string& name) {
  if (std::filesystem::path(name).is_absolute()) return name;
  return dataPath(name);
}

}  // namespace dv::storage
