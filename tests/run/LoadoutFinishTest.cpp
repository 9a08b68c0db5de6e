// The loadout table, the finish at the goal, unlocking and the level's running time.
#include "RunFixture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/WheelJoint2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "run/GunController.h"
#include "world/CameraFollow.h"
#include "run/RunKeys.h"
#include "world/Levels.h"

namespace dv::test {
namespace {

TEST_F(RunTest, LoadoutTableIncludingOutOfRangeLevels) {
  struct Row {
    int level;
    // A speed of -1 stands for the template's own speed, and a freqFactor of 1 for springs left as
    // they are.
    float boost, fuel, speed, sword, freqFactor;
    int gun, ammo, wheel;  // wheel: 0 = the template drawing
    bool turboShown, swordShown;
  };
  const Row rows[] = {
      {0, 0, 30, -1, 0, 1, 0, 30, 0, false, false},
      {1, 5, 50, 1450, 20, 1.5f, 1, 60, 1, true, true},
      {2, 12, 70, 1500, 40, 2, 2, 90, 2, true, true},
      {3, 20, 150, 1550, 60, 2.5f, 3, 120, 3, true, true},
      {4, 0, 30, -1, 0, 1, 0, 30, 0, false, false},   // out of range: like 0
      {-1, 0, 30, -1, 0, 1, 0, 30, 0, false, false},  // likewise
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.level);
    // Each row needs an empty save and a new level, since the upgrades are applied when the level
    // starts. The framework sets up only once per test, so the rows after the first rebuild by
    // hand; the last set-up is torn down by the framework.
    TearDown();
    SetUp();
    for (const char* item : {keys::items::kTurbo, keys::items::kSuspension, keys::items::kWheels, keys::items::kEngine,
                             keys::items::kTank, keys::items::kSword, keys::items::kWeapons})
      save(keys::upgradeKey(keys::kDefaultCar, item), r.level);
    startLevel();
    // The template's values the loadout starts from, read from a fresh car of the same kind.
    GameObject* fresh = resources::instantiate(templates::kCarPrefix + std::string(keys::kDefaultCar), {500, 50, 0});
    // No frame runs between making this car and reading it, so it still has the values it was
    // created with.
    auto* tmpl = fresh->getComponent<CarController>();
    EXPECT_FLOAT_EQ(car->boostLeft, r.boost);
    // Without a turbo the car starts with its boost already spent.
    EXPECT_EQ(car->outOfBoost, r.level < 1 || r.level > 3);
    EXPECT_EQ(car->turbo->activeSelf(), r.turboShown);
    EXPECT_FLOAT_EQ(car->fuelLeft, r.fuel);
    EXPECT_FLOAT_EQ(car->initialFuel, r.fuel);
    EXPECT_FLOAT_EQ(car->speed, r.speed < 0 ? tmpl->speed : r.speed);
    EXPECT_EQ(car->sword->activeSelf(), r.swordShown);
    EXPECT_FLOAT_EQ(car->swordHealth, r.sword);
    EXPECT_EQ(car->ammoCount, r.ammo);
    // Exactly one of the four weapons is shown, and the gun controller must belong to that one, or
    // the car would fire a hidden gun.
    for (int g = 0; g < 4; ++g) EXPECT_EQ(car->weapons[g]->activeSelf(), g == r.gun) << g;
    EXPECT_EQ(car->gunController, car->weapons[r.gun]->getComponent<GunController>());
    auto wheelSprite = r.wheel == 0 ? tmpl->backWheelImage->sprite
                                    : (r.wheel == 1 ? tmpl->wheel1 : r.wheel == 2 ? tmpl->wheel2 : tmpl->wheel3);
    EXPECT_EQ(car->backWheelImage->sprite, wheelSprite);
    EXPECT_EQ(car->frontWheelImage->sprite, wheelSprite);
    // Both joints take the back wheel's spring, stiffer; without an upgrade each keeps its own.
    JointSuspension2D back = tmpl->backWheel->suspension(), front = tmpl->frontWheel->suspension();
    // At level 2 the factor is 2, so both joints end at twice the back wheel's frequency. The
    // front joint also takes the back's damping, which the last check of the row covers.
    EXPECT_FLOAT_EQ(car->backWheel->suspension().frequency, back.frequency * r.freqFactor);
    EXPECT_FLOAT_EQ(car->frontWheel->suspension().frequency,
                    r.freqFactor == 1 ? front.frequency : back.frequency * r.freqFactor);
    EXPECT_FLOAT_EQ(car->frontWheel->suspension().dampingRatio,
                    r.freqFactor == 1 ? front.dampingRatio : back.dampingRatio);
  }
}

TEST_F(RunTest, UnlockWritesTheNextLevelExceptAfterTheLast) {
  struct Case {
    std::string level;
    std::string key;  // empty: nothing written
    std::string next;
  };
  // Level 44 is the last that unlocks another. 45 has no successor, 70 is beyond the range and
  // "Garage" has no number, so these three write nothing.
  const Case cases[] = {{levels::sceneName(7), keys::unlockKey(8), levels::sceneName(8)},
                        {levels::sceneName(44), keys::unlockKey(45), levels::sceneName(45)},
                        {levels::sceneName(45), "", ""},
                        {levels::sceneName(70), "", ""},
                        {"Garage", "", ""}};
  startLevel();
  int raised = 0;
  auto token = stats->levelFinished.add([&](int, int, int) { ++raised; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // Both the file and the copy in memory are replaced, file first, because a new SaveFile reads
    // what is on disk. Otherwise an unlock from the case before would remain and the check for an
    // empty save would fail.
    std::filesystem::remove(dataDir / keys::kSaveFile);
    level->saveFile = std::make_unique<SaveFile>(keys::kSaveFile);
    car->currentLevel = c.level;
    car->unlockLevels();
    if (!c.key.empty()) {
      EXPECT_EQ(level->saveFile->loadInt(c.key, 0), 1);
      EXPECT_EQ(level->saveFile->loadString(keys::kNextLevel, ""), c.next);
      // On disk at once, not only when the level is left.
      EXPECT_EQ(SaveFile(keys::kSaveFile).loadInt(c.key, 0), 1);
    } else {
      EXPECT_TRUE(level->saveFile->entries().empty());
    }
  }
  EXPECT_EQ(raised, 5);  // the event is raised in any case
  // The listener refers to a local variable, so it must be gone before the test returns.
  stats->levelFinished.remove(token);
}

TEST_F(RunTest, GoalTouchedTwiceFinishesOnceAndTheSaveReachesTheDisk) {
  startLevel("Level1.7", 30);
  std::vector<std::array<int, 3>> finished;
  double at = -1;
  auto token = stats->levelFinished.add([&](int t, int k, int m) {
    finished.push_back({t, k, m});
    // Taken inside the event, so the time compared below is the moment of the finish and not of a
    // later frame.
    at = Time::timeSinceLevelLoad();
  });
  ui->gas(true);
  // At most 30 seconds of driving, so a car that never arrives fails the next check instead of
  // looping forever.
  for (int i = 0; i < 60 * 30 && finished.empty(); ++i) frames(1);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_TRUE(car->levelFinished);
  EXPECT_TRUE(stats->cameraZoomOut);
  // The finish slows the car: whatever speed it arrived with, at most 3 is left.
  EXPECT_LE(car->rb->velocity().x, 3);
  EXPECT_GT(toasts(texts::kMissionDone), 0);
  // Touch the goal again: the finish sequence does not run twice.
  car->onTriggerEnter2D(*level->goal->getComponent<BoxCollider2D>());
  frames(30);
  EXPECT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0][0], roundHalfEven(at));
  EXPECT_EQ(finished[0][2], stats->money);
  stats->levelFinished.remove(token);
  // Leaving the level writes its view.
  engine->scenes().unloadAll();
  // Opened only after the scenes are unloaded, so it reads what leaving the level put on disk.
  SaveFile f(keys::kSaveFile);
  EXPECT_EQ(f.loadInt(keys::unlockKey(8), 0), 1);
  EXPECT_EQ(f.loadString(keys::kNextLevel, ""), levels::sceneName(8));
}

