// The garage: first visit, the day, car purchases, the car carousel and the upgrade shop.
#include "FrontendFixture.h"
#include "frontend/Carousel.h"
#include "frontend/GarageTabs.h"
#include "frontend/UpgradeShop.h"
#include "platform/ui/CanvasGroup.h"
#include "scenes/GarageScene.h"

namespace dv::test {
namespace {

std::string car(int index) { return CarSelection::keyOf(index); }
std::string item(int car, const char* item) { return CarSelection::keyOf(car) + keys::items::separator + item; }

class GarageTest : public FrontendTest {
 protected:
  SaveFile& save() { return *shop()->saveFile; }
  void openCars() {
    click(keys::buttons::carsTab);
    frames(1);
  }
  Carousel& cars() { return *shop()->carCarousel; }
  void showCar(int index) {
    openCars();
    cars().select(index);
    frames(2);
  }
};

TEST_F(GarageTest, FreshInstallOwnsTheFirstCarAndPlaysLevelOne) {
  open(keys::scenes::garage);
  EXPECT_EQ(save().loadInt(car(0), 0), 1);
  EXPECT_EQ(save().loadString(keys::save::carName, ""), car(0));
  EXPECT_EQ(save().loadString(keys::save::levelNumber, ""), "Level1.1");
  EXPECT_EQ(save().loadString(keys::save::dayNumber, ""), "1");
  EXPECT_EQ(textOf(keys::objects::money), texts::noMoney);
  EXPECT_EQ(textOf(keys::objects::day), texts::firstDay);
  for (const char* button : {keys::buttons::openEngine, keys::buttons::openWeapons, keys::buttons::openSword})
    EXPECT_FALSE(active(std::string(button) + keys::objects::barLit + "0")) << button;

  // Leaving writes the view to disk for the next scene.
  engine->scenes().loadSceneNow(keys::scenes::map);
  EXPECT_EQ(SaveFile(keys::save::file).loadInt(car(0), 0), 1);
}

TEST_F(GarageTest, TheDayCountsUnlockedLevelsNotTheHighestOne) {
  struct Case {
    std::vector<std::pair<int, int>> unlocked;  // level n, value of "level1:" + n
    int day;
  };
  const Case cases[] = {
      {{{5, 1}}, 2},
      {{{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}, 6},
      {{{1, 1}}, 1},
      {{{2, 2}}, 1},
  };
  for (const Case& c : cases) {
    open(keys::scenes::start);  // leave the garage first: it writes its view when it goes
    std::filesystem::remove(dir / keys::save::file);
    for (auto [n, v] : c.unlocked) seed(keys::save::levelUnlockedPrefix + std::to_string(n), v);
    open(keys::scenes::garage);
    EXPECT_EQ(textOf(keys::objects::day), dayText(c.day));
    EXPECT_EQ(save().loadString(keys::save::levelNumber, ""), "Level1." + std::to_string(c.day));
    EXPECT_EQ(save().loadString(keys::save::dayNumber, ""), std::to_string(c.day));
  }
  open(keys::scenes::start);
  for (int n = 2; n <= 45; ++n) seed(keys::save::levelUnlockedPrefix + std::to_string(n), 1);
  open(keys::scenes::garage);
  EXPECT_EQ(save().loadString(keys::save::levelNumber, ""), "Level1.45");
}

TEST_F(GarageTest, BuyingACarTakesExactlyItsPrice) {
  const int price = game::carOffers().at(1).price;
  seed(keys::save::moneyAmount, price - 1);
  open(keys::scenes::garage);
  showCar(1);
  click(keys::buttons::buyCar);
  EXPECT_TRUE(active(keys::objects::advertPopup));
  EXPECT_EQ(save().loadInt(car(1), 0), 0);
  EXPECT_EQ(save().loadInt(keys::save::moneyAmount, 0), price - 1);
  click(keys::buttons::closePopup);
  EXPECT_FALSE(active(keys::objects::advertPopup));

  save().saveInt(keys::save::moneyAmount, price);
  frames(1);
  click(keys::buttons::buyCar);
  EXPECT_FALSE(active(keys::objects::advertPopup));
  EXPECT_EQ(save().loadInt(car(1), 0), 1);
  EXPECT_EQ(save().loadInt(keys::save::moneyAmount, -1), 0);
  frames(1);
  EXPECT_EQ(textOf(keys::objects::money), texts::noMoney);
  // Owned now: the carousel hides its buy button and makes it the car of the next run.
  EXPECT_FALSE(findObject(car(1))->findChild(keys::objects::buyGroup)->activeSelf());
  EXPECT_EQ(save().loadString(keys::save::carName, ""), car(1));
  EXPECT_EQ(save().loadInt(keys::save::lastCar, -1), 1);
}

TEST_F(GarageTest, AnOwnedCarOnShowCannotBeBoughtAgain) {
  seed(keys::save::moneyAmount, 5000);
  open(keys::scenes::garage);
  openCars();
  shop()->buyCar(0);
  EXPECT_TRUE(active(keys::objects::advertPopup));
  EXPECT_EQ(save().loadInt(keys::save::moneyAmount, 0), 5000);
}

TEST_F(GarageTest, TheCarouselOpensOnTheLastOwnedCar) {
  seed(keys::save::lastCar, 2);
  seed(car(2), 1);
  open(keys::scenes::garage);
  EXPECT_EQ(shop()->carSelection.key(), car(2));
  EXPECT_EQ(cars().current(), 2);
  openCars();
  frames(1);
  EXPECT_EQ(save().loadString(keys::save::carName, ""), car(2));

  // Moving onto a car that is not owned keeps the run's car.
  click(keys::buttons::carLeft);
  frames(1);
  EXPECT_EQ(shop()->carSelection.key(), car(1));
  EXPECT_EQ(save().loadString(keys::save::carName, ""), car(2));
  EXPECT_EQ(save().loadInt(keys::save::lastCar, -1), 2);
}

TEST_F(GarageTest, AnUpgradeGoesThroughItsThreeLevelsAndIsThenMaxedOut) {
  seed(keys::save::moneyAmount, 1000);
  open(keys::scenes::garage);
  openCars();
  click(keys::buttons::openEngine);
  ASSERT_TRUE(active(keys::objects::purchasePanel));
  EXPECT_EQ(textOf(keys::objects::panelTitle), keys::items::engine);
  EXPECT_EQ(textOf(keys::objects::panelDescription), texts::descriptions::engine);
  const struct {
    std::string price;
    int money;
  } steps[] = {{"300$", 850}, {"450$", 550}, {texts::maxedOut, 100}};
  EXPECT_EQ(textOf(keys::objects::panelPrice), "150$");
  for (int level = 1; level <= 3; ++level) {
    click(keys::buttons::buyItem);
    frames(1);
    EXPECT_EQ(save().loadInt(item(0, keys::items::engine), 0), level);
    EXPECT_EQ(save().loadInt(keys::save::moneyAmount, 0), steps[level - 1].money);
    EXPECT_EQ(textOf(keys::objects::panelPrice), steps[level - 1].price);
    for (int seg = 0; seg < 3; ++seg) {
      EXPECT_EQ(active(std::string(keys::objects::panelBar) + keys::objects::barLit + std::to_string(seg)), seg < level) << "panel bar at level " << level;
      EXPECT_EQ(active(std::string(keys::buttons::openEngine) + keys::objects::barLit + std::to_string(seg)), seg < level) << "garage bar at level " << level;
    }
  }
  click(keys::buttons::buyItem);
  frames(1);
  EXPECT_EQ(save().loadInt(item(0, keys::items::engine), 0), 3);
  EXPECT_EQ(save().loadInt(keys::save::moneyAmount, 0), 100);
  // 100 is below the last price shown (450): the money pop-up opens.
  EXPECT_TRUE(active(keys::objects::advertPopup));
}

TEST_F(GarageTest, UpgradesShowOnTheCarPicture) {
  seed(item(0, keys::items::turbo), 1);
  seed(item(0, keys::items::weapons), 2);
  open(keys::scenes::garage);
  GameObject* picture = findObject(car(0));
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->findChild("turbo")->activeSelf());
  EXPECT_FALSE(picture->findChild("sword")->activeSelf());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(picture->findChild("gun" + std::to_string(i))->activeSelf(), i == 2) << i;
}

TEST_F(GarageTest, ACarThatIsNotOwnedOpensNoUpgradePanel) {
  open(keys::scenes::garage);
  showCar(1);
  click(keys::buttons::openEngine);
  EXPECT_FALSE(active(keys::objects::purchasePanel));
}

TEST_F(GarageTest, TheUpgradesOfTheStartingCarOpenBeforeTheCarsTabWasVisited) {
  open(keys::scenes::garage);
  click(keys::buttons::weaponsTab);
  click(keys::buttons::openGunMenu);
  frames(1);
  click(keys::buttons::upgradeGun);
  EXPECT_TRUE(active(keys::objects::purchasePanel));
  EXPECT_EQ(textOf(keys::objects::panelTitle), keys::items::weapons);
}

TEST_F(GarageTest, AnOwnedGunOnShowBecomesTheGunOfTheNextRun) {
  auto& prefs = PreferenceStore::instance();
  const std::string gun = std::string(keys::prefs::weaponPrefix) + "3";
  prefs.setInt(gun, 1);
  prefs.setInt(keys::prefs::lastWeapon, 2);
  open(keys::scenes::garage);
  Carousel& guns = *shop()->weaponCarousel;
  EXPECT_EQ(guns.current(), 2);
  click(keys::buttons::weaponsTab);
  click(keys::buttons::openGunMenu);
  frames(1);
  EXPECT_EQ(prefs.getString(keys::prefs::weapon, ""), "");
  click(keys::buttons::weaponRight);
  click(keys::buttons::weaponRight);  // already the last gun: it stays on show
  frames(1);
  EXPECT_EQ(guns.current(), 3);
  EXPECT_EQ(prefs.getString(keys::prefs::weapon, ""), gun);
  EXPECT_EQ(prefs.getInt(keys::prefs::lastWeapon, -1), 3);
  EXPECT_FALSE(findObject(gun)->findChild(keys::objects::buyGroup)->activeSelf());
}

TEST_F(GarageTest, AShopMissingItsWiringNamesTheMissingReferencesAndStaysOff) {
  open(keys::scenes::start);
  std::vector<std::string> errors;
  log::setListener([&](log::Level level, std::string_view text) {
    if (level == log::Level::Error) errors.emplace_back(text);
  });
  GameObject* obj = engine->scenes().activeScene()->createObject("upgradeshop");
  auto* items = obj->addComponent<UpgradeShop>();
  items->title = obj->addComponent<Text>();
  frames(2);
  log::setListener(nullptr);
  EXPECT_FALSE(items->enabled());
  ASSERT_EQ(errors.size(), 1u);
  for (const char* name : {"UpgradeShop", "garageController", "purchasePanel", "purchaseSource"})
    EXPECT_NE(errors[0].find(name), std::string::npos) << name << " in: " << errors[0];
  EXPECT_EQ(errors[0].find("title"), std::string::npos) << errors[0];
}

TEST_F(GarageTest, TabsShowOnePageAndMarkTheirButton) {
  open(keys::scenes::garage);
  auto scale = [](const char* name) { return findObject(name)->transform().localScale().x; };
  EXPECT_FLOAT_EQ(scale(keys::buttons::levelsTab), 1.2f);
  click(keys::buttons::weaponsTab);
  EXPECT_TRUE(active(keys::objects::weaponsPage));
  EXPECT_FALSE(active(keys::objects::levelsPage));
  EXPECT_FALSE(active(keys::objects::carsPage));
  EXPECT_FLOAT_EQ(scale(keys::buttons::weaponsTab), 1.2f);
  EXPECT_FLOAT_EQ(scale(keys::buttons::levelsTab), 1.0f);
  auto* tabs = findObjectOfType<GarageTabs>();
  EXPECT_FLOAT_EQ(tabs->weaponsGroup->alpha, 0.3f);
  EXPECT_FLOAT_EQ(tabs->levelsGroup->alpha, 1.0f);
}

}  // namespace
}  // namespace dv::test
