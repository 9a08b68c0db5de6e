// The map: the level count, the path, the pages the day has reached and a tapped level.
#include "FrontendFixture.h"
#include "frontend/Carousel.h"
#include "frontend/LevelSelect.h"
#include "frontend/MapController.h"

namespace dv::test {
namespace {

class MapTest : public FrontendTest {
 protected:
  void unlockUpTo(int day) {
    for (int n = 2; n <= day; ++n) seed(keys::save::levelUnlockedPrefix + std::to_string(n), 1);
  }
  MapController* map() { return findObjectOfType<MapController>(); }
  Carousel& pages() { return *map()->mapCarousel; }
  Carousel& cards() { return *findObjectOfType<LevelSelect>()->levelCards; }
  int dashesShown() {
    int shown = 0;
    for (GameObject* d : map()->dashes) shown += d->activeSelf() ? 1 : 0;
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
    open(keys::scenes::start);
    std::filesystem::remove(dir / keys::save::file);
    unlockUpTo(c.day);
    open(keys::scenes::map);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(map()->pageLocks[p]->activeSelf(), c.locked[p]) << "day " << c.day << " page " << p;
    EXPECT_EQ(pages().current(), c.page) << "day " << c.day;
    EXPECT_EQ(textOf(keys::objects::day), dayText(c.day));
    EXPECT_EQ(findObjectOfType<LevelSelect>()->saveFile->loadString(keys::save::levelNumber, ""),
              "Level1." + std::to_string(c.day));
    // The path reaches the day's marker: four dashes per finished level.
    EXPECT_EQ(dashesShown(), (c.day - 1) * map()->dashCount) << "day " << c.day;
  }
}

TEST_F(MapTest, UnlockNeverShowsMoreDashesThanThereAre) {
  open(keys::scenes::map);
  map()->unlock(1000);
  EXPECT_EQ(dashesShown(), static_cast<int>(map()->dashes.size()));
  map()->unlock(0);
  EXPECT_EQ(dashesShown(), 0);
}

TEST_F(MapTest, TheStripSlidesToThePageOnShow) {
  unlockUpTo(15);
  open(keys::scenes::map);
  frames(60);
  EXPECT_NEAR(pages().panel->anchoredPosition.x, -1920, 1);
  click(keys::buttons::pageLeft);
  frames(60);
  EXPECT_NEAR(pages().panel->anchoredPosition.x, 0, 1);
}

TEST_F(MapTest, ATappedLevelLeadsToTheGarageWhichPlaysTheDaysLevel) {
  unlockUpTo(3);
  open(keys::scenes::map);
  click(std::string(keys::buttons::selectLevelPrefix) + "1.7");
  EXPECT_EQ(findObjectOfType<LevelSelect>()->saveFile->loadString(keys::save::levelNumber, ""), "Level1.7");
  ASSERT_TRUE(waitFor(keys::scenes::garage, 3));
  EXPECT_EQ(shop()->saveFile->loadString(keys::save::levelNumber, ""), "Level1.3");
}

// Every strip keeps the entry on show inside it: an arrow at an end and a position from
// outside the strip stop at the nearest end.
TEST(CarouselBounds, AnIndexOutsideTheStripIsClampedToItsEnds) {
  Carousel strip;
  strip.entries.resize(3);
  const struct {
    int from, step, to;
  } steps[] = {{0, 1, 1}, {1, 1, 2}, {2, 1, 2}, {2, -1, 1}, {0, -1, 0}, {7, 0, 2}, {-4, 0, 0}};
  for (auto s : steps) {
    strip.select(s.from);
    strip.step(s.step);
    EXPECT_EQ(strip.current(), s.to) << s.from << " by " << s.step;
  }
  Carousel empty;
  empty.select(5);
  empty.step(1);
  EXPECT_EQ(empty.current(), 0);
}

TEST_F(MapTest, AStoredCardBeyondTheLastOpensOnTheLastCard) {
  PreferenceStore::instance().setInt(keys::prefs::lastLevel, 99);
  open(keys::scenes::map);
  EXPECT_EQ(cards().current(), cards().count() - 1);
  click(keys::buttons::cardRight);
  frames(1);
  EXPECT_EQ(PreferenceStore::instance().getInt(keys::prefs::lastLevel, 0), cards().count() - 1);
  EXPECT_EQ(PreferenceStore::instance().getString(keys::prefs::levelNumber, ""), "Level1.45");
}

TEST_F(MapTest, LevelCardsRememberTheirPlace) {
  PreferenceStore::instance().setInt(keys::prefs::lastLevel, 4);
  open(keys::scenes::map);
  EXPECT_EQ(cards().current(), 4);
  click(keys::buttons::cardRight);
  frames(1);
  EXPECT_EQ(PreferenceStore::instance().getInt(keys::prefs::lastLevel, 0), 5);
  EXPECT_EQ(PreferenceStore::instance().getString(keys::prefs::levelNumber, ""), "Level1.6");
}

}  // namespace
}  // namespace dv::test
