/*
 * Sends each log line to stderr, to the open file if there is one, and to a single listener. One
 * mutex guards the file, the quiet flag and the listener, so lines from several threads don't mix.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace dv::log {

namespace {
std::mutex g_mutex;
FILE* g_file = nullptr;
bool g_quiet = false;
Listener g_listener;

const char* levelName(Level l) {
  switch (l) {
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "info";
}
}  // namespace

void write(Level level, std::string_view text) {
  Listener listener;
  {
    std::lock_guard lock(g_mutex);
    if (!g_quiet || level >= Level::Warning)
      std::fprintf(stderr, "dravolt %s: %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
    if (g_file) {
      std::time_t now = std::time(nullptr);
      char stamp[32];
      std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
      std::fprintf(g_file, "%s %s %.*s\n", stamp, levelName(level), static_cast<int>(text.size()), text.data());
      // Flushed line by line so that the log is complete up to a crash.
      std::fflush(g_file);
    }
    listener = g_listener;
  }
  // Called on a copy after the lock is released, so a listener may itself log or call
  // setListener() without deadlock.
  if (listener) listener(level, text);
}

void openFile(const std::string& path) {
  std::lock_guard lock(g_mutex);
  if (g_file) std::fclose(g_file);
  // If opening fails, g_file is null and write() skips the file.
  g_file = std::fopen(path.c_str(), "a");
}

void closeFile() {
  std::lock_guard lock(g_mutex);
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
}

void setQuiet(bool quiet) {
  std::lock_guard lock(g_mutex);
  g_quiet = quiet;
}

void setListener(Listener listener) {
  std::lock_guard lock(g_mutex);
  g_listener = std::move(listener);
}

}  // namespace dv::log