TEST_F(RunTest, RunningTimeRoundsHalvesToEven) {
  startLevel();
  // A half goes to the even neighbour: 59.5 becomes 60 but 58.5 becomes 58, and 0.5 becomes 0.
  // These halves are exact in binary, while 58.49 is simply nearer to 58.
  for (auto [seconds, expected] : {std::pair{59.5, 60}, {58.5, 58}, {58.49, 58}, {0.5, 0}, {1.5, 2}}) {
    // The clock is set relative to the level's load time, because the running time is counted from
    // there.
    Time::state().time = Time::state().levelLoadTime + seconds;
    EXPECT_EQ(CarController::runningTime(), expected) << seconds;
  }
}

TEST_F(RunTest, CoinsPayTheCarsRewardAndBankingAddsTheRun) {
  startLevel();
  GameObject* coin = activeScene().createObject(tags::kCoin);
  coin->tag = tags::kCoin;
  auto* trigger = coin->addComponent<BoxCollider2D>();
  trigger->setTrigger(true);
  // The step is called directly and no frame runs in between, so each call has to pay the reward
  // once.
  car->onTriggerEnter2D(*trigger);
  car->onTriggerEnter2D(*trigger);
  EXPECT_EQ(stats->money, 2 * car->coinReward);
  stats->money += 7;
  stats->kills = 2;
  // 4.2 seconds are banked as 4, the rounded running time.
  Time::state().time = Time::state().levelLoadTime + 4.2;
  car->saveProgress();
  EXPECT_EQ(level->saveFile->loadInt(keys::kMoneyAmount, 0), 2 * car->coinReward + 7);
  EXPECT_EQ(level->saveFile->loadInt(keys::kTotalMoneyAmount, 0), 2 * car->coinReward + 7);
  EXPECT_EQ(level->saveFile->loadInt(keys::kKilledZombies, 0), 2);
  EXPECT_EQ(level->saveFile->loadInt(keys::kPlayTime, 0), 4);
  long long score = -1;
  LevelController::reportScore = [&](long long s) { score = s; };
  level->bankScore(7, 2, 4);
  // The hook is static and its function refers to a local variable, so it must be cleared before
  // the test ends.
  LevelController::reportScore = nullptr;
  EXPECT_EQ(score, 4);  // (7 + 2 + 4) / 3
}

