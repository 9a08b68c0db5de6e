#pragma once
// The debug log: plain text lines to stderr and to a log file in the data directory.
// Every line also reaches the listeners (the headless report records them as "log" events).
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace dv::log {

enum class Level { Debug, Info, Warning, Error };

void write(Level level, std::string_view text);
/// Opens (appends to) the log file; lines written before are only on stderr.
void openFile(const std::string& path);
void closeFile();
/// Quiet mode keeps stderr for warnings and errors only (the file still gets every line).
void setQuiet(bool quiet);
using Listener = std::function<void(Level, std::string_view)>;
void setListener(Listener listener);

template <typename... Args>
void info(fmt::format_string<Args...> f, Args&&... args) { write(Level::Info, fmt::format(f, std::forward<Args>(args)...)); }
template <typename... Args>
void debug(fmt::format_string<Args...> f, Args&&... args) { write(Level::Debug, fmt::format(f, std::forward<Args>(args)...)); }
template <typename... Args>
void warn(fmt::format_string<Args...> f, Args&&... args) { write(Level::Warning, fmt::format(f, std::forward<Args>(args)...)); }
template <typename... Args>
void error(fmt::format_string<Args...> f, Args&&... args) { write(Level::Error, fmt::format(f, std::forward<Args>(args)...)); }

}  // namespace dv::log
