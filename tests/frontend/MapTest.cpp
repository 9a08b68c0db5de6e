// The map: the level count, the path, the pages the day has reached and a tapped level.
#include "FrontendFixture.h"
#include "frontend/LevelSelect.h"
#include "frontend/LevelCarousel.h"
#include "frontend/MapController.h"
#include "frontend/MapCarousel.h"
#include "frontend/WeaponCarousel.h"

namespace dv::test {
namespace {

class MapTest : public FrontendTest {
 protected:
  void unlockUpTo(int day) {
    for (int n = 2; n <= day; ++n) seed("level1:" + std::to_string(n), 1);
  }
  MapController* map() { return findObjectOfType<MapController>(); }
  int dashesShown() {
    int shown = 0;
    for (GameObject* d : map()->dash) shown += d->activeSelf() ? 1 : 0;
    return shown;
  }
};

TEST_F(MapTest, TheDayPicksThePageAndTheLocks) {
  struct Case {
    int day;
    bool locked[3];
    int page;
  };
  const Case cases[] = {{1, {false, true, true}, 0},
                        {14, {false, true, true}, 0},
                        {15, {false, false, true}, 1},
                        {30, {false, false, false}, 2}};
  for (const Case& c : cases) {
    open("start");
    std::filesystem::remove(dir / ".dted.sf");
    unlockUpTo(c.day);
    open("Map");
    for (int p = 0; p < 3; ++p) EXPECT_EQ(map()->pageLocks[p]->activeSelf(), c.locked[p]) << "day " << c.day << " page " << p;
    EXPECT_EQ(findObjectOfType<MapCarousel>()->currentMap, c.page) << "day " << c.day;
    EXPECT_EQ(textOf("day"), "Day " + std::to_string(c.day));
    EXPECT_EQ(findObjectOfType<LevelSelect>()->saveFile->loadString("levelnumber", ""),
              "Level1." + std::to_string(c.day));
    // The path reaches the day's marker: four dashes per finished level.
    EXPECT_EQ(dashesShown(), (c.day - 1) * map()->dashCount) << "day " << c.day;
  }
}

TEST_F(MapTest, UnlockNeverShowsMoreDashesThanThereAre) {
  open("Map");
  map()->unlock(1000);
  EXPECT_EQ(dashesShown(), static_cast<int>(map()->dash.size()));
  map()->unlock(0);
  EXPECT_EQ(dashesShown(), 0);
}

TEST_F(MapTest, TheStripSlidesToThePageOnShow) {
  unlockUpTo(15);
  open("Map");
  frames(60);
  EXPECT_NEAR(findObjectOfType<MapCarousel>()->panel->anchoredPosition.x, -1920, 1);
  click("lerpleft");
  frames(60);
  EXPECT_NEAR(findObjectOfType<MapCarousel>()->panel->anchoredPosition.x, 0, 1);
}

TEST_F(MapTest, ATappedLevelLeadsToTheGarageWhichPlaysTheDaysLevel) {
  unlockUpTo(3);
  open("Map");
  click("Selectlevel:1.7");
  EXPECT_EQ(findObjectOfType<LevelSelect>()->saveFile->loadString("levelnumber", ""), "Level1.7");
  ASSERT_TRUE(waitFor("shopscene", 3));
  EXPECT_EQ(shop()->saveFile->loadString("levelnumber", ""), "Level1.3");
}

// The arrow tables of the map's level cards and the garage's gun strip.
TEST_F(MapTest, StripArrowsFollowTheirStepTables) {
  open("Map");
  auto* cards = findObjectOfType<LevelCarousel>();
  cards->levels.resize(12);
  cards->currentLevelIndex = 11;
  cards->lerp(1);
  EXPECT_EQ(cards->currentLevelIndex, 12);
  cards->lerp(-1);
  EXPECT_EQ(cards->currentLevelIndex, 7);
  cards->levels.resize(8);
  cards->currentLevelIndex = 8;
  cards->lerp(1);
  cards->lerp(-1);
  EXPECT_EQ(cards->currentLevelIndex, 8);

  WeaponCarousel guns;
  guns.weapons.resize(3);
  const struct {
    int from, step, to;
  } steps[] = {{2, 1, 3}, {3, 1, 3}, {3, -1, 0}, {0, -1, -1}, {-1, -1, -1}, {-1, 1, 1}};
  for (auto s : steps) {
    guns.currentWeapon = s.from;
    guns.lerp(s.step);
    EXPECT_EQ(guns.currentWeapon, s.to) << s.from << " by " << s.step;
  }
  guns.weapons.resize(1);
  guns.currentWeapon = 0;
  guns.lerp(1);
  guns.lerp(1);
  guns.lerp(-1);
  EXPECT_EQ(guns.currentWeapon, 1);
}

TEST_F(MapTest, LevelCardsRememberTheirPlace) {
  PreferenceStore::instance().setInt("lastlevel", 4);
  open("Map");
  EXPECT_EQ(findObjectOfType<LevelCarousel>()->currentLevelIndex, 4);
  click("cardright");
  frames(1);
  EXPECT_EQ(PreferenceStore::instance().getInt("lastlevel", 0), 5);
  EXPECT_EQ(PreferenceStore::instance().getString("levelnumber", ""), "Level1.6");
}

}  // namespace
}  // namespace dv::test
