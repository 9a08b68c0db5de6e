#pragma once
// The rewarded-advert dispatcher: a requester sets `adtype` and calls playad(); the advert
// network of the build's store shows the video and reports back through adreward(),
// Adclosed() and adFailed(), which carry out what the purpose grants. It lives on the
// store router's persistent object.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "services/Adtype.h"

namespace dv {

class GameObject;
class MultiStoresManager;

/// A store's rewarded-advert client: loads videos for an ad unit and shows the loaded one,
/// reporting the reward, the close and failures to the dispatcher on the main thread.
class AdNetwork : public Component {
 public:
  virtual void initads(const std::string& adUnitId) = 0;
  virtual void showRewardedAd() = 0;
};

class multiadmanager : public Component {
 public:
  static multiadmanager* Instance;

  MultiStoresManager* multiStoresManager = nullptr;
  AdNetwork* googleads = nullptr;
  AdNetwork* hwawiads = nullptr;
  std::string googleAdId;
  std::string hwawiAdId;
  Adtype adtype = Adtype::dead;
  bool isrewarded = false;
  int rewardvalue = 100;
  GameObject* player = nullptr;
  int dailyRewardValue = 0;

  void start() override;
  void onDestroy() override;

  void playad();
  void adreward();
  void Adclosed();
  void adFailed();

  /// The live dispatcher (the persistent one), or null.
  static multiadmanager* live();

 private:
  /// What a purpose does when its advert did not play: the game moves on where the purpose
  /// moves it on, and nothing is paid.
  void failureAction();
  // Shared by the close and failure actions.
  void payDailyReward();
  void loadNextLevel();
  void loadFromLevel(const std::string& scene);
  Routine waitForReward();
};

}  // namespace dv
