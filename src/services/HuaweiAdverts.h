#pragma once
// The second store's rewarded adverts: one advert loaded at start and again after each
// close; a failed load is not tried again, so later requests fail until the game restarts.
#include <memory>
#include <string>

#include "services/AdvertDispatcher.h"

namespace dv {

namespace stores {
class HuaweiRewardAdClient;
}

class HuaweiAdverts : public AdNetwork {
 public:
  std::string adId;

  HuaweiAdverts();
  ~HuaweiAdverts() override;

  void initAdverts(const std::string& adId) override;
  void showRewardedAd() override;
  void loadNextRewardedAd();
  void onDestroy() override;

  stores::HuaweiRewardAdClient* client() { return client_.get(); }

  // What the listener of a shown advert passes on.
  void advertOpened();
  void advertRewarded(const std::string& reward);
  void advertClosed();
  void advertFailedToShow(int errorCode);

 private:
  std::unique_ptr<stores::HuaweiRewardAdClient> client_;
  /// Held by the listeners of shown adverts; gone with this component.
  std::shared_ptr<HuaweiAdverts*> self_;
};

}  // namespace dv
