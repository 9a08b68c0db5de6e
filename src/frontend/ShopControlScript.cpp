/*
 * Keeps one save file as the shared state of the scene: start opens it, update copies ownership,
 * bar levels and money out of it each frame, and buyCar writes back to it. Because of that
 * copying, a change made only to moneyAmount or iscarsold lasts no longer than the next update.
 * The buttons that leave for another scene all go through the loadasync routine.
 */
#include "frontend/ShopControlScript.h"

#include "frontend/LockLevel.h"
#include "frontend/SceneLoader.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/storage/SaveFile.h"
#include "platform/ui/Text.h"
#include "services/MultiStoresManager.h"
#include "services/multiadmanager.h"

namespace dv {

std::string ShopControlScript::carname = "car0";

ShopControlScript::ShopControlScript() = default;
// Defined here because unique_ptr needs the full SaveFile type to destroy it, and the header only
// declares that type.
ShopControlScript::~ShopControlScript() = default;

void ShopControlScript::start() {
  AudioListener::setVolume(1);
  es3File = std::make_unique<SaveFile>(".dted.sf");
  chechaudioobject();
  Time::setTimeScale(1);
  es3File->saveString("carname", "car0");
  // Marks car0 as owned, so even a new save has one car.
  es3File->saveInt("car0", 1);
  if (purchasesource) {
    purchasesource->clip = purchaseclip;
    purchasesource->loop = false;
  }
  CheckLockedLevels();
}

// Each 1 saved under "level1:2" and up counts as one finished day: with 2 and 3 set,
// finishedlevels is 2, the day is 3 and startgame loads "Level1.3". The loop adds to
// finishedlevels, so the count must begin at 0.
void ShopControlScript::CheckLockedLevels() {
  for (levelIndex = 2; levelIndex <= LockLevel::levels; ++levelIndex)
    if (es3File->loadInt("level1:" + std::to_string(levelIndex), 0) == 1) ++finishedlevels;
  int day = finishedlevels + 1;
  es3File->saveString("levelnumber", "Level1." + std::to_string(day));
  es3File->saveString("daynumber", std::to_string(day));
  if (daytxt) daytxt->text = "Day " + std::to_string(day);
}

void ShopControlScript::update() {
  // The file is null until start has opened it.
  if (!es3File) return;
  iscarsold = es3File->loadInt(carname, 0);
  checkstatus();
  moneyAmount = es3File->loadInt("MoneyAmount", 0);
  if (moneyAmountText) moneyAmountText->text = std::to_string(moneyAmount) + "$";
}

void ShopControlScript::checkstatus() {
  const std::pair<const char*, const Bar*> bars[] = {
      {"/Weapons", &weaponamount}, {"/Suspension", &suspensionamount}, {"/soward", &sowardamount},
      {"/Wheels", &wheelsamount},   {"/Turbo", &turboamount},           {"/Tank", &tankamount},
      {"/Engine", &engineamount}};
  for (const auto& [suffix, bar] : bars) itembarstatus(es3File->loadInt(carname + suffix, 0), *bar);
}

// Status 2 turns on segments 0 and 1; 0, or anything above 3, turns all three off.
void ShopControlScript::itembarstatus(int status, const Bar& amount) {
  bool valid = status >= 1 && status <= 3;
  for (int i = 0; i < 3; ++i)
    if (amount[i]) amount[i]->setActive(valid && status >= i + 1);
}

void ShopControlScript::buyCar(int carprice) {
  if (moneyAmount < carprice || iscarsold != 0) {
    if (popupad) popupad->setActive(true);
    return;
  }
  moneyAmount -= carprice;
  // Ownership and money must both reach the save file, or the next update would bring the old
  // values back.
  es3File->saveInt(carname, 1);
  es3File->saveInt("MoneyAmount", moneyAmount);
  if (purchasesource) purchasesource->play();
}

void ShopControlScript::showad() {
  if (auto* ads = multiadmanager::live()) {
    ads->adtype = Adtype::rewared;
    ads->playad();
  }
}

void ShopControlScript::close() {
  if (popupad) popupad->setActive(false);
}

void ShopControlScript::startgame() {
  std::string scene = es3File ? es3File->loadString("levelnumber", "Level1.1") : "Level1.1";
  startRoutine(loadasync(scene, loadingscreen, slider, progresstext));
  Time::setTimeScale(1);
}

void ShopControlScript::back() { startRoutine(loadasync("Map", loadingscreen, slider, progresstext)); }

void ShopControlScript::openleaderboards() {
  if (auto* stores = findObjectOfType<MultiStoresManager>()) stores->showleaderboard();
}

void ShopControlScript::LoadLevel(const std::string& scenename) {
  startRoutine(loadasync(scenename, loadingscreen, slider, progresstext));
}

void ShopControlScript::onDestroy() {
  if (es3File) es3File->sync();
}

}  // namespace dv
