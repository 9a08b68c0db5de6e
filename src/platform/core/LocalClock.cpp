/*
 * Supplies local time as a UTC moment plus an offset, and converts it to and from round-trip text.
 * Comparisons and sums work on the UTC part; the offset matters only when calendar fields are
 * written or read. now() uses the machine's clock unless setStart() stored a start, to which it
 * then adds the engine's unscaled time.
 */
#include "platform/core/LocalClock.h"

#include <cstdio>
#include <ctime>

#include "platform/core/Time.h"

namespace dv {

namespace {

std::optional<LocalTime>& startTime() {
  static std::optional<LocalTime> start;
  return start;
}

// Reads exactly count digits from position at. It checks the length itself, so callers may pass a
// position past the end; on failure out may hold a partial value.
bool digits(std::string_view s, size_t at, size_t count, int& out) {
  if (at + count > s.size()) return false;
  out = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

std::string formatRoundTrip(const LocalTime& t) {
  using namespace std::chrono;
  auto local = t.utc + minutes(t.offsetMinutes);
  // floor, not truncation, keeps the time of day positive before 1970: one hour before the epoch
  // becomes 23:00 on the previous day.
  auto day = floor<days>(local);
  year_month_day ymd{day};
  Ticks inDay = local - day;
  auto h = duration_cast<hours>(inDay);
  auto m = duration_cast<minutes>(inDay - h);
  auto s = duration_cast<seconds>(inDay - h - m);
  Ticks fraction = inDay - h - m - s;
  // The sign is printed separately, because -30 / 60 is 0 and would lose it; -30 is written as
  // -00:30.
  int offset = t.offsetMinutes < 0 ? -t.offsetMinutes : t.offsetMinutes;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%07lld%c%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(h.count()),
                static_cast<int>(m.count()), static_cast<int>(s.count()), static_cast<long long>(fraction.count()),
                t.offsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return buf;
}

std::optional<LocalTime> parseRoundTrip(std::string_view s) {
  using namespace std::chrono;
  int y, mo, d, h, mi, se;
  // The length test comes before the separators are indexed, the last at position 16.
  if (!digits(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !digits(s, 5, 2, mo) || s[7] != '-' ||
      !digits(s, 8, 2, d) || s[10] != 'T' || !digits(s, 11, 2, h) || s[13] != ':' || !digits(s, 14, 2, mi) ||
      s[16] != ':' || !digits(s, 17, 2, se))
    return std::nullopt;
  year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
  // ok() turns down dates such as 30 February.
  if (!ymd.ok() || h > 23 || mi > 59 || se > 59) return std::nullopt;
  size_t at = 19;
  int64_t fraction = 0;
  if (at < s.size() && s[at] == '.') {
    ++at;
    size_t n = 0;
    // Stops after seven digits; an eighth is then met where the offset should be, and the text is
    // refused.
    while (at < s.size() && s[at] >= '0' && s[at] <= '9' && n < 7) {
      fraction = fraction * 10 + (s[at] - '0');
      ++at;
      ++n;
    }
    if (n == 0) return std::nullopt;
    // Pads to whole ticks: ".5" reads as 5 and becomes 5000000, half a second.
    for (; n < 7; ++n) fraction *= 10;
  }
  int offset = 0;
  if (at < s.size() && s[at] == 'Z') {
    ++at;
  } else if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
    int oh, om;
    if (!digits(s, at + 1, 2, oh) || at + 3 >= s.size() || s[at + 3] != ':' || !digits(s, at + 4, 2, om) || oh > 14 ||
        om > 59)
      return std::nullopt;
    // "-01:30" gives -90: the sign covers the minutes as well as the hours.
    offset = (oh * 60 + om) * (s[at] == '-' ? -1 : 1);
    at += 6;
  } else {
    return std::nullopt;
  }
  // Text left over after the offset makes the whole input invalid.
  if (at != s.size()) return std::nullopt;
  auto local = sys_days(ymd) + hours(h) + minutes(mi) + seconds(se);
  LocalTime t;
  // Local time minus offset is UTC: 18:30 at +02:00 is stored as 16:30 with offset 120.
  t.utc = time_point_cast<Ticks>(local) + Ticks(fraction) - minutes(offset);
  t.offsetMinutes = offset;
  return t;
}

LocalTime LocalClock::systemNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t secs = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&secs, &local);
  // tm_gmtoff counts seconds east of UTC, so 7200 becomes 120 minutes.
  return {time_point_cast<Ticks>(now), static_cast<int>(local.tm_gmtoff / 60)};
}

LocalTime LocalClock::now() {
  if (const auto& start = startTime())
    return start->plus(std::chrono::duration_cast<Ticks>(std::chrono::duration<double>(Time::unscaledTime())));
  return systemNow();
}

void LocalClock::setStart(std::optional<LocalTime> start) { startTime() = start; }

}  // namespace dv
