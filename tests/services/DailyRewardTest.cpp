// The daily calendar in the garage: what can be claimed when, what a claim pays and records,
// the countdown, the clock read again when the app comes back, and the one calendar that
// survives scene loads.
#include <SDL.h>

#include <regex>

#include "frontend/FrontendFixture.h"
#include "platform/core/AppFocus.h"
#include "platform/core/LocalClock.h"
#include "platform/input/InputSystem.h"
#include "services/DailyRewardKeys.h"
#include "services/DailyRewardTile.h"
#include "services/DailyRewards.h"
#include "services/DailyRewardsPanel.h"

namespace dv::test {
namespace {

using namespace std::chrono_literals;

const LocalTime kStart = *parseRoundTrip("2026-12-24T09:00:00+01:00");

class DailyRewardTest : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    BuildSettings settings;
    for (int amount : {100, 150, 200, 300, 400, 600, 1000}) settings.dailyRewards.push_back({"$", amount, "daily/day1.svg"});
    BuildSettings::override(&settings);
    LocalClock::setStart(kStart);
  }
  void TearDown() override {
    FrontendTest::TearDown();
    LocalClock::setStart(std::nullopt);
  }
  /// A claim of `day` made `hoursAgo` hours before the clock's start.
  static void claimed(int day, Ticks ago) {
    auto& prefs = PreferenceStore::instance();
    prefs.setInt(keys::daily::kLastReward, day);
    prefs.setString(keys::daily::kLastRewardTime, formatRoundTrip(kStart.plus(-ago)));
  }
  void openGarage() {
    open(keys::scenes::kGarage);
    ASSERT_NE(DailyRewards::instance, nullptr);
  }
  static DailyRewards& calendar() { return *DailyRewards::instance; }
  static DailyRewardsPanel& panel() { return *calendar().gameObject().getComponent<DailyRewardsPanel>(); }
  static std::vector<DailyRewardState> states() {
    std::vector<DailyRewardState> out;
    for (DailyRewardTile* t : panel().tiles) out.push_back(t->state);
    return out;
  }
  int money() { return shop()->saveFile->loadInt(keys::save::kMoneyAmount, 0); }
  static int pref(const char* key) { return PreferenceStore::instance().getInt(key, -1); }
};

struct Availability {
  const char* name;
  int lastDay;  // 0: never claimed
  Ticks ago;
  int available;
  int lastReward;
};

class DailyAvailabilityTest : public DailyRewardTest, public ::testing::WithParamInterface<Availability> {};

