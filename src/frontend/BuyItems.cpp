/*
 * Sells upgrades for the car named by the static carnumber and keeps that car's picture in step
 * with what the save file holds. An open method calls Setpanel(), which picks the item and has
 * itembarstatus() set the bar and currentprice; buyitem() then charges that price. Levels are
 * stored under the car key, a slash and the item title. The car picture is refreshed from the save
 * every frame, so a purchase needs no extra call to show up.
 */
#include "frontend/BuyItems.h"

#include "frontend/ShopControlScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/storage/SaveFile.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dv {

std::string BuyItems::carnumber;
int BuyItems::carno = 0;

namespace {

// The file stays owned by the shop; null when there is no shop or it has no save open.
SaveFile* saveOf(ShopControlScript* shop) { return shop ? shop->es3File.get() : nullptr; }

void show(GameObject* o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace

void BuyItems::start() {
  if (purchasesource) {
    purchasesource->clip = purchaseclip;
    purchasesource->loop = false;
  }
}

void BuyItems::openweapons() { Setpanel("Weapons", "Shoot down the zombies wih a stronger Rifle and more ammo"); }
void BuyItems::opencoils() { Setpanel("Suspension", "Improves car stability at high Speed"); }
void BuyItems::opensoward() { Setpanel("soward", "Kills zombies as soon as you hit them"); }
void BuyItems::openwheels() { Setpanel("Wheels", "Improves the ability to climb uphill"); }
void BuyItems::openturbo() { Setpanel("Turbo", "Drive at High Speed"); }
void BuyItems::opentank() { Setpanel("Tank", "Increases Gas Tank Capacity"); }
void BuyItems::openengine() { Setpanel("Engine", "Increases Engine Performance"); }

// The title is both the heading and the end of the save key, so rewording one in an open method
// would lose the levels already bought. checkactiveitems() reads the same spellings, "soward"
// included.
void BuyItems::Setpanel(const std::string& ptitle, const std::string& pdiscribtion) {
  SaveFile* save = saveOf(shopControlScript);
  // The panel opens only when the car's own key holds 1; a car with no entry reads as 0 and keeps
  // it shut.
  if (!save || save->loadInt(carnumber, 0) != 1) return;
  show(purchasepanel, true);
  if (title) title->text = ptitle;
  if (discribtion) discribtion->text = pdiscribtion;
  currentitem = ptitle;
  itemstatus = save->loadInt(carnumber + "/" + ptitle, 0);
  itembarstatus(itemstatus);
}

// Status is the level already bought, and the price offered is for the next one. Status 2 lights
// two segments and asks thirdprice, 450 by default; anything outside 1 to 3 lights none and asks
// firtprice.
void BuyItems::itembarstatus(int status) {
  bool valid = status >= 1 && status <= 3;
  for (int i = 0; i < 3; ++i) show(amount[i], valid && status >= i + 1);
  switch (status) {
    case 1:
      if (price) price->text = std::to_string(secondprice) + "$";
      currentprice = secondprice;
      break;
    case 2:
      if (price) price->text = std::to_string(thirdprice) + "$";
      currentprice = thirdprice;
      break;
    case 3:
      if (price) price->text = "Maxed Out";
      break;
    default:
      if (price) price->text = std::to_string(firtprice) + "$";
      currentprice = firtprice;
      break;
  }
}

void BuyItems::buyitem() {
  SaveFile* save = saveOf(shopControlScript);
  if (!save) return;
  int money = shopControlScript->moneyAmount;
  std::string key = carnumber + "/" + currentitem;
  int level = save->loadInt(key, 0);
  // At level 1 with 500 in hand and a price of 300, the item is saved as level 2, the money as
  // 200, and the panel moves on to the third price.
  if (level <= 2 && money >= currentprice) {
    if (purchasesource) purchasesource->play();
    log::info("nnn {}", key);
    save->saveInt(key, level + 1);
    save->saveInt("MoneyAmount", money - currentprice);
    itembarstatus(level + 1);
  } else if (money < currentprice) {
    show(popupad, true);
  }
}

void BuyItems::closepanel() { show(purchasepanel, false); }

void BuyItems::playpurchaseSound() {
  if (purchasesource) purchasesource->play();
}

void BuyItems::checkactiveitems() {
  SaveFile* save = saveOf(shopControlScript);
  // carno is set from outside this class, so it is checked against items before being used as an
  // index.
  if (!save || carno < 0 || carno >= static_cast<int>(items.size())) return;
  caritems& car = items[carno];
  int weapons = save->loadInt(carnumber + "/Weapons", 0);
  // At level 0 the gun pictures are left as they were rather than hidden.
  if (weapons > 0) {
    show(car.weapon0ui, weapons >= 4);
    show(car.weapon1ui, weapons == 1);
    show(car.weapon2ui, weapons == 2);
    show(car.weapon3ui, weapons == 3);
  }
  int wheels = save->loadInt(carnumber + "/Wheels", 0);
  // Wheel levels other than 1 to 3 give no art, and the sprites already on the car stay.
  const std::shared_ptr<Sprite>* art = wheels == 1 ? &car.wheel1 : wheels == 2 ? &car.wheel2 : wheels == 3 ? &car.wheel3 : nullptr;
  if (art) {
    if (car.frontwheel) car.frontwheel->sprite = *art;
    if (car.backwheel) car.backwheel->sprite = *art;
  }
  show(car.turboui, save->loadInt(carnumber + "/Turbo", 0) > 0);
  show(car.sowardui, save->loadInt(carnumber + "/soward", 0) > 0);
}

}  // namespace dv
