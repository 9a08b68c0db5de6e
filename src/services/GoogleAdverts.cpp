/*
 * Connects the rewarded advert client to the dispatcher. initAdverts builds the client, hooks its
 * events and requests the first advert; after that the handlers pass on what happens to a shown
 * advert and request the next one. Showing needs an advert that has finished loading; otherwise
 * the dispatcher hears onFailed at once.
 */
#include "services/GoogleAdverts.h"

#include "platform/core/Log.h"
#include "platform/services/RewardedAdClient.h"
#include "services/ServiceEnvironment.h"

namespace dv {

using namespace stores;

GoogleAdverts::GoogleAdverts() = default;
GoogleAdverts::~GoogleAdverts() = default;

void GoogleAdverts::onDestroy() { client_.reset(); }

void GoogleAdverts::initAdverts(const std::string& id) {
  adUnitId = id;
  ServiceWorker* worker = ServiceEnvironment::worker();
  if (!worker) {
    log::warn("adverts: no service worker, no advert is loaded");
    return;
  }
  client_ = std::make_unique<RewardedAdClient>(*worker, ServiceEnvironment::config());
  RewardedAdEvents events;
  events.onFailedToLoad = [this](const AdError& e) {
    log::info("adverts: load failed ({})", e.number());
    requestAd();
  };
  events.onOpening = [this] {
    if (dispatcher) dispatcher->onOpening();
  };
  events.onFailedToShow = [this](const AdError& e) {
    log::info("adverts: show failed ({})", e.number());
    // The purposes that move the game on must still move it on.
    if (dispatcher) dispatcher->onFailed();
    requestAd();
  };
  events.onRewardEarned = [this](const AdReward&) {
    if (dispatcher) dispatcher->onReward();
  };
  events.onClosed = [this] {
    if (dispatcher) dispatcher->onClosed();
    requestAd();
  };
  // The handlers go in before initialise and the first load, so that an early result finds them in
  // place.
  client_->setEvents(std::move(events));
  client_->initialise();
  requestAd();
}

// Does nothing before initAdverts has built the client, or after onDestroy has released it.
void GoogleAdverts::requestAd() {
  if (client_) client_->load(adUnitId);
}

void GoogleAdverts::showRewardedAd() {
  if (client_ && client_->loaded()) {
    if (dispatcher) client_->setCard(dispatcher->sponsorCard());
    client_->show();
    return;
  }
  if (dispatcher) dispatcher->onFailed();
}

}  // namespace dv
