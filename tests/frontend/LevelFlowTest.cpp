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

// The level whose scene the level flows open first.
constexpr const char* kFirstLevel = "Level1.1";

// Plays the level flows on the game's own scenes, so a check can follow one from the call through
// the scene load to what it leaves in the events, the preferences and the save file.
class LevelFlowTest : public FrontendTest {
 protected:
  void registerScenes() override { game::registerGameScenes(*engine); }
  // Counts the requests for this purpose that ended as unavailable; one with another outcome adds
  // nothing. The type is tested first, so purpose and outcome are looked up on advert events only.
  int adverts(const std::string& purpose) {
    int n = 0;
    for (const auto& e : report::events())
      if (e.value("type", "") == keys::analytics::kAdvertEvent && e[keys::analytics::kPurpose] == purpose &&
          e[keys::analytics::kOutcome] == keys::analytics::kUnavailable) ++n;
    return n;
  }
};

TEST_F(LevelFlowTest, ALevelStopsTheMusicAndTheGarageStartsItAgain) {
  EXPECT_EQ(game::firstSceneName(), keys::scenes::kStart);
  open(keys::scenes::kStart);
  GameObject* first = findWithTag(keys::kMusicTag);
  ASSERT_NE(first, nullptr);
  // The raw pointer can't be tested once its object is destroyed. The Ref turns false then, which
  // the check after the load relies on.
  Ref<GameObject> firstRef(first);
  engine->scenes().loadScene(kFirstLevel);
  ASSERT_TRUE(waitFor(kFirstLevel));
  EXPECT_FALSE(firstRef);
  EXPECT_EQ(findWithTag(keys::kMusicTag), nullptr);
  engine->scenes().loadScene(keys::scenes::kGarage);
  ASSERT_TRUE(waitFor(keys::scenes::kGarage));
  GameObject* second = findWithTag(keys::kMusicTag);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->getComponent<AudioSource>()->isPlaying());
}

TEST_F(LevelFlowTest, NextLevelWithoutAdvertsLoadsTheStoredNextLevel) {
  seed(std::string(keys::save::kLevelUnlockedPrefix) + "2", 1);
  {
    // The block ends this SaveFile before the first scene opens, so the scenes find the next level
    // already stored.
    SaveFile f(keys::save::kFile);
    f.saveString(keys::save::kNextLevel, "Level1.3");
    f.sync();
  }
  open(keys::scenes::kStart);
  engine->scenes().loadScene("Level1.2");
  ASSERT_TRUE(waitFor("Level1.2"));
  LevelController* level = LevelController::current();
  ASSERT_NE(level, nullptr);
  level->next();
  // Checked before another frame runs: the request fails inside next() itself, and the level load
  // follows without an advert.
  EXPECT_EQ(adverts(keys::purposes::kNextLevel), 1);
  ASSERT_TRUE(waitFor("Level1.3"));
  // Nothing went wrong with the player's connection: no texts::poorInternet.
  for (const auto& e : report::events()) EXPECT_NE(e.value("text", ""), texts::kPoorInternet);
}

TEST_F(LevelFlowTest, TheFifthReturnToTheGarageBanksTheRunAndLoadsTheGarage) {
  seed(keys::save::kMoneyAmount, 100);
  open(keys::scenes::kStart);
  engine->scenes().loadScene(kFirstLevel);
  ASSERT_TRUE(waitFor(kFirstLevel));
  // Four returns are already counted, so the one menu() call below is the fifth: it asks for the
  // advert and sets the counter back to 0.
  PreferenceStore::instance().setInt("adPerClickCount", 4);
  // The run's 40 must be added to the 100 already saved, which gives the 140 read in the garage.
  findObjectOfType<CarController>()->runStats->money = 40;
  auto* menu = findObjectOfType<PauseMenu>();
  ASSERT_NE(menu, nullptr);
  menu->menu();
  EXPECT_EQ(adverts(keys::purposes::kReturnToGarage), 1);
  EXPECT_EQ(PreferenceStore::instance().getInt("adPerClickCount", -1), 0);
  ASSERT_TRUE(waitFor(keys::scenes::kGarage));
  EXPECT_EQ(shop()->saveFile->loadInt(keys::save::kMoneyAmount, 0), 140);
}

TEST_F(LevelFlowTest, WithoutAdvertsNeitherTheGarageVideoNorTheDailyRewardPays) {
  seed(keys::save::kMoneyAmount, 100);
  open(keys::scenes::kStart);
  engine->scenes().loadScene(keys::scenes::kGarage);
  ASSERT_TRUE(waitFor(keys::scenes::kGarage));
  shop()->advertPopup->setActive(true);
  frames(1);
  // WATCH takes no press and says why.
  EXPECT_EQ(findActiveButton(keys::buttons::kShowAdvert), nullptr);
  EXPECT_EQ(textOf("noadverts"), texts::kNoAdverts);
  // Called directly because the button takes no press. The 30 frames after it leave time for a
  // late payment or a closing popup to show.
  shop()->showAdvert();
  frames(30);
  EXPECT_EQ(adverts(keys::purposes::kRewarded), 1);
  EXPECT_EQ(shop()->saveFile->loadInt(keys::save::kMoneyAmount, 0), 100);
  EXPECT_TRUE(shop()->advertPopup->activeSelf());

  AdvertDispatcher* ads = AdvertDispatcher::live();
  ASSERT_NE(ads, nullptr);
  // A paid reward would raise the stored 100 to 130, so an unchanged 100 shows that nothing was
  // paid.
  ads->dailyRewardValue = 30;
  ads->purpose = AdvertPurpose::DailyReward;
  ads->playAdvert();
  EXPECT_EQ(adverts(keys::purposes::kDailyReward), 1);
  EXPECT_EQ(shop()->saveFile->loadInt(keys::save::kMoneyAmount, 0), 100);
  frames(30);
  for (const auto& e : report::events()) EXPECT_NE(e.value("text", ""), texts::kAdvertSkipped);
}

}  // namespace
}  // namespace dv::test
