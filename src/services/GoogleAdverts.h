#pragma once
// The first store's rewarded adverts: one advert loaded ahead, loaded again after every
// close and every failure; its reward and close go to the dispatcher.
#include <memory>
#include <string>

#include "services/AdvertDispatcher.h"

namespace dv {

namespace stores {
class RewardedAdClient;
}

class GoogleAdverts : public AdNetwork {
 public:
  std::string adUnitId;

  GoogleAdverts();
  ~GoogleAdverts() override;

  void initAdverts(const std::string& adUnitId) override;
  void showRewardedAd() override;
  void onDestroy() override;

  stores::RewardedAdClient* client() { return client_.get(); }

 private:
  void requestAd();
  std::unique_ptr<stores::RewardedAdClient> client_;
};

}  // namespace dv
