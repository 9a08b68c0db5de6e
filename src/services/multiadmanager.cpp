/*
 * Runs a rewarded advert from request to outcome, with `adtype` deciding what each outcome does.
 * playad() hands over to the network of the current store, or goes straight to failureAction()
 * when there is none. After that the network's callbacks drive the flow: adreward() grants what
 * was watched for, Adclosed() moves the game on, and adFailed() shows a toast and takes the
 * failure path. `adtype` and `isrewarded` are shared by all these steps, so the purpose must be
 * set before playad() and left alone until the advert is over.
 */
#include "services/multiadmanager.h"

#include "frontend/BuyItems.h"
#include "frontend/ShopControlScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Report.h"
#include "platform/core/World.h"
#include "platform/storage/SaveFile.h"
#include "run/SceneController.h"
#include "run/carcontroller.h"
#include "run/pausemenu.h"
#include "services/MultiStoresManager.h"

namespace dv {

multiadmanager* multiadmanager::Instance = nullptr;

multiadmanager* multiadmanager::live() {
  // Before any start() has set Instance, a search for the component stands in for it.
  if (Instance) return Instance;
  return findObjectOfType<multiadmanager>();
}

void multiadmanager::start() {
  if (!Instance) Instance = this;
  if (!multiStoresManager) multiStoresManager = gameObject().getComponent<MultiStoresManager>();
  Store store = multiStoresManager ? multiStoresManager->store : Store::None;
  switch (store) {
    case Store::Huwaui:
      if (hwawiads) hwawiads->initads(hwawiAdId);
      break;
    case Store::Google:
      if (googleads) googleads->initads(googleAdId);
      break;
    case Store::None:
      break;
  }
  if (Instance == this) {
    // The level's "next" goes through the next-level advert.
    SceneController::playNextLevelAdvert = [] {
      // Looks the dispatcher up when the level ends, so the hook does nothing if there is none by
      // then.
      if (auto* ads = multiadmanager::live()) {
        ads->adtype = Adtype::nextlevel;
        ads->playad();
      }
    };
  }
}

void multiadmanager::onDestroy() {
  if (Instance == this) {
    Instance = nullptr;
    SceneController::playNextLevelAdvert = nullptr;
  }
}

void multiadmanager::playad() {
  // Cleared for each request, so a reward from an earlier video cannot count for this one.
  isrewarded = false;
  Store store = multiStoresManager ? multiStoresManager->store : Store::None;
  AdNetwork* network = store == Store::Huwaui ? hwawiads : store == Store::Google ? googleads : nullptr;
  if (network) {
    network->showRewardedAd();
    return;
  }
  // No advert network in this build (store None, or a store without its client). The request
  // completes at once as a video that could not be shown, but without the "Poor Internet"
  // toast, since nothing is wrong with the player's connection: the purposes that move the
  // game on (next level, back to the garage, the daily reward) still move it on, and the
  // ones that pay (second chance, fuel, garage money) pay nothing.
  report::event("advert", {{"purpose", adtypeName(adtype)}, {"outcome", "unavailable"}});
  failureAction();
}

// Pays only the purposes that depend on a watched video. The daily reward, the garage and the next
// level fall to the default here because Adclosed() handles them.
void multiadmanager::adreward() {
  isrewarded = true;
  switch (adtype) {
    case Adtype::rewared: {
      auto* shop = findObjectOfType<ShopControlScript>();
      if (!shop || !shop->es3File) return;
      // Adds to the stored amount: 250 in the file and a rewardvalue of 100 give 350. Without a
      // shop or its file nothing is paid.
      int money = shop->es3File->loadInt("MoneyAmount", 0);
      shop->es3File->saveInt("MoneyAmount", money + rewardvalue);
      if (auto* items = findObjectOfType<BuyItems>()) items->playpurchaseSound();
      if (shop->popupad && shop->popupad->activeSelf()) shop->popupad->setActive(false);
      break;
    }
    case Adtype::feul: {
      player = findWithTag("player");
      auto* car = player ? player->getComponent<carcontroller>() : nullptr;
      if (car) car->feulleft = car->initialfeul;
      if (auto* menu = findObjectOfType<pausemenu>()) menu->resume();
      break;
    }
    case Adtype::dead: {
      player = findWithTag("player");
      if (player) {
        Vec3 p = player->transform().position();
        // Lifts the car 2 units and levels it before the menu resumes the run.
        player->transform().setPosition({p.x, p.y + 2, p.z});
        player->transform().setRotation(0);
        if (auto* car = player->getComponent<carcontroller>()) car->minVelcityT = 7;
      }
      if (auto* menu = findObjectOfType<pausemenu>()) menu->resume();
      break;
    }
    default:
      break;
  }
}

void multiadmanager::loadFromLevel(const std::string& scene) {
  // A pause menu, when there is one, does the loading itself; otherwise the scene is loaded
  // directly, but only if it exists.
  if (auto* menu = findObjectOfType<pausemenu>()) {
    menu->LoadLevel(scene);
  } else if (sceneManager().hasScene(scene)) {
    sceneManager().loadScene(scene);
  } else {
    log::warn("advert: no scene \"{}\" to load", scene);
  }
}

void multiadmanager::Adclosed() {
  switch (adtype) {
    case Adtype::DailyReward:
      payDailyReward();
      break;
    case Adtype::ReturnToGarage: {
      auto* menu = findObjectOfType<pausemenu>();
      // Progress is saved before the shop scene is requested, while the level's car can still be
      // reached.
      if (menu && menu->playerscript) menu->playerscript->saveProgress();
      loadFromLevel("shopscene");
      break;
    }
    case Adtype::nextlevel:
      loadNextLevel();
      break;
    default:
      break;
  }
  // Started for every purpose, as the network may report the reward only after the close.
  startRoutine(waitForReward());
}

void multiadmanager::payDailyReward() {
  // Builds on the shop's moneyAmount, not on the value in the file: 250 there and a reward of 50
  // store 300, and a repeated call stores 300 again as long as moneyAmount is unchanged.
  if (auto* shop = findObjectOfType<ShopControlScript>(); shop && shop->es3File)
    shop->es3File->saveInt("MoneyAmount", dailyRewardValue + shop->moneyAmount);
}

void multiadmanager::loadNextLevel() {
  auto* level = SceneController::current();
  // Level1.2 is the fallback both when there is no level or save file and when the file names no
  // next level.
  std::string next = level && level->es3File ? level->es3File->loadString("nextlevel", "Level1.2") : "Level1.2";
  loadFromLevel(next);
}

void multiadmanager::adFailed() {
  if (multiStoresManager) multiStoresManager->showToast("Poor Internet", 4);
  failureAction();
}

void multiadmanager::failureAction() {
  switch (adtype) {
    case Adtype::DailyReward:
      payDailyReward();
      break;
    case Adtype::ReturnToGarage:
      if (auto* car = findObjectOfType<carcontroller>()) car->saveProgress();
      loadFromLevel("shopscene");
      break;
    case Adtype::nextlevel:
      loadNextLevel();
      break;
    // The paying purposes end up here, so a second chance, fuel or garage money is not granted.
    default:
      break;
  }
}

Routine multiadmanager::waitForReward() {
  // A reward reported 0.1 s after the close still counts and suppresses the toast. Real time keeps
  // the wait running even when the game's time scale is 0.
  co_await waitRealtime(0.3);
  if (!isrewarded && multiStoresManager) multiStoresManager->showToast("ad Skipped", 4);
}

}  // namespace dv
