/*
 * Turns a rewarded-advert request into its effect on the game. playAdvert() replays recorded
 * events, calls the store's network client or, with neither, settles the request at once. Reported
 * events then drive the rest: opening freezes time and ducks the sound, a reward is granted by
 * purpose, and a close or failure restores time and sound before moveOn() acts. These steps all
 * read the one shared purpose field, so it has to stay unchanged from the request until the advert
 * has ended.
 */
#include "services/AdvertDispatcher.h"

#include <fmt/format.h>

#include <memory>

#include "frontend/FrontendKeys.h"
#include "frontend/GarageController.h"
#include "frontend/UpgradeShop.h"
#include "platform/core/Math.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Report.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/storage/SaveFile.h"
#include "run/LevelController.h"
#include "run/CarController.h"
#include "run/PauseMenu.h"
#include "services/ServiceKeys.h"
#include "services/StoreRouter.h"
#include "world/Levels.h"

namespace dv {

AdvertDispatcher* AdvertDispatcher::instance = nullptr;

// A store whose client pointer is unset gives null just as store None does, so callers test only
// the result.
AdNetwork* AdvertDispatcher::network() const {
  Store store = storeRouter ? storeRouter->store : Store::None;
  return store == Store::Huawei ? huaweiAdverts : store == Store::Google ? googleAdverts : nullptr;
}

// A playback hook counts as availability, so a recorded run with adverts can be replayed even
// where the store has no network.
bool AdvertDispatcher::advertsAvailable() {
  AdvertDispatcher* ads = live();
  return ads && (ads->network() || replayedRequest);
}

// The search serves callers that come before start() has filled in instance; its result is not
// cached.
AdvertDispatcher* AdvertDispatcher::live() {
  if (instance) return instance;
  return findObjectOfType<AdvertDispatcher>();
}

void AdvertDispatcher::start() {
  if (!instance) instance = this;
  if (!storeRouter) storeRouter = gameObject().getComponent<StoreRouter>();
  Store store = storeRouter ? storeRouter->store : Store::None;
  // Both clients get their back pointer before initAdverts() runs, so an event raised during
  // initialisation already has a dispatcher to report to.
  if (googleAdverts) googleAdverts->dispatcher = this;
  if (huaweiAdverts) huaweiAdverts->dispatcher = this;
  switch (store) {
    case Store::Huawei:
      if (huaweiAdverts) huaweiAdverts->initAdverts(huaweiAdId);
      break;
    case Store::Google:
      if (googleAdverts) googleAdverts->initAdverts(googleAdId);
      break;
    case Store::None:
      break;
  }
  // Only the registered dispatcher installs the hook. The lambda captures nothing and looks up
  // live() at each call, so it never holds a pointer to a destroyed dispatcher.
  if (instance == this) {
    // The level's "next" goes through the next-level advert.
    LevelController::playNextLevelAdvert = [] {
      if (auto* ads = AdvertDispatcher::live()) {
        ads->purpose = AdvertPurpose::NextLevel;
        ads->playAdvert();
      }
    };
  }
}

void AdvertDispatcher::onDestroy() {
  // Destroying a second dispatcher leaves the registered one and its hook in place.
  if (instance == this) {
    instance = nullptr;
    LevelController::playNextLevelAdvert = nullptr;
  }
}

void AdvertDispatcher::playAdvert() {
  // Cleared for each request, because waitForReward() reads it after the close and an earlier
  // reward would hide a skipped video.
  isRewarded = false;
  if (replayedRequest) {
    for (AdvertEvent e : replayedRequest()) handle(e);
    return;
  }
  if (AdNetwork* n = network()) {
    // True only while showRewardedAd() runs, which is how heard() tells an event raised on the
    // spot from one that comes later.
    requesting_ = true;
    n->showRewardedAd();
    requesting_ = false;
    return;
  }
  // No advert network in this build (store None, or a store without its client). The request
  // completes at once as a video that could not be shown, but without the "Poor Internet"
  // toast, since nothing is wrong with the player's connection: the purposes that move the
  // game on (next level, back to the garage) still move it on, and the ones that pay (second
  // chance, fuel, garage money, the daily reward) pay nothing.
  report::event(keys::analytics::kAdvertEvent, {{keys::analytics::kPurpose, advertPurposeName(purpose)},
                                               {keys::analytics::kOutcome, keys::analytics::kUnavailable}});
  // moveOn() pays the daily reward, so that purpose is kept out here; the other paying purposes
  // fall into its default branch and get nothing.
  if (purpose != AdvertPurpose::DailyReward) moveOn();
}

void AdvertDispatcher::handle(AdvertEvent event) {
  switch (event) {
    case AdvertEvent::Opening: onOpening(); break;
    case AdvertEvent::Reward: onReward(); break;
    case AdvertEvent::Closed: onClosed(); break;
    case AdvertEvent::Failed: onFailed(); break;
  }
}

void AdvertDispatcher::heard(AdvertEvent event) const {
  if (eventHeard) eventHeard(event, requesting_);
}

void AdvertDispatcher::onOpening() {
  heard(AdvertEvent::Opening);
  // A repeated opening is still heard but must not save again. With a volume of 0.8 the first
  // opening ducks to 0.16; a second would save 0.16 and a time scale of 0 as the values to
  // restore.
  if (advertShowing_) return;
  advertShowing_ = true;
  timeScaleBefore_ = Time::timeScale();
  volumeBefore_ = AudioListener::volume();
  Time::setTimeScale(0);
  AudioListener::setVolume(volumeBefore_ * duckedVolume);
}

void AdvertDispatcher::endAdvertScreen() {
  // A request can fail without an advert ever opening; restoring then would put back values left
  // from an earlier advert.
  if (!advertShowing_) return;
  advertShowing_ = false;
  Time::setTimeScale(timeScaleBefore_);
  AudioListener::setVolume(volumeBefore_);
}

void AdvertDispatcher::onReward() {
  heard(AdvertEvent::Reward);
  // Set before the switch, so a branch that returns early still counts as rewarded and no skip
  // message follows.
  isRewarded = true;
  // A reward that comes while the advert still shows: what it resumes is given back when the
  // advert closes; until then the game stays stopped under it.
  struct KeepStopped {
    AdvertDispatcher& d;
    const float ducked = AudioListener::volume();
    // Runs on every way out of onReward(), early returns included. If a branch sets the time scale
    // to 1 while the advert shows, that 1 becomes the value to restore and the clock goes back to
    // 0. A scale still at 0, or a volume still at its ducked level, means nothing was resumed, so
    // the saved value stays.
    ~KeepStopped() {
      if (!d.advertShowing_) return;
      if (Time::timeScale() != 0) d.timeScaleBefore_ = Time::timeScale();
      if (AudioListener::volume() != ducked) d.volumeBefore_ = AudioListener::volume();
      Time::setTimeScale(0);
      AudioListener::setVolume(d.volumeBefore_ * duckedVolume);
    }
  } keepStopped{*this};
  switch (purpose) {
    case AdvertPurpose::Rewarded: {
      auto* shop = findObjectOfType<GarageController>();
      if (!shop || !shop->saveFile) return;
      int money = shop->saveFile->loadInt(keys::save::kMoneyAmount, 0);
      shop->saveFile->saveInt(keys::save::kMoneyAmount, saturatingAdd(money, rewardValue));
      shop->saveFile->sync();
      if (auto* items = findObjectOfType<UpgradeShop>()) items->playPurchaseSound();
      if (shop->advertPopup && shop->advertPopup->activeSelf()) shop->advertPopup->setActive(false);
      break;
    }
    case AdvertPurpose::Fuel: {
      GameObject* player = findWithTag(keys::kPlayerTag);
      auto* car = player ? player->getComponent<CarController>() : nullptr;
      if (car) car->fuelLeft = car->initialFuel;
      if (auto* menu = findObjectOfType<PauseMenu>()) menu->resume();
      break;
    }
    case AdvertPurpose::Flipped: {
      GameObject* player = findWithTag(keys::kPlayerTag);
      if (player) {
        // The car is lifted 2 units as its rotation is zeroed, which gives it room to come upright
        // above the spot where it lay.
        Vec3 p = player->transform().position();
        player->transform().setPosition({p.x, p.y + 2, p.z});
        player->transform().setRotation(0);
        if (auto* car = player->getComponent<CarController>()) car->slowTimeLeft = 7;
      }
      if (auto* menu = findObjectOfType<PauseMenu>()) menu->resume();
      break;
    }
    // The next level, the garage and the daily reward are handled by moveOn() when the advert
    // ends, whether or not a reward was reported.
    default:
      break;
  }
}

void AdvertDispatcher::loadFromLevel(const std::string& scene) {
  // A pause menu in the scene does the loading itself; the direct load is only for scenes without
  // one.
  if (auto* menu = findObjectOfType<PauseMenu>()) {
    menu->loadLevel(scene);
  } else if (sceneManager().hasScene(scene)) {
    sceneManager().loadScene(scene);
  } else {
    log::warn("advert: no scene \"{}\" to load", scene);
  }
}

void AdvertDispatcher::onClosed() {
  heard(AdvertEvent::Closed);
  // Restoring comes before moveOn(), otherwise the saved time scale and volume would overwrite
  // whatever loading the next scene sets.
  endAdvertScreen();
  moveOn();
  startRoutine(waitForReward());
}

void AdvertDispatcher::payDailyReward() {
  if (auto* shop = findObjectOfType<GarageController>(); shop && shop->saveFile) {
    shop->saveFile->saveInt(keys::save::kMoneyAmount, saturatingAdd(shop->moneyAmount, dailyRewardValue));
    shop->saveFile->sync();
  }
}

void AdvertDispatcher::loadNextLevel() {
  auto* level = LevelController::current();
  // The second level's scene is the fallback both when no level with a save is live and when the
  // save holds no next level.
  std::string next = level && level->saveFile ? level->saveFile->loadString(keys::save::kNextLevel, levels::sceneName(2)) : levels::sceneName(2);
  loadFromLevel(next);
}

void AdvertDispatcher::onFailed() {
  heard(AdvertEvent::Failed);
  endAdvertScreen();
  if (storeRouter) storeRouter->showToast(texts::kPoorInternet, 4);
  // A failure takes the same step as a close, so a player without a connection is not left stuck
  // between levels.
  moveOn();
}

void AdvertDispatcher::moveOn() {
  switch (purpose) {
    case AdvertPurpose::DailyReward:
      payDailyReward();
      break;
    case AdvertPurpose::ReturnToGarage:
      // Progress is saved first, while the car of the level being left still exists.
      if (CarController* car = runningCar()) car->saveProgress();
      loadFromLevel(keys::scenes::kGarage);
      break;
    case AdvertPurpose::NextLevel:
      loadNextLevel();
      break;
    default:
      break;
  }
}

CarController* AdvertDispatcher::runningCar() {
  auto* menu = findObjectOfType<PauseMenu>();
  if (menu && menu->car) return menu->car;
  return findObjectOfType<CarController>();
}

stores::AdvertCard AdvertDispatcher::sponsorCard() const {
  // The live save view of the scene, else the file on disk.
  std::unique_ptr<SaveFile> own;
  // Points into a live controller's save or into own, which is declared at function level so that
  // the file opened below outlives the loops.
  const SaveFile* save = nullptr;
  if (auto* shop = findObjectOfType<GarageController>(); shop && shop->saveFile) save = shop->saveFile.get();
  if (auto* level = LevelController::current(); !save && level && level->saveFile) save = level->saveFile.get();
  if (!save) {
    own = std::make_unique<SaveFile>(keys::save::kFile);
    save = own.get();
  }
  stores::AdvertCard card;
  // Starts at 1, so car 0 is never advertised; the lowest-numbered car whose save entry is 0 or
  // absent wins.
  for (int car = 1; car < keys::sponsor::kCarCount; ++car) {
    if (save->loadInt(keys::save::kCarPrefix + std::to_string(car), 0) == 0) {
      card.picture = Sprite::load(fmt::format(keys::sponsor::kCarPicture, car));
      card.line = texts::kSponsorCar;
      return card;
    }
  }
  for (const auto& [firstLevel, picture] : keys::sponsor::kMapPages) {
    if (save->loadInt(keys::save::kLevelUnlockedPrefix + std::to_string(firstLevel), 0) == 0) {
      card.picture = Sprite::load(picture);
      card.line = texts::kSponsorMap;
      return card;
    }
  }
  card.picture = Sprite::load(keys::sponsor::kTitlePicture);
  return card;
}

Routine AdvertDispatcher::waitForReward() {
  // A network may report the reward just after the close, so the check waits 0.3 seconds. It
  // counts real time, since a game time scale of 0 would hold it up.
  co_await waitRealtime(0.3);
  if (!isRewarded && storeRouter) storeRouter->showToast(texts::kAdvertSkipped, 4);
}

}  // namespace dv
