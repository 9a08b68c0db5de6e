/*
 * Turns millisecond values into short display texts, dropping whatever is smaller than the unit
 * shown.
 */
#include "platform/services/ScreenText.h"

#include <ctime>

#include <fmt/format.h>

namespace dv::stores {

std::string localDateTime(int64_t unixMs) {
  std::time_t t = static_cast<std::time_t>(unixMs / 1000);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
  return buf;
}

// Units round down: 59,999 ms gives "59 s", and 7,500,000 ms is 125 minutes, so "2 h 5 min".
std::string playedTime(int64_t ms) {
  int64_t s = ms / 1000;
  if (s < 60) return fmt::format("{} s", s);
  int64_t min = s / 60;
  if (min < 60) return fmt::format("{} min", min);
  return fmt::format("{} h {} min", min / 60, min % 60);
}

}  // namespace dv::stores
