#pragma once
// The rewarded-advert dispatcher: a requester sets `purpose` and calls playAdvert(); the advert
// network of the build's store shows the video and reports back through onReward(),
// onClosed() and onFailed(), which carry out what the purpose grants. It lives on the
// store router's persistent object.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "services/AdvertPurpose.h"

namespace dv {

class CarController;
class StoreRouter;

/// A store's rewarded-advert client: loads videos for an ad unit and shows the loaded one,
/// reporting the reward, the close and failures to the dispatcher on the main thread.
class AdNetwork : public Component {
 public:
  virtual void initAdverts(const std::string& adUnitId) = 0;
  virtual void showRewardedAd() = 0;
};

class AdvertDispatcher : public Component {
 public:
  static AdvertDispatcher* instance;

  StoreRouter* storeRouter = nullptr;
  AdNetwork* googleAdverts = nullptr;
  AdNetwork* huaweiAdverts = nullptr;
  std::string googleAdId;
  std::string huaweiAdId;
  AdvertPurpose purpose = AdvertPurpose::Flipped;
  bool isRewarded = false;
  /// Money the garage's advert pays, in dollars.
  int rewardValue = 100;
  /// Money the daily reward pays, in dollars.
  int dailyRewardValue = 0;

  void start() override;
  void onDestroy() override;

  void playAdvert();
  void onReward();
  void onClosed();
  void onFailed();

  /// Whether the build's store has an advert client to show videos with.
  bool hasNetwork() const;

  /// The live dispatcher (the persistent one), or null.
  static AdvertDispatcher* live();

 private:
  /// What an advert's close and its failure both do: the game moves on where the purpose
  /// moves it on (the daily reward pays, the garage and the next level load); nothing else
  /// is paid.
  void moveOn();
  /// The car of the level being played, or null.
  static CarController* runningCar();
  void payDailyReward();
  void loadNextLevel();
  void loadFromLevel(const std::string& scene);
  Routine waitForReward();
};

}  // namespace dv
