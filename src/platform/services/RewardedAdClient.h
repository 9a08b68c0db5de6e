#pragma once
// The first store's rewarded-advert client, as a desktop stand-in. One advert at a time:
// load() fetches an advert for an ad unit (dropping the one before), loaded() tells whether
// it arrived, show() plays it on the advert screen. The six events (loaded, failed to load,
// opening, failed to show, reward earned, closed) are raised on the service worker and
// handed to the main thread before a handler runs; answers after the client is gone are
// dropped.
//
// After a failed load the client tries again by itself unless the failure handler asked for
// a load. Either way a load that follows a failed one waits first, 1 s after the first
// failure and twice as long after each further one, up to 60 s; a load that succeeds starts
// the count again. So a game that asks again at once on every failure does not spin while
// the network is down.
#include <functional>
#include <string>

#include "platform/services/AdvertScreen.h"
#include "platform/services/AdvertTypes.h"
#include "platform/services/ClientLifetime.h"
#include "platform/services/NetworkConditions.h"
#include "platform/services/ServiceConfig.h"

namespace dv::stores {

struct RewardedAdEvents {
  std::function<void()> onLoaded;
  std::function<void(const AdError&)> onFailedToLoad;
  std::function<void()> onOpening;
  std::function<void(const AdError&)> onFailedToShow;
  std::function<void(const AdReward&)> onRewardEarned;
  std::function<void()> onClosed;
};

class RewardedAdClient {
 public:
  static constexpr double kFirstRetryDelay = 1;
  static constexpr double kLongestRetryDelay = 60;

  RewardedAdClient(ServiceWorker& worker, ServiceConfig config, ScreenLook look = {});
  ~RewardedAdClient();
  RewardedAdClient(const RewardedAdClient&) = delete;
  RewardedAdClient& operator=(const RewardedAdClient&) = delete;

  /// done runs once the client is ready (its report carries nothing the game needs).
  void initialise(std::function<void()> done = {});
  bool initialised() const { return initialised_; }
  void setEvents(RewardedAdEvents events) { events_ = std::move(events); }
  /// The picture and texts the advert screen shows.
  void setCard(AdvertCard card) { card_ = std::move(card); }

  void load(const std::string& adUnitId);
  bool loaded() const { return loaded_; }
  bool loading() const { return loading_; }
  void show();

  /// How long the next load waits before it asks the network (0 after a success).
  double retryDelay() const;
  int failedLoadsInARow() const { return failures_; }

  NetworkConditions& network() { return network_; }

 private:
  ServiceConfig config_;
  ScreenLook look_;
  ClientLifetime life_;
  NetworkConditions network_;
  RewardedAdEvents events_;
  AdvertCard card_;
  AdReward reward_;
  unsigned generation_ = 0;
  int failures_ = 0;
  bool initialised_ = false;
  bool loaded_ = false;
  bool loading_ = false;
};

}  // namespace dv::stores
