#pragma once
// The second store's rewarded-advert client, as a desktop stand-in: load an advert for an
// ad id (success or an error code), ask whether it has loaded, and show it with a listener
// that receives that advert's events (opened, rewarded, closed, failed to show). The events
// are raised on the service worker and handed to the main thread before the listener runs.
// A failed load is not retried.
#include <functional>
#include <memory>
#include <string>

#include "platform/services/AdvertScreen.h"
#include "platform/services/AdvertTypes.h"
#include "platform/services/ClientLifetime.h"
#include "platform/services/NetworkConditions.h"
#include "platform/services/ServiceConfig.h"

namespace dv::stores {

class RewardAdListener {
 public:
  virtual ~RewardAdListener() = default;
  virtual void onRewardAdOpened() {}
  virtual void onRewarded(const AdReward& reward) {}
  virtual void onRewardAdClosed() {}
  virtual void onRewardAdFailedToShow(int errorCode) {}
};

class HuaweiRewardAdClient {
 public:
  HuaweiRewardAdClient(ServiceWorker& worker, ServiceConfig config, ScreenLook look = {});
  ~HuaweiRewardAdClient();
  HuaweiRewardAdClient(const HuaweiRewardAdClient&) = delete;
  HuaweiRewardAdClient& operator=(const HuaweiRewardAdClient&) = delete;

  void initialise(std::function<void()> done = {});
  void setCard(AdvertCard card) { card_ = std::move(card); }

  /// A new advert for adId (the one before is dropped); exactly one of the handlers runs.
  void loadAd(const std::string& adId, std::function<void()> onLoaded, std::function<void(int errorCode)> onFailedToLoad);
  bool isLoaded() const { return loaded_; }
  void show(std::shared_ptr<RewardAdListener> listener);

  NetworkConditions& network() { return network_; }

 private:
  ServiceConfig config_;
  ScreenLook look_;
  ClientLifetime life_;
  NetworkConditions network_;
  AdvertCard card_;
  AdReward reward_;
  unsigned generation_ = 0;
  bool initialised_ = false;
  bool loaded_ = false;
};

}  // namespace dv::stores
