// The advert clients: what each advert mode makes of a shown advert, both orders of the
// reward and the close, the events arriving only through the frame, and the load backoff.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "platform/services/AdvertScreen.h"
#include "platform/services/HuaweiRewardAdClient.h"
#include "platform/services/RewardedAdClient.h"
#include "platform/services/ServiceNames.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace dv::test {
namespace {

using namespace stores;

class AdvertClientTest : public ServicesTest {
 protected:
  /// A first-store client whose events append to `events`.
  std::unique_ptr<RewardedAdClient> makeClient(std::vector<std::string>& events) {
    auto c = std::make_unique<RewardedAdClient>(*worker, config);
    c->setEvents({[&] { events.push_back("loaded"); }, [&](const AdError& e) { events.push_back("failedToLoad:" + std::to_string(e.number())); },
                  [&] { events.push_back("opening"); }, [&](const AdError& e) { events.push_back("failedToShow:" + std::to_string(e.number())); },
                  [&](const AdReward&) { events.push_back("reward"); }, [&] { events.push_back("closed"); }});
    c->initialise();
    return c;
  }
  /// Loads, shows and plays the advert out; returns the events after "loaded".
  std::vector<std::string> showOnce(uint64_t seed = 1, const char* clickAt = nullptr) {
    config.seed = seed;
    std::vector<std::string> events;
    auto c = makeClient(events);
    c->load("unit");
    runUntil([&] { return c->loaded() || !events.empty(); }, 5);
    if (!c->loaded()) return events;
    events.clear();
    c->show();
    EXPECT_TRUE(events.empty());  // nothing is raised inside show()
    if (clickAt) {
      run(0.5);
      click(clickAt);
    }
    run(config.advertSeconds + 1);
    EXPECT_FALSE(findObjectOfType<AdvertScreen>());
    return events;
  }
};

TEST_F(AdvertClientTest, AdvertModesDecideHowTheAdvertEnds) {
  using V = std::vector<std::string>;
  struct Case {
    AdvertMode mode;
    const char* click;
    std::set<V> allowed;  // either order of reward and close when watched
  } cases[] = {
      {AdvertMode::Auto, nullptr, {V{"opening", "reward", "closed"}, V{"opening", "closed", "reward"}}},
      {AdvertMode::Auto, names::kAdvertClose, {V{"opening", "closed"}}},
      {AdvertMode::Watch, names::kAdvertClose, {V{"opening", "reward", "closed"}, V{"opening", "closed", "reward"}}},
      {AdvertMode::Skip, nullptr, {V{"opening", "closed"}}},
      {AdvertMode::FailShow, nullptr, {V{"failedToShow:5"}}},
      {AdvertMode::FailLoad, nullptr, {V{"failedToLoad:3"}}},
  };
  for (const Case& c : cases) {
    config.advert = c.mode;
    V got = showOnce(1, c.click);
    EXPECT_TRUE(c.allowed.count(got)) << advertModeName(c.mode) << (c.click ? " + close" : "") << ": " << ::testing::PrintToString(got);
  }
}

TEST_F(AdvertClientTest, BothOrdersOfRewardAndCloseOccur) {
  std::set<std::vector<std::string>> orders;
  for (uint64_t seed = 1; seed <= 12 && orders.size() < 2; ++seed) orders.insert(showOnce(seed));
  EXPECT_EQ(orders.size(), 2u);
  // The same seed gives the same order.
  EXPECT_EQ(showOnce(3), showOnce(3));
}

TEST_F(AdvertClientTest, TheCountdownRunsInRealTimeAndShowsTheScreenAboveAll) {
  AdvertScreen* screen = AdvertScreen::open({}, {5, true, -1}, {}, {});
  Time::setTimeScale(0);  // a paused game
  run(2);
  EXPECT_NEAR(screen->remaining(), 3, 0.05);
  Text* countdown = screen->gameObject().findChild("countdown")->getComponent<Text>();
  EXPECT_EQ(countdown->text, "Reward in 3 s");
  ASSERT_EQ(ui->focusableButtons().size(), 1u);
  EXPECT_EQ(ui->focusableButtons()[0]->gameObject().name, names::kAdvertClose);
  Time::setTimeScale(1);
}

TEST_F(AdvertClientTest, FailedLoadsWaitLongerEachTimeUntilOneSucceeds) {
  // Whether the game asks again at once on every failure or leaves the retry to the client,
  // the attempts come at the same growing intervals.
  for (bool gameAsksAgain : {true, false}) {
    SCOPED_TRACE(gameAsksAgain ? "the game asks again" : "the client retries");
    config.network = NetworkMode::Offline;
    std::vector<std::string> events;
    auto c = makeClient(events);
    std::vector<double> failedAt;
    c->setEvents({nullptr, [&](const AdError&) {
                    failedAt.push_back(worker->now());
                    if (gameAsksAgain) c->load("unit");
                  }});
    std::vector<double> delays;
    c->load("unit");
    EXPECT_EQ(c->retryDelay(), 0);
    for (int i = 0; i < 9; ++i) {
      size_t n = failedAt.size();
      ASSERT_TRUE(runUntil([&] { return failedAt.size() > n; }, 120));
      delays.push_back(c->retryDelay());
    }
    EXPECT_EQ(delays, (std::vector<double>{1, 2, 4, 8, 16, 32, 60, 60, 60}));
    // Each gap is the wait plus the attempt itself (under 1.5 s).
    for (size_t i = 1; i < failedAt.size(); ++i) {
      double gap = failedAt[i] - failedAt[i - 1];
      EXPECT_GE(gap, delays[i - 1]) << i;
      EXPECT_LT(gap, delays[i - 1] + 1.5) << i;
    }
    // Back online, the next attempt (after its wait) succeeds and the count starts again.
    bool loaded = false;
    c->setEvents({[&] { loaded = true; }, nullptr});
    c->network().setMode(NetworkMode::Ok);
    ASSERT_TRUE(runUntil([&] { return loaded; }, 200));  // the attempt under way fails, then one more wait
    EXPECT_TRUE(c->loaded());
    EXPECT_EQ(c->retryDelay(), 0);
    EXPECT_EQ(c->failedLoadsInARow(), 0);
    c.reset();
    run(0.1);
  }
}

class RecordingListener : public RewardAdListener {
 public:
  void onRewardAdOpened() override { events.push_back("opened"); }
  void onRewarded(const AdReward&) override { events.push_back("rewarded"); }
  void onRewardAdClosed() override { events.push_back("closed"); }
  void onRewardAdFailedToShow(int code) override { events.push_back("failedToShow:" + std::to_string(code)); }
  std::vector<std::string> events;
};

TEST_F(AdvertClientTest, SecondStoreListenerGetsTheAdvertsEvents) {
  config.advert = AdvertMode::Skip;
  HuaweiRewardAdClient c(*worker, config);
  c.initialise();
  int loads = 0;
  c.loadAd("unit", [&] { ++loads; }, nullptr);
  ASSERT_TRUE(runUntil([&] { return c.isLoaded(); }, 5));
  auto listener = std::make_shared<RecordingListener>();
  c.show(listener);
  run(config.advertSeconds + 1);
  EXPECT_EQ(listener->events, (std::vector<std::string>{"opened", "closed"}));
  EXPECT_FALSE(c.isLoaded());
  // Not loaded: the show fails; a failed load stays failed (no retry).
  auto second = std::make_shared<RecordingListener>();
  c.show(second);
  run(0.1);
  EXPECT_EQ(second->events, (std::vector<std::string>{"failedToShow:4"}));
  c.network().setMode(NetworkMode::Offline);
  std::optional<int> failure;
  c.loadAd("unit", nullptr, [&](int code) { failure = code; });
  run(30);
  EXPECT_EQ(failure, static_cast<int>(AdErrorCode::NetworkError));
  EXPECT_FALSE(c.isLoaded());
  EXPECT_EQ(loads, 1);
}

}  // namespace
}  // namespace dv::test
