// The build settings of the daily calendar, the follow reward and the outside addresses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/core/Resources.h"
#include "services/BuildSettings.h"
#include "services/ServiceKeys.h"

namespace dv {
namespace {

namespace fs = std::filesystem;

// Loads the build settings twice through BuildSettings::load: once from the packaged asset, which
// must parse with no errors before its values are looked at, and once from a broken JSON file in
// the temp folder, where each bad field must be reported by its path.
TEST(CalendarSettings, TheShippedCalendarHasSevenRisingDaysWithTheirPictures) {
  std::string errors;
  BuildSettings s = BuildSettings::load(resources::assetPath(keys::settings::kFile), &errors);
  ASSERT_EQ(errors, "");
  ASSERT_EQ(s.dailyRewards.size(), 7u);
  for (size_t i = 0; i < s.dailyRewards.size(); ++i) {
    EXPECT_TRUE(fs::exists(resources::assetPath("sprites/" + s.dailyRewards[i].sprite))) << s.dailyRewards[i].sprite;
    if (i > 0) {
      EXPECT_GT(s.dailyRewards[i].reward, s.dailyRewards[i - 1].reward) << "day " << i + 1;
    }
  }
  for (const std::string* a : {&s.links.instagram, &s.links.facebook, &s.links.developerPage, &s.links.storePage,
                               &s.links.otherGame})
    EXPECT_EQ(a->rfind("https://", 0), 0u) << *a;
  EXPECT_GT(s.followReward, 0);
}

TEST(CalendarSettings, ABadDayNamesItsFieldAndKeepsNoCalendar) {
  // The process id in the name keeps test runs going on side by side from overwriting each other's
  // file.
  fs::path path = fs::temp_directory_path() / ("dravolt-settings-" + std::to_string(::getpid()) + ".json");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before load reads it.
  std::ofstream(path) << R"({"dailyRewards": [{"unit": "$", "reward": 100}, {"unit": 5, "reward": -1}, {"unit": "$"}],
                             "followreward": "many", "links": {"facebook": 7}})";
  std::string errors;
  BuildSettings s = BuildSettings::load(path.string(), &errors);
  fs::remove(path);
  // The first day is valid, yet one bad entry drops the whole list.
  EXPECT_TRUE(s.dailyRewards.empty());
  EXPECT_EQ(s.followReward, 100);
  for (const char* field : {"\"dailyRewards[1].unit\"", "\"dailyRewards[1].reward\"", "\"dailyRewards[2].reward\"",
                            "\"followreward\"", "\"links.facebook\""})
    EXPECT_NE(errors.find(field), std::string::npos) << field << " in: " << errors;
}

}  // namespace
}  // namespace dv