TEST_P(DailyAvailabilityTest, FollowsTheHoursSinceTheLastClaim) {
  const Availability& c = GetParam();
  if (c.lastDay > 0) claimed(c.lastDay, c.ago);
  openGarage();
  EXPECT_EQ(calendar().availableReward, c.available);
  EXPECT_EQ(calendar().lastReward, c.lastReward);
  // The tiles: the available day lit, the days up to the last one claimed, the rest waiting.
  std::vector<DailyRewardState> want;
  for (int day = 1; day <= 7; ++day)
    want.push_back(day == c.available ? DailyRewardState::UnclaimedAvailable
                   : day > c.lastReward ? DailyRewardState::UnclaimedUnavailable
                                        : DailyRewardState::Claimed);
  EXPECT_EQ(states(), want);
  // The panel opens by itself only with something to claim; then only the claim button shows.
  EXPECT_EQ(active(keys::daily::kPanel), c.available != 0);
  panel().open();
  EXPECT_EQ(active(keys::daily::kClaimButton), c.available != 0);
  EXPECT_EQ(active(keys::daily::kCloseButton), c.available == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DailyAvailabilityTest,
    ::testing::Values(Availability{"FirstStart", 0, 0h, 1, 0}, Availability{"After23Hours", 3, 23h, 0, 3},
                      Availability{"After24Hours", 3, 24h, 4, 3}, Availability{"After47Hours", 3, 47h + 59min, 4, 3},
                      Availability{"After48HoursStartsAgain", 3, 48h, 1, 0},
                      Availability{"AfterTheLastDayStartsAgain", 7, 30h, 1, 0},
                      Availability{"ClockSet30HoursBack", 3, -30h, 4, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyRewardTest, DayOnePaysAtOnceAndRecordsTheClaimInTheRoundTripForm) {
  seed(keys::save::kMoneyAmount, 50);
  openGarage();
  click(keys::daily::kClaimButton);
  EXPECT_EQ(money(), 150);
  frames(1);
  EXPECT_EQ(textOf(keys::objects::kMoney), "150$");
  EXPECT_EQ(pref(keys::daily::kLastReward), 1);
  EXPECT_EQ(pref(keys::daily::kDebugTime), 0);
  EXPECT_EQ(pref(keys::daily::kRewardTotal), 100);
  std::string when = PreferenceStore::instance().getString(keys::daily::kLastRewardTime, "");
  EXPECT_TRUE(std::regex_match(when, std::regex(R"(2026-12-24T09:00:0\d\.\d{7}\+01:00)"))) << when;
  // Claimed: a day to wait, shown as a countdown, and the close button instead of the claim.
  EXPECT_EQ(textOf(keys::daily::kCountdown).rfind("Come back in 23:59:5", 0), 0u) << textOf(keys::daily::kCountdown);
  EXPECT_FALSE(active(keys::daily::kClaimButton));
  EXPECT_TRUE(active(keys::daily::kCloseButton));
  // Claiming again changes nothing.
  calendar().claimPrize();
  EXPECT_EQ(money(), 150);
  EXPECT_EQ(pref(keys::daily::kRewardTotal), 100);
  click(keys::daily::kCloseButton);
  EXPECT_FALSE(active(keys::daily::kPanel));
}

TEST_F(DailyRewardTest, ALaterDayWithoutAdvertsIsRecordedPaysNothingAndSaysSo) {
  seed(keys::save::kMoneyAmount, 50);
  PreferenceStore::instance().setInt(keys::daily::kRewardTotal, 250);
  claimed(2, 25h);
  openGarage();
  click(keys::daily::kClaimButton);
  frames(2);
  EXPECT_EQ(money(), 50);
  EXPECT_EQ(pref(keys::daily::kLastReward), 3);
  EXPECT_EQ(pref(keys::daily::kRewardTotal), 450);  // the running total counts every claim
  EXPECT_NE(textOf(keys::daily::kNotice).find("nothing was paid"), std::string::npos) << textOf(keys::daily::kNotice);
  int adverts = 0;
  for (const auto& e : report::events())
    if (e.value("type", "") == keys::analytics::kAdvertEvent && e[keys::analytics::kPurpose] == keys::purposes::kDailyReward)
      ++adverts;
  EXPECT_EQ(adverts, 1);
}

// An advert client that shows nothing until the test closes or fails the advert.
class FakeAdverts : public AdNetwork {
 public:
  int shown = 0;
  void initAdverts(const std::string&) override {}
  void showRewardedAd() override { ++shown; }
};

TEST_F(DailyRewardTest, ALaterDayPaysWhenItsAdvertClosesOrFails) {
  seed(keys::save::kMoneyAmount, 50);
  claimed(1, 30h);
  openGarage();
  AdvertDispatcher* ads = AdvertDispatcher::live();
  ASSERT_NE(ads, nullptr);
  auto* fake = ads->gameObject().addComponent<FakeAdverts>();
  ads->storeRouter->store = Store::Google;
  ads->googleAdverts = fake;
  click(keys::daily::kClaimButton);
  EXPECT_EQ(fake->shown, 1);
  EXPECT_EQ(money(), 50);  // not before the advert ends
  ads->onClosed();
  EXPECT_EQ(money(), 200);
  frames(2);

  // The next day the advert cannot be shown: it pays all the same.
  LocalClock::setStart(kStart.plus(25h));
  AppFocus::changed(false);
  AppFocus::changed(true);
  ASSERT_EQ(calendar().availableReward, 3);
  click(keys::daily::kClaimButton);
  ads->onFailed();
  EXPECT_EQ(money(), 400);
  EXPECT_EQ(fake->shown, 2);
}

TEST_F(DailyRewardTest, TheCountdownRunsOnFrameTimeAndOffersTheNextDayWhenItEnds) {
  claimed(1, 24h - 10s);
  openGarage();
  EXPECT_FALSE(active(keys::daily::kPanel));
  panel().open();
  EXPECT_EQ(textOf(keys::daily::kCountdown).rfind("Come back in 00:00:0", 0), 0u) << textOf(keys::daily::kCountdown);
  frames(60 * 12);
  EXPECT_EQ(calendar().availableReward, 2);
  EXPECT_EQ(textOf(keys::daily::kCountdown), texts::daily::kCanClaim);
  EXPECT_TRUE(active(keys::daily::kClaimButton));
}

TEST_F(DailyRewardTest, ComingBackToTheWindowReadsTheClockAgainAndOffersTheDay) {
  claimed(2, 2h);
  openGarage();
  ASSERT_EQ(calendar().availableReward, 0);
  // The machine slept for a day while the window was minimised.
  InputSystem input(true);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input.handleEvent(e);
  LocalClock::setStart(kStart.plus(23h));
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  input.handleEvent(e);
  EXPECT_EQ(calendar().availableReward, 3);
  EXPECT_TRUE(active(keys::daily::kPanel));
  EXPECT_TRUE(active(keys::daily::kClaimButton));
}

TEST_F(DailyRewardTest, OneCalendarLivesAcrossScenesAndShowsOnlyInTheGarage) {
  openGarage();
  DailyRewards* first = DailyRewards::instance;
  ASSERT_TRUE(active(keys::daily::kPanel));
  engine->scenes().loadScene(keys::scenes::kMap);
  ASSERT_TRUE(waitFor(keys::scenes::kMap));
  EXPECT_EQ(DailyRewards::instance, first);
  EXPECT_FALSE(active(keys::daily::kPanel));
  engine->scenes().loadScene(keys::scenes::kGarage);
  ASSERT_TRUE(waitFor(keys::scenes::kGarage));
  EXPECT_EQ(DailyRewards::instance, first);
  int calendars = 0;
  engine->scenes().forEachLiveScene([&](Scene& s) {
    for (const auto& o : s.objects()) calendars += o->getComponent<DailyRewards>() != nullptr;
  });
  EXPECT_EQ(calendars, 1);
  // Back in the garage with the day still unclaimed, the panel offers it again.
  EXPECT_TRUE(active(keys::daily::kPanel));
}

TEST(DailyRewardTexts, TilesAndCountdown) {
  EXPECT_EQ(rewardText({"$", 100, ""}, true), "100 $");
  EXPECT_EQ(rewardText({"$", 100, ""}, false), "100");
  EXPECT_EQ(rewardText({"Free car", 0, ""}, true), "Free car");
  EXPECT_EQ(formatCountdown(std::chrono::duration_cast<Ticks>(1h + 2min + 3s + 900ms)), "01:02:03");
  EXPECT_EQ(formatCountdown(std::chrono::duration_cast<Ticks>(-5s)), "00:00:00");
}

}  // namespace
}  // namespace dv::test
