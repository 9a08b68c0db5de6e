// The garage: first visit, the day, car purchases, the car carousel and the upgrade shop.
#include "FrontendFixture.h"
#include "frontend/Carousel.h"
#include "frontend/GarageTabs.h"
#include "frontend/UpgradeShop.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GarageScene.h"

namespace dv::test {
namespace {

// The save entry under this key holds 1 once the car is owned.
std::string car(int index) { return CarSelection::keyOf(index); }
// The key joins car and item, so the same upgrade has a separate level on each car.
std::string item(int car, const char* item) { return keys::upgradeKey(CarSelection::keyOf(car), item); }

// The accessors ask shop() for the controller at each call instead of keeping it, which lets them
// follow a reopened garage. They dereference it unchecked, so the garage scene must be open before
// they are used.
class GarageTest : public FrontendTest {
 protected:
  // This is the view the open garage works on, not the file. seed() writes to disk through a
  // separate SaveFile, so tests seed before opening the garage and change values through save()
  // afterwards.
  SaveFile& save() { return *shop()->saveFile; }
  void openCars() {
    click(keys::buttons::kCarsTab);
    frames(1);
  }
  Carousel& cars() { return *shop()->carCarousel; }
  // Selects the car on the carousel directly, so any index is reached without counting arrow
  // presses. The frames afterwards let the garage react to the new selection.
  void showCar(int index) {
    openCars();
    cars().select(index);
    frames(2);
  }
};

TEST_F(GarageTest, FreshInstallOwnsTheFirstCarAndPlaysLevelOne) {
  open(keys::scenes::kGarage);
  EXPECT_EQ(save().loadInt(car(0), 0), 1);
  EXPECT_EQ(save().loadString(keys::save::kCarName, ""), car(0));
  EXPECT_EQ(save().loadString(keys::save::kLevelNumber, ""), "Level1.1");
  EXPECT_EQ(save().loadString(keys::save::kDayNumber, ""), "1");
  EXPECT_EQ(textOf(keys::objects::kMoney), texts::kNoMoney);
  EXPECT_EQ(textOf(keys::objects::kDay), texts::kFirstDay);
  // Segments light up from 0 upwards, so an unlit segment 0 means the item has no upgrade at all.
  for (const char* button : {keys::buttons::kOpenEngine, keys::buttons::kOpenWeapons, keys::buttons::kOpenSword})
    EXPECT_FALSE(active(std::string(button) + keys::objects::kBarLit + "0")) << button;

  // Leaving writes the view to disk for the next scene.
  engine->scenes().loadSceneNow(keys::scenes::kMap);
  // A new SaveFile reads the disk, so this checks what was really written and not the garage's
  // view in memory.
  EXPECT_EQ(SaveFile(keys::save::kFile).loadInt(car(0), 0), 1);
}

TEST_F(GarageTest, TheDayCountsUnlockedLevelsNotTheHighestOne) {
  struct Case {
    std::vector<std::pair<int, int>> unlocked;  // level n, value of "level1:" + n
    int day;
  };
  // The day is 1 plus the number of levels after the first whose value is 1. Level 5 alone gives
  // 2, levels 2 to 6 give 1 + 5 = 6, an entry for level 1 adds nothing, and a value of 2 does not
  // count as unlocked.
  const Case cases[] = {
      {{{5, 1}}, 2},
      {{{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}, 6},
      {{{1, 1}}, 1},
      {{{2, 2}}, 1},
  };
  for (const Case& c : cases) {
    open(keys::scenes::kStart);  // leave the garage first: it writes its view when it goes
    // The entries of the previous case would be counted too if the file stayed. Removing a file
    // that is not there is no error, so the first round needs no special care.
    std::filesystem::remove(dir / keys::save::kFile);
    for (auto [n, v] : c.unlocked) seed(keys::save::kLevelUnlockedPrefix + std::to_string(n), v);
    open(keys::scenes::kGarage);
    EXPECT_EQ(textOf(keys::objects::kDay), dayText(c.day));
    EXPECT_EQ(save().loadString(keys::save::kLevelNumber, ""), "Level1." + std::to_string(c.day));
    EXPECT_EQ(save().loadString(keys::save::kDayNumber, ""), std::to_string(c.day));
  }
  open(keys::scenes::kStart);
  // Levels 2 to 45 are 44 unlocked levels, and 44 + 1 gives the 45 expected below.
  for (int n = 2; n <= 45; ++n) seed(keys::save::kLevelUnlockedPrefix + std::to_string(n), 1);
  open(keys::scenes::kGarage);
  EXPECT_EQ(save().loadString(keys::save::kLevelNumber, ""), "Level1.45");
}

TEST_F(GarageTest, BuyingACarTakesExactlyItsPrice) {
  // The price comes from the offer table, so the test keeps working when prices change. One coin
  // less is the closest amount that must still be refused, and the exact price is the smallest
  // that must be accepted.
  const int price = game::carOffers().at(1).price;
  seed(keys::save::kMoneyAmount, price - 1);
  open(keys::scenes::kGarage);
  showCar(1);
  click(keys::buttons::kBuyCar);
  EXPECT_TRUE(active(keys::objects::kAdvertPopup));
  EXPECT_EQ(save().loadInt(car(1), 0), 0);
  EXPECT_EQ(save().loadInt(keys::save::kMoneyAmount, 0), price - 1);
  click(keys::buttons::kClosePopup);
  EXPECT_FALSE(active(keys::objects::kAdvertPopup));

  // The garage is already open, so the money goes into its own view; seed() would change only the
  // file underneath it.
  save().saveInt(keys::save::kMoneyAmount, price);
  frames(1);
  click(keys::buttons::kBuyCar);
  EXPECT_FALSE(active(keys::objects::kAdvertPopup));
  EXPECT_EQ(save().loadInt(car(1), 0), 1);
  // The default of -1 keeps a missing entry from passing for a balance of 0.
  EXPECT_EQ(save().loadInt(keys::save::kMoneyAmount, -1), 0);
  frames(1);
  EXPECT_EQ(textOf(keys::objects::kMoney), texts::kNoMoney);
  // Owned now: the carousel hides its buy button and makes it the car of the next run.
  EXPECT_FALSE(findObject(car(1))->findChild(keys::objects::kBuyGroup)->activeSelf());
  EXPECT_EQ(save().loadString(keys::save::kCarName, ""), car(1));
  EXPECT_EQ(save().loadInt(keys::save::kLastCar, -1), 1);
}

TEST_F(GarageTest, AnOwnedCarOnShowCannotBeBoughtAgain) {
  seed(keys::save::kMoneyAmount, 5000);
  open(keys::scenes::kGarage);
  openCars();
  // Called directly because the buy button of an owned car is hidden and click() would find
  // nothing to press. The 5000 rules out a lack of money as the cause of the refusal, and the
  // balance must come through untouched.
  shop()->buyCar(0);
  EXPECT_TRUE(active(keys::objects::kAdvertPopup));
  EXPECT_EQ(save().loadInt(keys::save::kMoneyAmount, 0), 5000);
}

TEST_F(GarageTest, TheCarouselOpensOnTheLastOwnedCar) {
  // The last car alone is not enough: without the ownership entry seeded next, the garage would
  // fall back to car 0.
  seed(keys::save::kLastCar, 2);
  seed(car(2), 1);
  open(keys::scenes::kGarage);
  EXPECT_EQ(shop()->carSelection.key(), car(2));
  EXPECT_EQ(cars().current(), 2);
  openCars();
  frames(1);
  EXPECT_EQ(save().loadString(keys::save::kCarName, ""), car(2));

  // Moving onto a car that is not owned keeps the run's car.
  click(keys::buttons::kCarLeft);
  frames(1);
  EXPECT_EQ(shop()->carSelection.key(), car(1));
  EXPECT_EQ(save().loadString(keys::save::kCarName, ""), car(2));
  EXPECT_EQ(save().loadInt(keys::save::kLastCar, -1), 2);
}

TEST_F(GarageTest, AnUpgradeGoesThroughItsThreeLevelsAndIsThenMaxedOut) {
  seed(keys::save::kMoneyAmount, 1000);
  open(keys::scenes::kGarage);
  openCars();
  click(keys::buttons::kOpenEngine);
  ASSERT_TRUE(active(keys::objects::kPurchasePanel));
  EXPECT_EQ(textOf(keys::objects::kPanelTitle), keys::items::kEngine);
  EXPECT_EQ(textOf(keys::objects::kPanelDescription), texts::descriptions::kEngine);
  // Each row is the state after one purchase: the price of the next level and the money left.
  // Starting from 1000, paying 150, 300 and 450 leaves 850, 550 and 100.
  const struct {
    std::string price;
    int money;
  } steps[] = {{"300$", 850}, {"450$", 550}, {texts::kMaxedOut, 100}};
  EXPECT_EQ(textOf(keys::objects::kPanelPrice), "150$");
  for (int level = 1; level <= 3; ++level) {
    click(keys::buttons::kBuyItem);
    frames(1);
    EXPECT_EQ(save().loadInt(item(0, keys::items::kEngine), 0), level);
    EXPECT_EQ(save().loadInt(keys::save::kMoneyAmount, 0), steps[level - 1].money);
    EXPECT_EQ(textOf(keys::objects::kPanelPrice), steps[level - 1].price);
    for (int seg = 0; seg < 3; ++seg) {
      // A segment is lit when its number is below the level: at level 2, segments 0 and 1 are lit
      // and 2 is dark. The panel and the garage draw separate bars for the same level, so both are
      // checked after each purchase.
      EXPECT_EQ(active(std::string(keys::objects::kPanelBar) + keys::objects::kBarLit + std::to_string(seg)), seg < level) << "panel bar at level " << level;
      EXPECT_EQ(active(std::string(keys::buttons::kOpenEngine) + keys::objects::kBarLit + std::to_string(seg)), seg < level) << "garage bar at level " << level;
    }
  }
  // Maxed out: the buy button is drawn inactive and a press on it does nothing, not even the
  // money pop-up (100 is below the last price shown).
  Button* buy = findAnyButton(keys::buttons::kBuyItem);
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(findActiveButton(keys::buttons::kBuyItem), nullptr);
  EXPECT_EQ(buy->currentTint(), buy->disabledTint);
  buy->click();
  frames(1);
  EXPECT_EQ(save().loadInt(item(0, keys::items::kEngine), 0), 3);
  EXPECT_EQ(save().loadInt(keys::save::kMoneyAmount, 0), 100);
  EXPECT_FALSE(active(keys::objects::kAdvertPopup));

  // Another item is not maxed: its panel's buy button takes presses again.
  click(keys::buttons::kClosePanel);
  click(keys::buttons::kOpenTank);
  EXPECT_EQ(textOf(keys::objects::kPanelPrice), "150$");
  // It is the same button object as before: the items share one panel, so the maxed-out state of
  // the engine has to be undone when another item opens.
  EXPECT_EQ(findActiveButton(keys::buttons::kBuyItem), buy);
}

TEST_F(GarageTest, UpgradesShowOnTheCarPicture) {
  seed(item(0, keys::items::kTurbo), 1);
  seed(item(0, keys::items::kWeapons), 2);
  open(keys::scenes::kGarage);
  GameObject* picture = findObject(car(0));
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->findChild("turbo")->activeSelf());
  EXPECT_FALSE(picture->findChild("sword")->activeSelf());
  // Of gun0 to gun3 just one picture is shown, the one whose number is the weapon level. With
  // level 2 seeded, gun2 must be on and the other three off, gun0 included.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(picture->findChild("gun" + std::to_string(i))->activeSelf(), i == 2) << i;
}

TEST_F(GarageTest, ACarThatIsNotOwnedOpensNoUpgradePanelAndSaysWhy) {
  open(keys::scenes::kGarage);
  showCar(1);
  click(keys::buttons::kOpenEngine);
  EXPECT_FALSE(active(keys::objects::kPurchasePanel));
  // The event list was cleared in SetUp, so comparing the whole list demands exactly one toast
  // with this text, not merely one among several.
  std::vector<std::string> toasts;
  for (const auto& e : report::events())
    if (e.value("type", "") == "toast") toasts.push_back(e.value("text", ""));
  EXPECT_EQ(toasts, std::vector<std::string>{texts::kBuyCarFirst});
}

// The car the garage opens on is the car of the next run, on whichever page it opens: it
// stands on the turntable, "carname" names it and its upgrades are the ones on sale.
TEST_F(GarageTest, TheGarageOpensOnTheCarThatDrivesNext) {
  // Car 0 needs no entry, as the garage grants it. The stored last car wins only if it exists and
  // is owned. In the third row car 2 is stored but only car 1 was bought, and the fallback is car
  // 0, not the other owned car.
  const struct {
    int lastCar;
    std::vector<int> owned;  // beside car 0
    int runCar;
  } cases[] = {
      {2, {2}, 2},
      {1, {1, 2}, 1},
      {2, {1}, 0},   // the stored car was never bought
      {7, {1}, 0},   // a car this build does not have
      {-1, {1}, 0},
  };
  for (const auto& c : cases) {
    open(keys::scenes::kStart);
    std::filesystem::remove(dir / keys::save::kFile);
    seed(keys::save::kLastCar, c.lastCar);
    for (int o : c.owned) seed(car(o), 1);
    open(keys::scenes::kGarage);
    const std::string what = "last car " + std::to_string(c.lastCar);
    EXPECT_TRUE(active(keys::objects::kLevelsPage)) << what;
    EXPECT_EQ(shop()->carSelection.index(), c.runCar) << what;
    EXPECT_EQ(save().loadString(keys::save::kCarName, ""), car(c.runCar)) << what;
    // A last car that cannot be used is also corrected in the save: a stored 7 reads 0 once the
    // garage is open.
    EXPECT_EQ(save().loadInt(keys::save::kLastCar, -1), c.runCar) << what;
    // The panel moves left by one page per car, so car 2 stands at minus two page widths. This
    // catches a carousel that has the right index but shows another picture.
    EXPECT_FLOAT_EQ(cars().panel->anchoredPosition.x, -cars().pageWidth * static_cast<float>(c.runCar)) << what;
  }
}

TEST_F(GarageTest, LeavingTheCarsPageOnACarNotOwnedBringsBackTheCarThatDrives) {
  seed(car(2), 1);
  seed(keys::save::kLastCar, 2);
  seed(keys::save::kMoneyAmount, 1000);
  open(keys::scenes::kGarage);
  showCar(1);
  EXPECT_EQ(shop()->carSelection.index(), 1);
  click(keys::buttons::kWeaponsTab);
  click(keys::buttons::kOpenGunMenu);
  frames(1);
  // Car 1 was only being looked at. The selection has to return to car 2 when the page is left,
  // since the upgrade shop sells for the selected car.
  EXPECT_EQ(shop()->carSelection.index(), 2);
  EXPECT_FLOAT_EQ(cars().panel->anchoredPosition.x, -cars().pageWidth * 2);
  click(keys::buttons::kUpgradeGun);
  ASSERT_TRUE(active(keys::objects::kPurchasePanel));
  click(keys::buttons::kBuyItem);
  // Checking both keys shows which car received the upgrade; a stale selection would have put it
  // on car 1, which is not owned.
  EXPECT_EQ(save().loadInt(item(2, keys::items::kWeapons), 0), 1);
  EXPECT_EQ(save().loadInt(item(1, keys::items::kWeapons), 0), 0);
  EXPECT_EQ(save().loadString(keys::save::kCarName, ""), car(2));
}

TEST_F(GarageTest, TheUpgradesOfTheStartingCarOpenBeforeTheCarsTabWasVisited) {
  // Nothing is seeded and openCars() is not called, so the selection has to be ready from the
  // opening of the garage. If only the cars page set it up, the upgrade panel would have no owned
  // car to open for.
  open(keys::scenes::kGarage);
  click(keys::buttons::kWeaponsTab);
  click(keys::buttons::kOpenGunMenu);
  frames(1);
  click(keys::buttons::kUpgradeGun);
  EXPECT_TRUE(active(keys::objects::kPurchasePanel));
  EXPECT_EQ(textOf(keys::objects::kPanelTitle), keys::items::kWeapons);
}

TEST_F(GarageTest, AnOwnedGunOnShowBecomesTheGunOfTheNextRun) {
  auto& prefs = PreferenceStore::instance();
  const std::string gun = std::string(keys::prefs::kWeaponPrefix) + "3";
  // Guns are kept in the preferences, not in the save. Gun 3 is owned and gun 2, the last one
  // shown, is not, so the garage opens on a gun that must not be chosen for the run. The values
  // are set before open() so that the garage finds them when it starts.
  prefs.setInt(gun, 1);
  prefs.setInt(keys::prefs::kLastWeapon, 2);
  open(keys::scenes::kGarage);
  Carousel& guns = *shop()->weaponCarousel;
  EXPECT_EQ(guns.current(), 2);
  click(keys::buttons::kWeaponsTab);
  click(keys::buttons::kOpenGunMenu);
  frames(1);
  // Showing gun 2 has chosen nothing; the preference is filled only after the arrow reaches gun 3.
  EXPECT_EQ(prefs.getString(keys::prefs::kWeapon, ""), "");
  click(keys::buttons::kWeaponRight);
  click(keys::buttons::kWeaponRight);  // already the last gun: it stays on show
  frames(1);
  EXPECT_EQ(guns.current(), 3);
  EXPECT_EQ(prefs.getString(keys::prefs::kWeapon, ""), gun);
  EXPECT_EQ(prefs.getInt(keys::prefs::kLastWeapon, -1), 3);
  EXPECT_FALSE(findObject(gun)->findChild(keys::objects::kBuyGroup)->activeSelf());
}

TEST_F(GarageTest, AShopMissingItsWiringNamesTheMissingReferencesAndStaysOff) {
  open(keys::scenes::kStart);
  std::vector<std::string> errors;
  // The listener holds a reference to the local errors vector, so it has to be taken off again
  // before the test returns. The text arrives as a view and is copied into a string to be kept.
  log::setListener([&](log::Level level, std::string_view text) {
    if (level == log::Level::Error) errors.emplace_back(text);
  });
  GameObject* obj = engine->scenes().activeScene()->createObject("upgradeshop");
  auto* items = obj->addComponent<UpgradeShop>();
  // Only the title is wired. The message must name the other references and leave this one out,
  // which shows that each is checked by itself and not reported from a fixed list.
  items->title = obj->addComponent<Text>();
  frames(2);
  log::setListener(nullptr);
  EXPECT_FALSE(items->enabled());
  // A single message has to carry all the missing names; one error per reference would fail here.
  ASSERT_EQ(errors.size(), 1u);
  for (const char* name : {"UpgradeShop", "garageController", "purchasePanel", "purchaseSource"})
    EXPECT_NE(errors[0].find(name), std::string::npos) << name << " in: " << errors[0];
  EXPECT_EQ(errors[0].find("title"), std::string::npos) << errors[0];
}

// The chosen tab stands out (bright art, larger, raised, its marker shown) and stays fully
// opaque: it must not look like a disabled button.
TEST_F(GarageTest, TabsShowOnePageAndMarkTheirButton) {
  open(keys::scenes::kGarage);
  auto* tabs = findObjectOfType<GarageTabs>();
  const char* names[] = {keys::buttons::kCarsTab, keys::buttons::kWeaponsTab, keys::buttons::kLevelsTab};
  const char* pages[] = {keys::objects::kCarsPage, keys::objects::kWeaponsPage, keys::objects::kLevelsPage};
  auto y = [](const char* name) { return findObject(name)->getComponent<RectTransform>()->anchoredPosition.y; };
  // Measured while the Levels tab is chosen, so the Cars tab is at rest. Taken after a press on
  // Cars, it would already include the rise and shift the expected heights.
  const float restY = y(keys::buttons::kCarsTab);
  // The garage opens on Levels; then the tabs are pressed one after another.
  const int sequence[] = {2, 1, 0, 2};
  for (size_t step = 0; step < std::size(sequence); ++step) {
    const int chosen = sequence[step];
    if (step > 0) click(names[chosen]);
    for (int i = 0; i < 3; ++i) {
      GameObject* tab = findObject(names[i]);
      bool on = i == chosen;
      EXPECT_EQ(active(pages[i]), on) << names[chosen] << " chosen, page " << pages[i];
      EXPECT_FLOAT_EQ(tab->transform().localScale().x, on ? tabs->selectedScale : 1.0f) << names[i];
      EXPECT_FLOAT_EQ(y(names[i]), restY + (on ? tabs->selectedRise : 0.0f)) << names[i];
      EXPECT_EQ(tab->getComponent<Image>()->sprite, on ? tabs->selectedTabArt : tabs->tabArt) << names[i];
      EXPECT_EQ(tab->findChild("marker")->activeSelf(), on) << names[i];
      EXPECT_EQ(tab->getComponent<CanvasGroup>(), nullptr) << "nothing fades a tab: " << names[i];
      EXPECT_TRUE(findActiveButton(names[i])) << names[i];
    }
  }
  // If both sprites were the same, the art check in the loop would pass without telling a chosen
  // tab from the others.
  EXPECT_NE(tabs->selectedTabArt, tabs->tabArt);
}

}  // namespace
}  // namespace dv::test
