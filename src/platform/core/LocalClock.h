#pragma once
// The wall clock of the player's machine: local date and time with its offset from UTC, in
// 100-nanosecond ticks, written and read in the round-trip form
// 2024-05-01T18:30:00.0000000+02:00. A start time can be set instead (tests, --clock); the
// clock then runs on from it with the engine's real (unscaled) time.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dv {

/// 100 ns, the resolution of the round-trip form's seven fractional digits.
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

struct LocalTime {
  std::chrono::sys_time<Ticks> utc{};
  /// Offset of the local time from UTC, in minutes (+120 for +02:00).
  int offsetMinutes = 0;

  LocalTime plus(Ticks span) const { return {utc + span, offsetMinutes}; }
  /// this − other, whatever the offsets.
  Ticks since(const LocalTime& other) const { return utc - other.utc; }
};

/// "2024-05-01T18:30:00.0000000+02:00": the local date and time, seven fractional digits of
/// seconds and the offset.
std::string formatRoundTrip(const LocalTime& t);
/// Reads the round-trip form; also takes 0 to 7 fractional digits and "Z" for UTC. Nothing
/// for anything else (a missing offset included: a time without one names no moment).
std::optional<LocalTime> parseRoundTrip(std::string_view text);

class LocalClock {
 public:
  /// The machine's local time now (or the set start plus the engine's real time).
  static LocalTime now();
  /// The machine's own clock, whatever start is set.
  static LocalTime systemNow();
  /// Makes now() run from `start` (at the engine's real time 0); nothing gives back the
  /// machine's clock.
  static void setStart(std::optional<LocalTime> start);
};

}  // namespace dv
