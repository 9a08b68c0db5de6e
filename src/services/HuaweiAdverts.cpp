/*
 * Loads one rewarded advert at a time and shows it through a listener object that reports back to
 * the component. Each shown advert gets a fresh AdvertListener, whose events pass through the
 * component's advert methods to the dispatcher. Closing an advert is what loads the next one. The
 * listeners hold only a weak link to the component, so they may outlive it.
 */
#include "services/HuaweiAdverts.h"

#include "platform/core/Log.h"
#include "platform/services/HuaweiRewardAdClient.h"
#include "services/ServiceEnvironment.h"
#include "services/ServiceKeys.h"

namespace dv {

using namespace stores;
namespace hlog = keys::huaweiLog;

namespace {

/// The events of one shown advert, for the component while it lives.
class AdvertListener : public RewardAdListener {
 public:
  explicit AdvertListener(std::weak_ptr<HuaweiAdverts*> owner) : owner_(std::move(owner)) {}
  void onRewardAdOpened() override {
    // The lock fails once onDestroy has dropped self_, and the event is then ignored. A successful
    // lock keeps the shared pointer cell alive, not the component itself.
    if (auto o = owner_.lock()) (*o)->advertOpened();
  }
  void onRewarded(const AdReward& reward) override {
    if (auto o = owner_.lock()) (*o)->advertRewarded(std::to_string(reward.amount) + " " + reward.type);
  }
  void onRewardAdClosed() override {
    if (auto o = owner_.lock()) (*o)->advertClosed();
  }
  void onRewardAdFailedToShow(int errorCode) override {
    if (auto o = owner_.lock()) (*o)->advertFailedToShow(errorCode);
  }

 private:
  std::weak_ptr<HuaweiAdverts*> owner_;
};

}  // namespace

HuaweiAdverts::HuaweiAdverts() : self_(std::make_shared<HuaweiAdverts*>(this)) {}
HuaweiAdverts::~HuaweiAdverts() = default;

void HuaweiAdverts::onDestroy() {
  // The listeners are cut off before the client goes, so an event raised during its teardown finds
  // no owner.
  self_.reset();
  client_.reset();
}

void HuaweiAdverts::initAdverts(const std::string& id) {
  adId = id;
  log::info("{}", hlog::kAdvertsStart);
  ServiceWorker* worker = ServiceEnvironment::worker();
  if (!worker) {
    log::warn("adverts: no service worker, no advert is loaded");
    return;
  }
  client_ = std::make_unique<HuaweiRewardAdClient>(*worker, ServiceEnvironment::config());
  client_->initialise();
  loadNextRewardedAd();
}

void HuaweiAdverts::loadNextRewardedAd() {
  log::info("{}", hlog::kLoadNext);
  if (!client_) return;
  // These callbacks capture nothing and only log, so they do not depend on the component still
  // being alive.
  client_->loadAd(adId, [] { log::info("{}", hlog::kLoaded); },
                  [](int code) { log::info("{}{}", hlog::kLoadFailed, code); });
}

void HuaweiAdverts::showRewardedAd() {
  log::info("{}", hlog::kShowAdvert);
  if (client_ && client_->isLoaded()) {
    log::info("{}", hlog::kRewardAdShow);
    if (dispatcher) client_->setCard(dispatcher->sponsorCard());
    client_->show(std::make_shared<AdvertListener>(self_));
    return;
  }
  log::info("{}", hlog::kNotLoaded);
  if (dispatcher) dispatcher->onFailed();
}

void HuaweiAdverts::advertOpened() {
  log::info("{}", hlog::kOpened);
  if (dispatcher) dispatcher->onOpening();
}

// The reward text, such as "10 coins" for amount 10 and type "coins", goes to the log only;
// onReward is passed no amount.
void HuaweiAdverts::advertRewarded(const std::string& reward) {
  log::info("{}{}", hlog::kRewarded, reward);
  if (dispatcher) dispatcher->onReward();
}

void HuaweiAdverts::advertClosed() {
  log::info("{}", hlog::kClosed);
  if (dispatcher) dispatcher->onClosed();
  loadNextRewardedAd();
}

void HuaweiAdverts::advertFailedToShow(int errorCode) {
  log::info("{}{}", hlog::kFailedToShow, errorCode);
  if (dispatcher) dispatcher->onFailed();
}

}  // namespace dv
