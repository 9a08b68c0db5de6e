#pragma once
// The rewarded-advert dispatcher: a requester sets `purpose` and calls playAdvert(); the advert
// network of the build's store shows the video and reports back through onReward(),
// onClosed() and onFailed(), which carry out what the purpose grants. It lives on the
// store router's persistent object.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/AdvertScreen.h"
#include "platform/core/Routine.h"
#include "services/AdvertPurpose.h"

namespace dv {

class CarController;
class StoreRouter;

/// A store's rewarded-advert client: loads videos for an ad unit and shows the loaded one,
/// reporting the reward, the close and failures to the dispatcher on the main thread.
class AdvertDispatcher;

class AdNetwork : public Component {
 public:
  AdvertDispatcher* dispatcher = nullptr;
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
  /// Hands a network's event to its handler below (a run played back replays them so).
  void handle(AdvertEvent event);
  /// An advert has opened over the game: game time stops and the sound ducks until it ends.
  void onOpening();
  void onReward();
  void onClosed();
  void onFailed();

  /// The advert network of the router's store, or null (store None).
  AdNetwork* network() const;
  /// The live dispatcher (the persistent one), or null.
  static AdvertDispatcher* live();
  /// Whether this build can show adverts at all (a dispatcher with a network).
  static bool advertsAvailable();
  /// What the advert screen shows: a car the player does not own yet, else a map page not
  /// reached yet, else the title art.
  stores::AdvertCard sponsorCard() const;

  /// A run being recorded hears each advert event as it reaches the dispatcher, with
  /// whether it came at once from the request (a network with no video ready fails on the
  /// spot) or later from the network, between two frames.
  static inline std::function<void(AdvertEvent, bool atRequest)> eventHeard;
  /// While a recorded run that saw adverts plays back, its record stands in for the network:
  /// a request shows nothing and handles the events the record says came at once from it;
  /// the record hands in the later ones through handle() before the frames they came in.
  static inline std::function<std::vector<AdvertEvent>()> replayedRequest;

  /// The master volume under an advert, as a share of the volume before.
  static constexpr float duckedVolume = 0.2f;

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
  /// Gives back the time scale and volume an advert found when it opened.
  void endAdvertScreen();

  void heard(AdvertEvent event) const;

  bool advertShowing_ = false;
  bool requesting_ = false;
  float timeScaleBefore_ = 1;
  float volumeBefore_ = 1;
};

}  // namespace dv
