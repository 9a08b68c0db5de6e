/*
 * Sells upgrade levels against the garage's save file and redraws the car from the same file. An
 * open method calls setPanel, which checks ownership and records the item; showItemLevel then sets
 * the price that buyItem charges, so a panel must have been opened before anything is bought.
 * Nothing tells the car picture about a purchase: showFittedItems reads the levels again each
 * frame and picks it up.
 */
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "frontend/UpgradeShop.h"

#include "frontend/FrontendKeys.h"
#include "frontend/GarageController.h"
#include "frontend/Wiring.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SaveFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/StoreRouter.h"

namespace dv {

namespace {

// A car's picture may leave out a piece its layout does not draw.
void show(GameObject* o, bool on) {
  if (o) o->setActive(on);
}


}  // namespace

void UpgradeShop::start() {
  // Apart from the level bar, the pieces listed here are used later without a null check. The buy
  // label is not listed, so showItemLevel tests it itself.
  if (!checkWiring(*this, "UpgradeShop",
                   {{"garageController", garageController},
                    {"purchasePanel", purchasePanel},
                    {"advertPopup", advertPopup},
                    {"title", title},
                    {"description", description},
                    {"price", price},
                    {"panelBar", panelBar[0]},
                    {"buyButton", buyButton},
                    {"purchaseSource", purchaseSource}}))
    return;
  purchaseSource->clip = purchaseClip;
  purchaseSource->loop = false;
}

void UpgradeShop::openWeapons() { setPanel(keys::items::kWeapons, texts::descriptions::kWeapons); }
void UpgradeShop::openSuspension() { setPanel(keys::items::kSuspension, texts::descriptions::kSuspension); }
void UpgradeShop::openSword() { setPanel(keys::items::kSword, texts::descriptions::kSword); }
void UpgradeShop::openWheels() { setPanel(keys::items::kWheels, texts::descriptions::kWheels); }
void UpgradeShop::openTurbo() { setPanel(keys::items::kTurbo, texts::descriptions::kTurbo); }
void UpgradeShop::openTank() { setPanel(keys::items::kTank, texts::descriptions::kTank); }
void UpgradeShop::openEngine() { setPanel(keys::items::kEngine, texts::descriptions::kEngine); }

void UpgradeShop::setPanel(const std::string& item, const std::string& panelDescription) {
  SaveFile* save = garageController->saveFile.get();
  const std::string car = garageController->carSelection.key();
  if (!save) return;
  // A car's own key holds 1 once it is bought; a missing key reads as 0, not owned.
  if (save->loadInt(car, 0) != 1) {
    // The panel stays shut; say why rather than ignore the press.
    if (StoreRouter::instance) StoreRouter::instance->showToast(texts::kBuyCarFirst, notOwnedToastSeconds);
    return;
  }
  purchasePanel->setActive(true);
  title->text = item;
  description->text = panelDescription;
  currentItem = item;
  itemLevel = save->loadInt(keys::upgradeKey(car, item), 0);
  showItemLevel(itemLevel);
}

// The price shown is for the step after the given level: level 1 shows secondPrice, level 2
// thirdPrice, and 0 or an unexpected value falls to firstPrice.
void UpgradeShop::showItemLevel(int level) {
  GarageController::showLevel(panelBar, level);
  // A maxed item has nothing left to buy: its buy button is drawn inactive and takes no press.
  buyButton->interactable = level != 3;
  if (buyLabel) buyLabel->color = level != 3 ? Color{1, 1, 1, 1} : Color{0.72f, 0.72f, 0.72f, 0.7f};
  switch (level) {
    case 1:
      price->text = std::to_string(secondPrice) + texts::kMoney;
      currentPrice = secondPrice;
      break;
    case 2:
      price->text = std::to_string(thirdPrice) + texts::kMoney;
      currentPrice = thirdPrice;
      break;
    // There is no next level to price, so currentPrice keeps its earlier value; buyItem's own
    // level test is what stops a fourth purchase.
    case 3:
      price->text = texts::kMaxedOut;
      break;
    default:
      price->text = std::to_string(firstPrice) + texts::kMoney;
      currentPrice = firstPrice;
      break;
  }
}

void UpgradeShop::buyItem() {
  SaveFile* save = garageController->saveFile.get();
  if (!save) return;
  int money = garageController->moneyAmount;
  std::string key = keys::upgradeKey(garageController->carSelection.key(), currentItem);
  // Read afresh from the save file, so a second press straight after a purchase starts from the
  // new level.
  int level = save->loadInt(key, 0);
  // With 1200 in hand, level 0 and a first price of 500, the save ends up with level 1 and 700,
  // and the panel moves on to the second price.
  if (level <= 2 && money >= currentPrice) {
    purchaseSource->play();
    save->saveInt(key, level + 1);
    // The price is widened before it is negated, so the negation cannot overflow an int.
    save->saveInt(keys::save::kMoneyAmount, saturatingAdd(money, -static_cast<long long>(currentPrice)));
    // A purchase is on disk at once: a game killed in the garage keeps what it bought.
    save->sync();
    log::info("bought {} level {} (saved)", key, level + 1);
    showItemLevel(level + 1);
  } else if (money < currentPrice) {
    advertPopup->setActive(true);
  }
}

void UpgradeShop::closePanel() { purchasePanel->setActive(false); }

void UpgradeShop::playPurchaseSound() { purchaseSource->play(); }

void UpgradeShop::showFittedItems() {
  SaveFile* save = garageController->saveFile.get();
  const CarSelection& shown = garageController->carSelection;
  // Cars without an entry in items have no picture to update, and the index must be in range
  // before it is used below.
  if (!save || shown.index() < 0 || shown.index() >= static_cast<int>(items.size())) return;
  CarItems& car = items[shown.index()];
  const std::string key = shown.key();
  int weapons = save->loadInt(keys::upgradeKey(key, keys::items::kWeapons), 0);
  // At level 0 the gun pieces stay as the layout left them. From level 1 exactly one of the four
  // is chosen; weapon0Ui stands for 4 and up, which buyItem does not reach, as it stops at 3.
  if (weapons > 0) {
    show(car.weapon0Ui, weapons >= 4);
    show(car.weapon1Ui, weapons == 1);
    show(car.weapon2Ui, weapons == 2);
    show(car.weapon3Ui, weapons == 3);
  }
  int wheels = save->loadInt(keys::upgradeKey(key, keys::items::kWheels), 0);
  // A level outside 1 to 3 gives null, and the wheels keep the art they have.
  const std::shared_ptr<Sprite>* art = wheels == 1 ? &car.wheel1 : wheels == 2 ? &car.wheel2 : wheels == 3 ? &car.wheel3 : nullptr;
  if (art) {
    if (car.frontWheel) car.frontWheel->sprite = *art;
    if (car.backWheel) car.backWheel->sprite = *art;
  }
  show(car.turboUi, save->loadInt(keys::upgradeKey(key, keys::items::kTurbo), 0) > 0);
  show(car.swordUi, save->loadInt(keys::upgradeKey(key, keys::items::kSword), 0) > 0);
}

}  // namespace dv
