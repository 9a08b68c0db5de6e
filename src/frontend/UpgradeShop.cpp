#include "frontend/UpgradeShop.h"

#include "frontend/GarageController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/storage/SaveFile.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dv {

std::string UpgradeShop::shownCarKey;
int UpgradeShop::shownCarIndex = 0;

namespace {

SaveFile* saveOf(GarageController* shop) { return shop ? shop->saveFile.get() : nullptr; }

void show(GameObject* o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace

void UpgradeShop::start() {
  if (purchaseSource) {
    purchaseSource->clip = purchaseClip;
    purchaseSource->loop = false;
  }
}

void UpgradeShop::openWeapons() { setPanel("Weapons", "Shoot down the zombies wih a stronger Rifle and more ammo"); }
void UpgradeShop::openCoils() { setPanel("Suspension", "Improves car stability at high Speed"); }
void UpgradeShop::openSword() { setPanel("soward", "Kills zombies as soon as you hit them"); }
void UpgradeShop::openWheels() { setPanel("Wheels", "Improves the ability to climb uphill"); }
void UpgradeShop::openTurbo() { setPanel("Turbo", "Drive at High Speed"); }
void UpgradeShop::openTank() { setPanel("Tank", "Increases Gas Tank Capacity"); }
void UpgradeShop::openEngine() { setPanel("Engine", "Increases Engine Performance"); }

void UpgradeShop::setPanel(const std::string& panelTitle, const std::string& panelDescription) {
  SaveFile* save = saveOf(garageController);
  if (!save || save->loadInt(shownCarKey, 0) != 1) return;
  show(purchasePanel, true);
  if (title) title->text = panelTitle;
  if (description) description->text = panelDescription;
  currentItem = panelTitle;
  itemLevel = save->loadInt(shownCarKey + "/" + panelTitle, 0);
  setItemBar(itemLevel);
}

void UpgradeShop::setItemBar(int status) {
  bool valid = status >= 1 && status <= 3;
  for (int i = 0; i < 3; ++i) show(amount[i], valid && status >= i + 1);
  switch (status) {
    case 1:
      if (price) price->text = std::to_string(secondPrice) + "$";
      currentPrice = secondPrice;
      break;
    case 2:
      if (price) price->text = std::to_string(thirdPrice) + "$";
      currentPrice = thirdPrice;
      break;
    case 3:
      if (price) price->text = "Maxed Out";
      break;
    default:
      if (price) price->text = std::to_string(firstPrice) + "$";
      currentPrice = firstPrice;
      break;
  }
}

void UpgradeShop::buyItem() {
  SaveFile* save = saveOf(garageController);
  if (!save) return;
  int money = garageController->moneyAmount;
  std::string key = shownCarKey + "/" + currentItem;
  int level = save->loadInt(key, 0);
  if (level <= 2 && money >= currentPrice) {
    if (purchaseSource) purchaseSource->play();
    log::info("nnn {}", key);
    save->saveInt(key, level + 1);
    save->saveInt("MoneyAmount", money - currentPrice);
    setItemBar(level + 1);
  } else if (money < currentPrice) {
    show(advertPopup, true);
  }
}

void UpgradeShop::closePanel() { show(purchasePanel, false); }

void UpgradeShop::playPurchaseSound() {
  if (purchaseSource) purchaseSource->play();
}

void UpgradeShop::showFittedItems() {
  SaveFile* save = saveOf(garageController);
  if (!save || shownCarIndex < 0 || shownCarIndex >= static_cast<int>(items.size())) return;
  CarItems& car = items[shownCarIndex];
  int weapons = save->loadInt(shownCarKey + "/Weapons", 0);
  if (weapons > 0) {
    show(car.weapon0Ui, weapons >= 4);
    show(car.weapon1Ui, weapons == 1);
    show(car.weapon2Ui, weapons == 2);
    show(car.weapon3Ui, weapons == 3);
  }
  int wheels = save->loadInt(shownCarKey + "/Wheels", 0);
  const std::shared_ptr<Sprite>* art = wheels == 1 ? &car.wheel1 : wheels == 2 ? &car.wheel2 : wheels == 3 ? &car.wheel3 : nullptr;
  if (art) {
    if (car.frontWheel) car.frontWheel->sprite = *art;
    if (car.backWheel) car.backWheel->sprite = *art;
  }
  show(car.turboUi, save->loadInt(shownCarKey + "/Turbo", 0) > 0);
  show(car.swordUi, save->loadInt(shownCarKey + "/soward", 0) > 0);
}

}  // namespace dv
