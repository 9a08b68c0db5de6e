/*
 * Runs a rewarded advert through loading and showing, with one advert held at a time. loadAd
 * settles the outcome at once but reports it later through the worker and the client's delivery
 * wrapper, and show uses up the loaded flag that a successful load has set. The generation counter
 * ties a pending result to the latest load.
 */
#include "platform/services/HuaweiRewardAdClient.h"

#include "platform/services/AdvertPlayback.h"

namespace dv::stores {

HuaweiRewardAdClient::HuaweiRewardAdClient(ServiceWorker& worker, ServiceConfig config, ScreenLook look)
    : config_(std::move(config)), look_(std::move(look)), life_(worker), network_(config_.network, config_.seed) {}

HuaweiRewardAdClient::~HuaweiRewardAdClient() = default;

void HuaweiRewardAdClient::initialise(std::function<void()> done) {
  initialised_ = true;
  life_.worker().schedule(0, [deliver = life_.delivery(), done] {
    deliver([done] {
      if (done) done();
    });
  });
}

void HuaweiRewardAdClient::loadAd(const std::string& adId, std::function<void()> onLoaded, std::function<void(int)> onFailedToLoad) {
  // If loadAd runs again before a result arrives, the first load holds generation 1 and the member
  // is 2, so the first delivery returns without setting loaded_ or calling a handler.
  unsigned generation = ++generation_;
  loaded_ = false;
  // Drawn before the checks, so a rejected request also waits for the simulated delay.
  CallOutcome o = network_.advertLoad();
  AdErrorCode error = AdErrorCode::InternalError;
  bool failed = true;
  if (!initialised_) {
    error = AdErrorCode::InternalError;
  } else if (adId.empty()) {
    error = AdErrorCode::InvalidRequest;
  } else if (o.failed) {
    error = AdErrorCode::NetworkError;
  } else if (config_.advert == AdvertMode::FailLoad) {
    error = AdErrorCode::NoFill;
  } else {
    failed = false;
  }
  life_.worker().schedule(o.delay, [this, deliver = life_.delivery(), generation, failed, error, onLoaded, onFailedToLoad] {
    deliver([this, generation, failed, error, onLoaded, onFailedToLoad] {
      if (generation != generation_) return;
      if (failed) {
        if (onFailedToLoad) onFailedToLoad(static_cast<int>(error));
      } else {
        loaded_ = true;
        if (onLoaded) onLoaded();
      }
    });
  });
}

void HuaweiRewardAdClient::show(std::shared_ptr<RewardAdListener> listener) {
  Delivery deliver = life_.delivery();
  auto raiseShowFailure = [&](AdErrorCode code) {
    life_.worker().schedule(0, [deliver, listener, code] {
      deliver([listener, code] {
        if (listener) listener->onRewardAdFailedToShow(static_cast<int>(code));
      });
    });
  };
  if (!loaded_) return raiseShowFailure(AdErrorCode::NotReady);
  // Cleared before the FailShow check, so a failed show also uses up the advert and the next show
  // needs a new loadAd.
  loaded_ = false;
  if (config_.advert == AdvertMode::FailShow) return raiseShowFailure(AdErrorCode::ShowFailed);
  life_.worker().schedule(0, [deliver, listener] {
    deliver([listener] {
      if (listener) listener->onRewardAdOpened();
    });
  });
  AdvertPlayback::play(
      config_, look_, card_, life_, network_,
      [listener, reward = reward_] {
        if (listener) listener->onRewarded(reward);
      },
      [listener] {
        if (listener) listener->onRewardAdClosed();
      });
}

}  // namespace dv::stores