TEST_F(RunTest, CameraFollowsAtItsOffsetAndZoomsOutOnlyAfterTheFinish) {
  startLevel();
  auto* follow = findObjectOfType<CameraFollow>();
  ASSERT_NE(follow, nullptr);
  EXPECT_EQ(follow->runStats, stats);
  EXPECT_FALSE(stats->cameraZoomOut);
  ui->gas(true);
  gameSeconds(1);
  Vec3 c = follow->transform().position(), p = car->transform().position();
  EXPECT_NEAR(c.x - p.x, 3.2f, 0.3f);  // the car moves on after the last physics step
  EXPECT_NEAR(c.y - p.y, 3.5f, 0.3f);
  EXPECT_FLOAT_EQ(c.z - p.z, -10);
  float size = follow->cam->orthographicSize;
  stats->cameraZoomOut = true;
  // Half a second is enough to move the size but not to reach its goal of 16, so the zoom is
  // gradual and not a jump.
  gameSeconds(0.5);
  float grown = follow->cam->orthographicSize;
  EXPECT_GT(grown, size);
  EXPECT_LT(grown, 16);
  // From above the goal the size shrinks towards 16, so the zoom is not just a growth with a
  // limit.
  follow->cam->orthographicSize = 20;
  gameSeconds(0.5);
  EXPECT_LT(follow->cam->orthographicSize, 20);
  EXPECT_GT(follow->cam->orthographicSize, 16);
}

}  // namespace
}  // namespace dv::test

namespace dv::test {
namespace {

TEST_F(RunTest, ToastFadesInHoldsAndFadesOutOnGameTime) {
  startLevel();
  Text* t = level->toast;
  Color start = t->color;
  level->showToast("Hello", 1);
  EXPECT_TRUE(t->enabled());
  EXPECT_EQ(t->text, "Hello");
  // The fade-in lasts half a second, so after one frame of 1/60 s the alpha is about 0.033.
  EXPECT_NEAR(t->color.a, 1.0f / 60 / 0.5f, 1e-3);  // the first colour is set at once
  gameSeconds(0.25);
  EXPECT_NEAR(t->color.a, 0.5f, 0.05f);
  // Paused: the toast stands still.
  Time::setTimeScale(0);
  float held = t->color.a;
  frames(30);
  // Thirty frames would be enough to finish the fade-in if the toast ran on real time.
  EXPECT_FLOAT_EQ(t->color.a, held);
  Time::setTimeScale(1);
  // Now about 0.75 s in game time: the fade-in ended at 0.5 s and the hold of one second has
  // begun.
  gameSeconds(0.5);
  EXPECT_FLOAT_EQ(t->color.a, 1);
  // At about 1.85 s the hold is over and the toast is fading, but it is still enabled.
  gameSeconds(1.1);
  EXPECT_LT(t->color.a, 1);
  EXPECT_TRUE(t->enabled());
  gameSeconds(0.6);
  EXPECT_FALSE(t->enabled());
  // The colour from before is put back, alpha included, so the fade leaves no trace on the text.
  EXPECT_EQ(t->color, start);
}

}  // namespace
}  // namespace dv::test
