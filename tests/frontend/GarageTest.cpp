// The garage: first visit, the day, car purchases, the car carousel and the upgrade shop.
#include "FrontendFixture.h"
#include "frontend/CarCarousel.h"
#include "frontend/GarageTabs.h"
#include "platform/ui/CanvasGroup.h"
#include "scenes/GarageScene.h"

namespace dv::test {
namespace {

class GarageTest : public FrontendTest {
 protected:
  SaveFile& save() { return *shop()->saveFile; }
  void openCars() {
    click("Cars");
    frames(1);
  }
  void showCar(int index) {
    openCars();
    auto* carousel = findObjectOfType<CarCarousel>();
    while (carousel->currentCar < index) carousel->lerpRight();
    frames(2);
  }
};

TEST_F(GarageTest, FreshInstallOwnsTheFirstCarAndPlaysLevelOne) {
  open("shopscene");
  EXPECT_EQ(save().loadInt("car0", 0), 1);
  EXPECT_EQ(save().loadString("carname", ""), "car0");
  EXPECT_EQ(save().loadString("levelnumber", ""), "Level1.1");
  EXPECT_EQ(save().loadString("daynumber", ""), "1");
  EXPECT_EQ(textOf("money"), "0$");
  EXPECT_EQ(textOf("day"), "Day 1");
  for (const char* bar : {"openengineon0", "openweaponson0", "opensowardon0"}) EXPECT_FALSE(active(bar)) << bar;

  // Leaving writes the view to disk for the next scene.
  engine->scenes().loadSceneNow("Map");
  EXPECT_EQ(SaveFile(".dted.sf").loadInt("car0", 0), 1);
}

TEST_F(GarageTest, TheDayCountsUnlockedLevelsNotTheHighestOne) {
  struct Case {
    std::vector<std::pair<int, int>> keys;  // level n, value of "level1:" + n
    int day;
  };
  const Case cases[] = {
      {{{5, 1}}, 2},
      {{{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}, 6},
      {{{1, 1}}, 1},
      {{{2, 2}}, 1},
  };
  for (const Case& c : cases) {
    open("start");  // leave the garage first: it writes its view when it goes
    std::filesystem::remove(dir / ".dted.sf");
    for (auto [n, v] : c.keys) seed("level1:" + std::to_string(n), v);
    open("shopscene");
    EXPECT_EQ(textOf("day"), "Day " + std::to_string(c.day));
    EXPECT_EQ(save().loadString("levelnumber", ""), "Level1." + std::to_string(c.day));
    EXPECT_EQ(save().loadString("daynumber", ""), std::to_string(c.day));
  }
  open("start");
  for (int n = 2; n <= 45; ++n) seed("level1:" + std::to_string(n), 1);
  open("shopscene");
  EXPECT_EQ(save().loadString("levelnumber", ""), "Level1.45");
}

TEST_F(GarageTest, BuyingACarTakesExactlyItsPrice) {
  const int price = game::carOffers().at(1).price;
  seed("MoneyAmount", price - 1);
  open("shopscene");
  showCar(1);
  click("buyCar");
  EXPECT_TRUE(active("popupad"));
  EXPECT_EQ(save().loadInt("car1", 0), 0);
  EXPECT_EQ(save().loadInt("MoneyAmount", 0), price - 1);
  click("close");
  EXPECT_FALSE(active("popupad"));

  save().saveInt("MoneyAmount", price);
  frames(1);
  click("buyCar");
  EXPECT_FALSE(active("popupad"));
  EXPECT_EQ(save().loadInt("car1", 0), 1);
  EXPECT_EQ(save().loadInt("MoneyAmount", -1), 0);
  frames(1);
  EXPECT_EQ(textOf("money"), "0$");
  // Owned now: the carousel hides its buy button and makes it the car of the next run.
  EXPECT_FALSE(findObject("car1")->findChild("Button")->activeSelf());
  EXPECT_EQ(save().loadString("carname", ""), "car1");
  EXPECT_EQ(save().loadInt("lastcar", -1), 1);
}

TEST_F(GarageTest, AnOwnedCarOnShowCannotBeBoughtAgain) {
  seed("MoneyAmount", 5000);
  open("shopscene");
  openCars();
  shop()->buyCar(0);
  EXPECT_TRUE(active("popupad"));
  EXPECT_EQ(save().loadInt("MoneyAmount", 0), 5000);
}

TEST_F(GarageTest, TheCarouselOpensOnTheLastOwnedCar) {
  seed("lastcar", 2);
  seed("car2", 1);
  open("shopscene");
  EXPECT_EQ(GarageController::carName, "car2");
  EXPECT_EQ(findObjectOfType<CarCarousel>()->currentCar, 2);
  openCars();
  frames(1);
  EXPECT_EQ(save().loadString("carname", ""), "car2");
  EXPECT_EQ(UpgradeShop::shownCarKey, "car2");

  // Moving onto a car that is not owned keeps the run's car.
  findObjectOfType<CarCarousel>()->lerpLeft();
  frames(1);
  EXPECT_EQ(GarageController::carName, "car1");
  EXPECT_EQ(save().loadString("carname", ""), "car2");
  EXPECT_EQ(save().loadInt("lastcar", -1), 2);
}

TEST_F(GarageTest, AnUpgradeGoesThroughItsThreeLevelsAndIsThenMaxedOut) {
  seed("MoneyAmount", 1000);
  open("shopscene");
  openCars();
  click("openengine");
  ASSERT_TRUE(active("purchasepanel"));
  EXPECT_EQ(textOf("title"), "Engine");
  EXPECT_EQ(textOf("discribtion"), "Increases Engine Performance");
  const struct {
    std::string price;
    int money;
  } steps[] = {{"300$", 850}, {"450$", 550}, {"Maxed Out", 100}};
  EXPECT_EQ(textOf("price"), "150$");
  for (int level = 1; level <= 3; ++level) {
    click("buyitem");
    frames(1);
    EXPECT_EQ(save().loadInt("car0/Engine", 0), level);
    EXPECT_EQ(save().loadInt("MoneyAmount", 0), steps[level - 1].money);
    EXPECT_EQ(textOf("price"), steps[level - 1].price);
    for (int seg = 0; seg < 3; ++seg) {
      EXPECT_EQ(active("levelon" + std::to_string(seg)), seg < level) << "panel bar at level " << level;
      EXPECT_EQ(active("openengineon" + std::to_string(seg)), seg < level) << "garage bar at level " << level;
    }
  }
  click("buyitem");
  frames(1);
  EXPECT_EQ(save().loadInt("car0/Engine", 0), 3);
  EXPECT_EQ(save().loadInt("MoneyAmount", 0), 100);
  // 100 is below the last price shown (450): the money pop-up opens.
  EXPECT_TRUE(active("popupad"));
}

TEST_F(GarageTest, UpgradesShowOnTheCarPicture) {
  seed("car0/Turbo", 1);
  seed("car0/Weapons", 2);
  open("shopscene");
  GameObject* car = findObject("car0");
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(car->findChild("turbo")->activeSelf());
  EXPECT_FALSE(car->findChild("sword")->activeSelf());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(car->findChild("gun" + std::to_string(i))->activeSelf(), i == 2) << i;
}

TEST_F(GarageTest, ACarThatIsNotOwnedOpensNoUpgradePanel) {
  open("shopscene");
  showCar(1);
  click("openengine");
  EXPECT_FALSE(active("purchasepanel"));
}

TEST_F(GarageTest, TheUpgradesOfTheStartingCarOpenBeforeTheCarsTabWasVisited) {
  open("shopscene");
  click("Weapons");
  click("openmenu");
  frames(1);
  click("upgradegun");
  EXPECT_TRUE(active("purchasepanel"));
  EXPECT_EQ(textOf("title"), "Weapons");
}

TEST_F(GarageTest, TabsShowOnePageAndMarkTheirButton) {
  open("shopscene");
  auto scale = [](const char* name) { return findObject(name)->transform().localScale().x; };
  EXPECT_FLOAT_EQ(scale("Levels"), 1.2f);
  click("Weapons");
  EXPECT_TRUE(active("weaponspanel"));
  EXPECT_FALSE(active("levelspanel"));
  EXPECT_FALSE(active("carspanel"));
  EXPECT_FLOAT_EQ(scale("Weapons"), 1.2f);
  EXPECT_FLOAT_EQ(scale("Levels"), 1.0f);
  auto* tabs = findObjectOfType<GarageTabs>();
  EXPECT_FLOAT_EQ(tabs->weaponsGroup->alpha, 0.3f);
  EXPECT_FLOAT_EQ(tabs->levelsGroup->alpha, 1.0f);
}

}  // namespace
}  // namespace dv::test
