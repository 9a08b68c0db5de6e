#include "frontend/GarageController.h"

#include "world/Levels.h"
#include "frontend/SceneLoader.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/storage/SaveFile.h"
#include "platform/ui/Text.h"
#include "services/StoreRouter.h"
#include "services/AdvertDispatcher.h"

namespace dv {

std::string GarageController::carName = "car0";

GarageController::GarageController() = default;
GarageController::~GarageController() = default;

void GarageController::start() {
  AudioListener::setVolume(1);
  saveFile = std::make_unique<SaveFile>(".dted.sf");
  checkAudioObject();
  Time::setTimeScale(1);
  saveFile->saveString("carname", "car0");
  saveFile->saveInt("car0", 1);
  if (purchaseSource) {
    purchaseSource->clip = purchaseClip;
    purchaseSource->loop = false;
  }
  checkLockedLevels();
}

void GarageController::checkLockedLevels() {
  for (levelIndex = 2; levelIndex <= levels::kCount; ++levelIndex)
    if (saveFile->loadInt("level1:" + std::to_string(levelIndex), 0) == 1) ++finishedLevels;
  int day = finishedLevels + 1;
  saveFile->saveString("levelnumber", levels::sceneName(day));
  saveFile->saveString("daynumber", std::to_string(day));
  if (dayText) dayText->text = "Day " + std::to_string(day);
}

void GarageController::update() {
  if (!saveFile) return;
  isCarSold = saveFile->loadInt(carName, 0);
  checkStatus();
  moneyAmount = saveFile->loadInt("MoneyAmount", 0);
  if (moneyAmountText) moneyAmountText->text = std::to_string(moneyAmount) + "$";
}

void GarageController::checkStatus() {
  const std::pair<const char*, const Bar*> bars[] = {
      {"/Weapons", &weaponBar}, {"/Suspension", &suspensionBar}, {"/soward", &swordBar},
      {"/Wheels", &wheelsBar},   {"/Turbo", &boostLeft},           {"/Tank", &tankBar},
      {"/Engine", &engineBar}};
  for (const auto& [suffix, bar] : bars) setItemBar(saveFile->loadInt(carName + suffix, 0), *bar);
}

void GarageController::setItemBar(int status, const Bar& amount) {
  bool valid = status >= 1 && status <= 3;
  for (int i = 0; i < 3; ++i)
    if (amount[i]) amount[i]->setActive(valid && status >= i + 1);
}

void GarageController::buyCar(int carPrice) {
  if (moneyAmount < carPrice || isCarSold != 0) {
    if (advertPopup) advertPopup->setActive(true);
    return;
  }
  moneyAmount -= carPrice;
  saveFile->saveInt(carName, 1);
  saveFile->saveInt("MoneyAmount", moneyAmount);
  if (purchaseSource) purchaseSource->play();
}

void GarageController::showAdvert() {
  if (auto* ads = AdvertDispatcher::live()) {
    ads->purpose = AdvertPurpose::Rewarded;
    ads->playAdvert();
  }
}

void GarageController::close() {
  if (advertPopup) advertPopup->setActive(false);
}

void GarageController::startGame() {
  std::string scene = saveFile ? saveFile->loadString("levelnumber", levels::sceneName(1)) : levels::sceneName(1);
  startRoutine(loadAsync(scene, loadingScreen, slider, progressText));
  Time::setTimeScale(1);
}

void GarageController::back() { startRoutine(loadAsync("Map", loadingScreen, slider, progressText)); }

void GarageController::openLeaderboards() {
  if (auto* stores = findObjectOfType<StoreRouter>()) stores->showLeaderboard();
}

void GarageController::loadLevel(const std::string& sceneName) {
  startRoutine(loadAsync(sceneName, loadingScreen, slider, progressText));
}

void GarageController::onDestroy() {
  if (saveFile) saveFile->sync();
}

}  // namespace dv
