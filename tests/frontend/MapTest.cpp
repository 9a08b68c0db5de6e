// The map: the level count, the path, the pages the day has reached and a tapped level.
#include "FrontendFixture.h"
#include "frontend/Carousel.h"
#include "frontend/LevelSelect.h"
#include "frontend/LevelSummary.h"
#include "world/Levels.h"
#include "frontend/MapController.h"
#include "scenes/MapScene.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace dv::test {
namespace {

class MapTest : public FrontendTest {
 protected:
  void unlockUpTo(int day) {
    for (int n = 2; n <= day; ++n) seed(keys::save::kLevelUnlockedPrefix + std::to_string(n), 1);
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
    open(keys::scenes::kStart);
    std::filesystem::remove(dir / keys::save::kFile);
    unlockUpTo(c.day);
    open(keys::scenes::kMap);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(map()->pageLocks[p]->activeSelf(), c.locked[p]) << "day " << c.day << " page " << p;
    EXPECT_EQ(pages().current(), c.page) << "day " << c.day;
    EXPECT_EQ(textOf(keys::objects::kDay), dayText(c.day));
    EXPECT_EQ(findObjectOfType<LevelSelect>()->saveFile->loadString(keys::save::kLevelNumber, ""),
              "Level1." + std::to_string(c.day));
    // The path reaches the day's marker: four dashes per finished level.
    EXPECT_EQ(dashesShown(), (c.day - 1) * map()->dashCount) << "day " << c.day;
  }
}

TEST_F(MapTest, UnlockNeverShowsMoreDashesThanThereAre) {
  open(keys::scenes::kMap);
  map()->unlock(1000);
  EXPECT_EQ(dashesShown(), static_cast<int>(map()->dashes.size()));
  map()->unlock(0);
  EXPECT_EQ(dashesShown(), 0);
}

TEST_F(MapTest, TheStripSlidesToThePageOnShow) {
  unlockUpTo(15);
  open(keys::scenes::kMap);
  frames(60);
  EXPECT_NEAR(pages().panel->anchoredPosition.x, -1920, 1);
  click(keys::buttons::kPageLeft);
  frames(60);
  EXPECT_NEAR(pages().panel->anchoredPosition.x, 0, 1);
}

// A marker of an unlocked level turns the cards to it and the play button starts it; a
// locked marker or card only says it is locked.
TEST_F(MapTest, AMarkerPicksAnUnlockedLevelAndRefusesALockedOne) {
  engine->scenes().registerScene("Level1.2", [](SceneBuild&) {});  // an empty stand-in for the level
  unlockUpTo(4);
  open(keys::scenes::kMap);
  auto lockedEvents = [] {
    std::vector<std::string> levels;
    for (const auto& e : report::events())
      if (e.value("type", "") == keys::events::kLevelLocked) levels.push_back(e.value(keys::events::kLevel, ""));
    return levels;
  };
  auto marker = [](int level) { return std::string(keys::buttons::kSelectLevelPrefix) + "1." + std::to_string(level); };
  EXPECT_EQ(cards().current(), 3);

  click(marker(2));
  frames(1);
  EXPECT_EQ(cards().current(), 1);
  EXPECT_EQ(engine->scenes().activeSceneName(), keys::scenes::kMap);

  click(marker(9));
  frames(1);
  EXPECT_EQ(cards().current(), 1) << "a locked marker keeps the card";
  EXPECT_EQ(lockedEvents(), std::vector<std::string>{"Level1.9"});
  bool toast = false;
  for (const auto& e : report::events()) toast |= e.value("text", "") == levelHeading(9) + texts::kLockedSuffix;
  EXPECT_TRUE(toast);

  // Browsing the cards onto a locked level: the play button refuses it too.
  cards().select(5);
  click(keys::buttons::kPlayLevel);
  frames(2);
  EXPECT_EQ(lockedEvents(), (std::vector<std::string>{"Level1.9", "Level1.6"}));
  EXPECT_FALSE(engine->scenes().loading());

  click(marker(2));
  click(keys::buttons::kPlayLevel);
  EXPECT_EQ(findObjectOfType<LevelSelect>()->saveFile->loadString(keys::save::kLevelNumber, ""), "Level1.2");
  EXPECT_TRUE(waitFor("Level1.2"));
}

TEST_F(MapTest, TheCardsOpenOnTheDaysLevelWithLocksOnTheLevelsAhead) {
  PreferenceStore::instance().setInt(keys::prefs::kLastLevel, 0);
  unlockUpTo(6);
  open(keys::scenes::kMap);
  EXPECT_EQ(cards().current(), 5);
  EXPECT_FLOAT_EQ(cards().panel->anchoredPosition.x, -5 * cards().pageWidth);
  for (int level : {1, 6, 7, 45}) {
    GameObject* card = findObject(keys::objects::kCardPrefix + std::to_string(level));
    ASSERT_NE(card, nullptr) << level;
    EXPECT_EQ(card->findChild(keys::objects::kCardLock)->activeSelf(), level > 6) << level;
    EXPECT_EQ(card->findChild(keys::objects::kCardStar)->activeSelf(), level <= 6) << level;
  }
  // The card on show is kept in the preferences, as before.
  click(keys::buttons::kCardRight);
  frames(1);
  EXPECT_EQ(PreferenceStore::instance().getInt(keys::prefs::kLastLevel, -1), 6);
  EXPECT_EQ(PreferenceStore::instance().getString(keys::prefs::kLevelNumber, ""), "Level1.7");
}

// A map page looks like the worlds of the levels on it: the theme of every level file is
// one its page's picture depicts.
TEST(MapPages, EachLevelSitsOnAPageDrawnInItsTheme) {
  for (int level = 1; level <= levels::kCount; ++level) {
    std::ifstream in(resources::assetPath("levels/Level1." + std::to_string(level) + ".json"));
    nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(file.is_object()) << level;
    const std::string theme = file.value("theme", "");
    int page = game::mapPlace(level).page;
    const auto& themes = game::mapPage(page).themes;
    EXPECT_NE(std::find(themes.begin(), themes.end(), theme), themes.end())
        << "Level1." << level << " (" << theme << ") on page " << page << " drawn as " << game::mapPage(page).art;
  }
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

}  // namespace
}  // namespace dv::test
