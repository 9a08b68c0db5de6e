// The front end around a level: the music a level stops, and the advert flows of a build
// without an advert network (next level, the fifth return to the garage).
#include "FrontendFixture.h"
#include "platform/audio/AudioSource.h"
#include "run/CarController.h"
#include "run/PauseMenu.h"
#include "scenes/GameScenes.h"

namespace dv::test {
namespace {

// The level whose scene the level flows open first.
constexpr const char* kFirstLevel = "Level1.1";

class LevelFlowTest : public FrontendTest {
 protected:
  void registerScenes() override { game::registerGameScenes(*engine); }
  int adverts(const std::string& purpose) {
    int n = 0;
    for (const auto& e : report::events())
      if (e.value("type", "") == keys::analytics::advertEvent && e[keys::analytics::purpose] == purpose &&
          e[keys::analytics::outcome] == keys::analytics::unavailable) ++n;
    return n;
  }
};

TEST_F(LevelFlowTest, ALevelStopsTheMusicAndTheGarageStartsItAgain) {
  EXPECT_EQ(game::firstSceneName(), keys::scenes::start);
  open(keys::scenes::start);
  GameObject* first = findWithTag(keys::musicTag);
  ASSERT_NE(first, nullptr);
  Ref<GameObject> firstRef(first);
  engine->scenes().loadScene(kFirstLevel);
  ASSERT_TRUE(waitFor(kFirstLevel));
  EXPECT_FALSE(firstRef);
  EXPECT_EQ(findWithTag(keys::musicTag), nullptr);
  engine->scenes().loadScene(keys::scenes::garage);
  ASSERT_TRUE(waitFor(keys::scenes::garage));
  GameObject* second = findWithTag(keys::musicTag);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->getComponent<AudioSource>()->isPlaying());
}

TEST_F(LevelFlowTest, NextLevelWithoutAdvertsLoadsTheStoredNextLevel) {
  seed(std::string(keys::save::levelUnlockedPrefix) + "2", 1);
  {
    SaveFile f(keys::save::file);
    f.saveString(keys::save::nextLevel, "Level1.3");
    f.sync();
  }
  open(keys::scenes::start);
  engine->scenes().loadScene("Level1.2");
  ASSERT_TRUE(waitFor("Level1.2"));
  LevelController* level = LevelController::current();
  ASSERT_NE(level, nullptr);
  level->next();
  EXPECT_EQ(adverts(keys::purposes::nextLevel), 1);
  ASSERT_TRUE(waitFor("Level1.3"));
  // Nothing went wrong with the player's connection: no texts::poorInternet.
  for (const auto& e : report::events()) EXPECT_NE(e.value("text", ""), texts::poorInternet);
}

TEST_F(LevelFlowTest, TheFifthReturnToTheGarageBanksTheRunAndLoadsTheGarage) {
  seed(keys::save::moneyAmount, 100);
  open(keys::scenes::start);
  engine->scenes().loadScene(kFirstLevel);
  ASSERT_TRUE(waitFor(kFirstLevel));
  PreferenceStore::instance().setInt("adPerClickCount", 4);
  CarController::runMoney = 40;
  auto* menu = findObjectOfType<PauseMenu>();
  ASSERT_NE(menu, nullptr);
  menu->menu();
  EXPECT_EQ(adverts(keys::purposes::returnToGarage), 1);
  EXPECT_EQ(PreferenceStore::instance().getInt("adPerClickCount", -1), 0);
  ASSERT_TRUE(waitFor(keys::scenes::garage));
  EXPECT_EQ(shop()->saveFile->loadInt(keys::save::moneyAmount, 0), 140);
}

TEST_F(LevelFlowTest, WithoutAdvertsTheGarageVideoPaysNothingAndTheDailyRewardStillPays) {
  seed(keys::save::moneyAmount, 100);
  open(keys::scenes::start);
  engine->scenes().loadScene(keys::scenes::garage);
  ASSERT_TRUE(waitFor(keys::scenes::garage));
  shop()->advertPopup->setActive(true);
  frames(1);
  // WATCH takes no press and says why.
  EXPECT_EQ(findActiveButton(keys::buttons::showAdvert), nullptr);
  EXPECT_EQ(textOf("noadverts"), texts::noAdverts);
  shop()->showAdvert();
  frames(30);
  EXPECT_EQ(adverts(keys::purposes::rewarded), 1);
  EXPECT_EQ(shop()->saveFile->loadInt(keys::save::moneyAmount, 0), 100);
  EXPECT_TRUE(shop()->advertPopup->activeSelf());

  AdvertDispatcher* ads = AdvertDispatcher::live();
  ASSERT_NE(ads, nullptr);
  ads->dailyRewardValue = 30;
  ads->purpose = AdvertPurpose::DailyReward;
  ads->playAdvert();
  EXPECT_EQ(shop()->saveFile->loadInt(keys::save::moneyAmount, 0), 130);
  frames(30);
  for (const auto& e : report::events()) EXPECT_NE(e.value("text", ""), texts::advertSkipped);
}

}  // namespace
}  // namespace dv::test
