/*
 * Runs one advert through load, show and the events, with every load answer scheduled on the
 * worker and delivered through life_. Each load() takes a new generation number, and an answer
 * with an older number is ignored. A failed answer raises failures_, tells the handler and then
 * loads again unless the handler already did, so the retry chain goes on until a load succeeds.
 * show() uses up the loaded advert, and another load() is needed before the next one.
 */
#include "platform/services/RewardedAdClient.h"

#include <algorithm>
#include <cmath>

#include "platform/services/AdvertPlayback.h"

namespace dv::stores {

RewardedAdClient::RewardedAdClient(ServiceWorker& worker, ServiceConfig config, ScreenLook look)
    : config_(std::move(config)), look_(std::move(look)), life_(worker), network_(config_.network, config_.seed) {}

RewardedAdClient::~RewardedAdClient() = default;

void RewardedAdClient::initialise(std::function<void()> done) {
  // Set at once, so a load() right after this call is accepted without waiting for done.
  initialised_ = true;
  life_.worker().schedule(0, [deliver = life_.delivery(), done] {
    deliver([done] {
      if (done) done();
    });
  });
}

// Failures 1, 2, 3 and 6 in a row give 1, 2, 4 and 32 s; the seventh would give 64 and is held at
// 60.
double RewardedAdClient::retryDelay() const {
  if (failures_ == 0) return 0;
  return std::min(kLongestRetryDelay, kFirstRetryDelay * std::pow(2.0, failures_ - 1));
}

void RewardedAdClient::load(const std::string& adUnitId) {
  unsigned generation = ++generation_;
  loaded_ = false;
  loading_ = true;
  CallOutcome o = network_.advertLoad();
  AdError error;
  bool failed = true;
  if (!initialised_) {
    error = {AdErrorCode::InternalError, "the advert client is not initialised"};
  } else if (adUnitId.empty()) {
    error = {AdErrorCode::InvalidRequest, "no ad unit"};
  } else if (o.failed) {
    error = {AdErrorCode::NetworkError, "network unreachable"};
  } else if (config_.advert == AdvertMode::FailLoad) {
    error = {AdErrorCode::NoFill, "no advert to show"};
  } else {
    failed = false;
  }
  // The back-off is read when load() is called, so failures_ must already be up to date by then.
  double wait = retryDelay() + o.delay;
  life_.worker().schedule(wait, [this, deliver = life_.delivery(), generation, failed, error, adUnitId] {
    deliver([this, generation, failed, error, adUnitId] {
      if (generation != generation_) return;  // a newer load replaced this advert
      loading_ = false;
      if (failed) {
        // Counted before the handler runs, so a load() made inside the handler already waits the
        // longer time.
        ++failures_;
        if (events_.onFailedToLoad) events_.onFailedToLoad(error);
        // The handler may have asked again; if it did not, the client tries again itself.
        if (generation == generation_) load(adUnitId);
      } else {
        failures_ = 0;
        loaded_ = true;
        if (events_.onLoaded) events_.onLoaded();
      }
    });
  });
}

void RewardedAdClient::show() {
  Delivery deliver = life_.delivery();
  auto raiseShowFailure = [&](AdError error) {
    life_.worker().schedule(0, [this, deliver, error] {
      deliver([this, error] {
        if (events_.onFailedToShow) events_.onFailedToShow(error);
      });
    });
  };
  if (!loaded_) return raiseShowFailure({AdErrorCode::NotReady, "the advert has not loaded"});
  loaded_ = false;  // an advert shows once
  // Checked after loaded_ was cleared, so a failed show costs the advert too.
  if (config_.advert == AdvertMode::FailShow) return raiseShowFailure({AdErrorCode::ShowFailed, "the advert could not be shown"});
  // Scheduled ahead of play(), so the opening event is queued before playback starts.
  life_.worker().schedule(0, [this, deliver] {
    deliver([this] {
      if (events_.onOpening) events_.onOpening();
    });
  });
  AdvertPlayback::play(
      config_, look_, card_, life_, network_,
      [this] {
        if (events_.onRewardEarned) events_.onRewardEarned(reward_);
      },
      [this] {
        if (events_.onClosed) events_.onClosed();
      });
}

}  // namespace dv::stores
