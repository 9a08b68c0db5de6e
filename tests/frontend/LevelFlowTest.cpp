// The front end around a level: the music a level stops, and the advert flows of a build
// without an advert network (next level, the fifth return to the garage).
#include "FrontendFixture.h"
#include "platform/audio/AudioSource.h"
#include "run/CarController.h"
#include "world/RunStats.h"
#include "run/PauseMenu.h"
#include "scenes/GameScenes.h"

namespace dv::test {
namespace {

class LevelFlowTest : public FrontendTest {
 protected:
  void registerScenes() override { game::registerGameScenes(*engine); }
  int adverts(const std::string& purpose) {
    int n = 0;
    for (const auto& e : report::events())
      if (e.value("type", "") == "advert" && e["purpose"] == purpose && e["outcome"] == "unavailable") ++n;
    return n;
  }
};

TEST_F(LevelFlowTest, ALevelStopsTheMusicAndTheGarageStartsItAgain) {
  EXPECT_EQ(game::firstSceneName(), "start");
  open("start");
  GameObject* first = findWithTag("audio");
  ASSERT_NE(first, nullptr);
  Ref<GameObject> firstRef(first);
  engine->scenes().loadScene("Level1.1");
  ASSERT_TRUE(waitFor("Level1.1"));
  EXPECT_FALSE(firstRef);
  EXPECT_EQ(findWithTag("audio"), nullptr);
  engine->scenes().loadScene("shopscene");
  ASSERT_TRUE(waitFor("shopscene"));
  GameObject* second = findWithTag("audio");
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->getComponent<AudioSource>()->isPlaying());
}

TEST_F(LevelFlowTest, NextLevelWithoutAdvertsLoadsTheStoredNextLevel) {
  seed("level1:2", 1);
  {
    SaveFile f(".dted.sf");
    f.saveString("nextlevel", "Level1.3");
    f.sync();
  }
  open("start");
  engine->scenes().loadScene("Level1.2");
  ASSERT_TRUE(waitFor("Level1.2"));
  LevelController* level = LevelController::current();
  ASSERT_NE(level, nullptr);
  level->next();
  EXPECT_EQ(adverts("nextlevel"), 1);
  ASSERT_TRUE(waitFor("Level1.3"));
  // Nothing went wrong with the player's connection: no "Poor Internet".
  for (const auto& e : report::events()) EXPECT_NE(e.value("text", ""), "Poor Internet");
}

TEST_F(LevelFlowTest, TheFifthReturnToTheGarageBanksTheRunAndLoadsTheGarage) {
  seed("MoneyAmount", 100);
  open("start");
  engine->scenes().loadScene("Level1.1");
  ASSERT_TRUE(waitFor("Level1.1"));
  PreferenceStore::instance().setInt("adPerClickCount", 4);
  findObjectOfType<CarController>()->runStats->money = 40;
  auto* menu = findObjectOfType<PauseMenu>();
  ASSERT_NE(menu, nullptr);
  menu->menu();
  EXPECT_EQ(adverts("ReturnToGarage"), 1);
  EXPECT_EQ(PreferenceStore::instance().getInt("adPerClickCount", -1), 0);
  ASSERT_TRUE(waitFor("shopscene"));
  EXPECT_EQ(shop()->saveFile->loadInt("MoneyAmount", 0), 140);
}

TEST_F(LevelFlowTest, WithoutAdvertsTheGarageVideoPaysNothingAndTheDailyRewardStillPays) {
  seed("MoneyAmount", 100);
  open("start");
  engine->scenes().loadScene("shopscene");
  ASSERT_TRUE(waitFor("shopscene"));
  shop()->advertPopup->setActive(true);
  click("showad");
  frames(30);
  EXPECT_EQ(adverts("rewared"), 1);
  EXPECT_EQ(shop()->saveFile->loadInt("MoneyAmount", 0), 100);
  EXPECT_TRUE(shop()->advertPopup->activeSelf());

  AdvertDispatcher* ads = AdvertDispatcher::live();
  ASSERT_NE(ads, nullptr);
  ads->dailyRewardValue = 30;
  ads->purpose = AdvertPurpose::DailyReward;
  ads->playAdvert();
  EXPECT_EQ(shop()->saveFile->loadInt("MoneyAmount", 0), 130);
  frames(30);
  for (const auto& e : report::events()) EXPECT_NE(e.value("text", ""), "ad Skipped");
}

}  // namespace
}  // namespace dv::test
