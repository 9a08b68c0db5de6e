#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "frontend/GarageController.h"

#include "frontend/Carousel.h"
#include "frontend/FrontendKeys.h"
#include "frontend/SceneLoader.h"
#include "frontend/Wiring.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdvertDispatcher.h"
#include "services/StoreRouter.h"
#include "services/StoreService.h"
#include "world/Levels.h"

namespace dv {

namespace {


GameObject* buyGroupOf(GameObject* entry) { return entry ? entry->findChild(keys::objects::kBuyGroup) : nullptr; }

}  // namespace

GarageController::GarageController() = default;
GarageController::~GarageController() = default;

void GarageController::start() {
  if (!checkWiring(*this, "GarageController",
                   {{"carCarousel", carCarousel},
                    {"weaponCarousel", weaponCarousel},
                    {"moneyAmountText", moneyAmountText},
                    {"dayText", dayText},
                    {"advertPopup", advertPopup},
                    {"purchaseSource", purchaseSource},
                    {"weaponBar", weaponBar[0]},
                    {"suspensionBar", suspensionBar[0]},
                    {"swordBar", swordBar[0]},
                    {"wheelsBar", wheelsBar[0]},
                    {"turboBar", turboBar[0]},
                    {"tankBar", tankBar[0]},
                    {"engineBar", engineBar[0]}}))
    return;
  AudioListener::setVolume(1);
  saveFile = std::make_unique<SaveFile>(keys::save::kFile);
  checkAudioObject();
  Time::setTimeScale(1);
  saveFile->saveInt(CarSelection::keyOf(0), 1);
  purchaseSource->clip = purchaseClip;
  purchaseSource->loop = false;
  progress = checkLockedLevels(*saveFile);
  dayText->text = dv::dayText(progress.day);

  // The garage opens on the car that drove last, when it is still owned (a save may name a
  // car that was never bought, or one this build has no art for), else on the first car.
  // That car stands on the turntable, is the car of the next run and gets the upgrades, on
  // whichever page the garage opens.
  int last = saveFile->loadInt(keys::save::kLastCar, 0);
  if (last < 0 || last >= carCarousel->count() || saveFile->loadInt(CarSelection::keyOf(last), 0) == 0) last = 0;
  carCarousel->jumpTo(last);
  carSelection = CarSelection(last);
  makeRunCar(last);
  carCarousel->onShow = [this](int index) { showCar(index); };
  // Cars owned already show no padlock and no price, whichever page the garage opens on.
  for (int i = 0; i < carCarousel->count(); ++i)
    if (saveFile->loadInt(CarSelection::keyOf(i), 0) != 0)
      if (GameObject* group = buyGroupOf(carCarousel->entries[i])) group->setActive(false);

  weaponCarousel->select(PreferenceStore::instance().getInt(keys::prefs::kLastWeapon, 0));
  weaponCarousel->onShow = [this](int index) { showWeapon(index); };
}

void GarageController::showCar(int index) {
  carSelection.select(index);
  // Only the buy button of the car on show takes presses (and keyboard focus); the others
  // wait off screen.
  for (int i = 0; i < carCarousel->count(); ++i)
    if (GameObject* group = buyGroupOf(carCarousel->entries[i]))
      for (GameObject* child : group->children())
        if (auto* b = child->getComponent<Button>()) b->interactable = (i == index);
  if (saveFile->loadInt(carSelection.key(), 0) != 0) {
    if (GameObject* group = buyGroupOf(carCarousel->entries[index])) group->setActive(false);
    makeRunCar(index);
  }
}

void GarageController::makeRunCar(int index) {
  runCar = index;
  saveFile->saveString(keys::save::kCarName, CarSelection::keyOf(index));
  saveFile->saveInt(keys::save::kLastCar, index);
}

void GarageController::showRunCar() {
  if (!saveFile || carSelection.index() == runCar) return;
  carCarousel->jumpTo(runCar);
  carSelection.select(runCar);
}

void GarageController::showWeapon(int index) {
  const std::string gun = keys::prefs::kWeaponPrefix + std::to_string(index);
  auto& prefs = PreferenceStore::instance();
  if (prefs.getInt(gun, 0) != 0) {
    if (GameObject* group = buyGroupOf(weaponCarousel->entries[index])) group->setActive(false);
    prefs.setString(keys::prefs::kWeapon, gun);
    prefs.setInt(keys::prefs::kLastWeapon, index);
  }
}

void GarageController::update() {
  carOwned = saveFile->loadInt(carSelection.key(), 0) != 0;
  showUpgradeBars();
  moneyAmount = saveFile->loadInt(keys::save::kMoneyAmount, 0);
  moneyAmountText->text = std::to_string(moneyAmount) + texts::kMoney;
  if (leaderboardButton) {
    bool store = StoreRouter::instance && StoreRouter::instance->store != Store::None;
    if (leaderboardButton->activeSelf() != store) leaderboardButton->setActive(store);
  }
}

void GarageController::showUpgradeBars() {
  const std::pair<const char*, const Bar*> bars[] = {
      {keys::items::kWeapons, &weaponBar}, {keys::items::kSuspension, &suspensionBar}, {keys::items::kSword, &swordBar},
      {keys::items::kWheels, &wheelsBar},  {keys::items::kTurbo, &turboBar},           {keys::items::kTank, &tankBar},
      {keys::items::kEngine, &engineBar}};
  const std::string car = carSelection.key();
  for (const auto& [item, bar] : bars) showLevel(*bar, saveFile->loadInt(keys::upgradeKey(car, item), 0));
}

void GarageController::showLevel(const Bar& bar, int level) {
  bool valid = level >= 1 && level <= 3;
  for (int i = 0; i < 3; ++i) bar[i]->setActive(valid && level >= i + 1);
}

void GarageController::buyCar(int carPrice) {
  if (moneyAmount < carPrice || carOwned) {
    advertPopup->setActive(true);
    return;
  }
  moneyAmount = saturatingAdd(moneyAmount, -static_cast<long long>(carPrice));
  saveFile->saveInt(carSelection.key(), 1);
  saveFile->saveInt(keys::save::kMoneyAmount, moneyAmount);
  // A purchase is on disk at once: a game killed in the garage keeps the car.
  saveFile->sync();
  log::info("bought {} (saved)", carSelection.key());
  purchaseSource->play();
}

void GarageController::showAdvert() {
  if (auto* ads = AdvertDispatcher::live()) {
    ads->purpose = AdvertPurpose::Rewarded;
    ads->playAdvert();
  }
}

void GarageController::close() { advertPopup->setActive(false); }

void GarageController::startGame() {
  std::string scene = saveFile ? saveFile->loadString(keys::save::kLevelNumber, levels::sceneName(1)) : levels::sceneName(1);
  startRoutine(loadAsync(scene, loadingScreen, slider, progressText));
  Time::setTimeScale(1);
}

void GarageController::back() { startRoutine(loadAsync(keys::scenes::kMap, loadingScreen, slider, progressText)); }

void GarageController::openLeaderboards() {
  auto* stores = findObjectOfType<StoreRouter>();
  if (!stores) return;
  // The second store's router shows no leaderboard: this button is that build's leaderboard
  // control and opens the store's own.
  if (stores->store == Store::Huawei) {
    if (StoreService* service = stores->activeService()) service->openLeaderboard();
    return;
  }
  stores->showLeaderboard();
}

void GarageController::loadLevel(const std::string& sceneName) {
  startRoutine(loadAsync(sceneName, loadingScreen, slider, progressText));
}

void GarageController::onDestroy() {
  if (saveFile) saveFile->sync();
}

}  // namespace dv
