// The round-trip form of local times: what is written reads back as the same moment, and
// what is not a date and time with its offset is refused.
#include <gtest/gtest.h>

#include "platform/core/LocalClock.h"

namespace dv {
namespace {

using namespace std::chrono_literals;

TEST(RoundTripTime, WritesSevenFractionalDigitsAndTheOffset) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"2024-05-01T18:30:00.0000000+02:00", "2024-05-01T18:30:00.0000000+02:00"},
      {"2024-05-01T18:30:00+02:00", "2024-05-01T18:30:00.0000000+02:00"},
      {"2024-05-01T18:30:00.5-05:30", "2024-05-01T18:30:00.5000000-05:30"},
      {"2024-12-31T23:59:59.1234567Z", "2024-12-31T23:59:59.1234567+00:00"},
      {"2024-02-29T00:00:00.0000001+14:00", "2024-02-29T00:00:00.0000001+14:00"},
  };
  for (const Case& c : cases) {
    auto t = parseRoundTrip(c.in);
    ASSERT_TRUE(t) << c.in;
    EXPECT_EQ(formatRoundTrip(*t), c.out);
  }
  // The same moment in two offsets.
  EXPECT_EQ(parseRoundTrip("2024-05-01T18:30:00+02:00")->utc, parseRoundTrip("2024-05-01T16:30:00Z")->utc);
  // A day later crosses the month in local time.
  EXPECT_EQ(formatRoundTrip(parseRoundTrip("2024-04-30T23:30:00+02:00")->plus(24h)), "2024-05-01T23:30:00.0000000+02:00");
}

TEST(RoundTripTime, RefusesWhatNamesNoMoment) {
  for (const char* bad : {"", "2024-05-01T18:30:00", "2024-05-01 18:30:00+02:00", "2024-13-01T00:00:00Z",
                          "2023-02-29T00:00:00Z", "2024-05-01T24:00:00Z", "2024-05-01T18:30:00.+02:00",
                          "2024-05-01T18:30:00.12345678+02:00", "2024-05-01T18:30:00+2:00", "2024-05-01T18:30:00Zjunk"})
    EXPECT_FALSE(parseRoundTrip(bad)) << bad;
}

}  // namespace
}  // namespace dv
