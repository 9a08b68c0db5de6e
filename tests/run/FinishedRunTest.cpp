// The end of a run: what a finished car still does, what banking a run adds (once, and
// without wrapping), and the toasts of a stopped game.
#include <array>
#include <climits>

#include "RunFixture.h"
#include "platform/core/Math.h"

namespace dv::test {
namespace {

class FinishedRunTest : public RunTest {
 protected:
  /// Drives with the gas held until the results panel's event; returns its time, kills and money.
  std::array<int, 3> finish() {
    std::array<int, 3> shown{-1, -1, -1};
    auto token = stats->levelFinished.add([&](int time, int kills, int money) { shown = {time, kills, money}; });
    ui->gas(true);
    for (int i = 0; i < 60 * 30 && shown[0] < 0; ++i) frames(1);
    stats->levelFinished.remove(token);
    return shown;
  }
};

TEST_F(FinishedRunTest, AFinishedCarBurnsNoFuelAndOpensNoFailureMenu) {
  startLevel("Level1.7", 30);
  ASSERT_GE(finish()[0], 0);
  // The tank runs dry and the boost is spent just past the goal, with the gas still held:
  // before, the fuel menu opened over the results panel.
  car->fuelLeft = 0.05f;
  car->boostLeft = 0;
  car->outOfBoost = true;
  gameSeconds(8);
  EXPECT_FLOAT_EQ(car->fuelLeft, 0.05f);
  EXPECT_EQ(menus(roles::kFuel), 0);
  // However the car ends up, no failure check stops a won run.
  car->pauseMenu->flippedMenu();
  car->pauseMenu->tooSlowMenu();
  car->pauseMenu->fuelMenu();
  EXPECT_FALSE(stats->paused);
  EXPECT_EQ(car->pauseMenu->openRole(), nullptr);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(FinishedRunTest, AFinishedRunBanksWhatThePanelShowedOnceAndTheUnlockIsOnDiskAtOnce) {
  save(keys::kMoneyAmount, 10);
  startLevel("Level1.7", 30);
  stats->money = 40;
  stats->kills = 3;
  std::array<int, 3> shown = finish();
  ASSERT_GE(shown[0], 0);
  // Written at the finish, before the scene is left.
  EXPECT_EQ(SaveFile(keys::kSaveFile).loadInt(keys::unlockKey(8), 0), 1);
  // Coins and time after the panel counted up do not change what is banked.
  stats->money += 500;
  stats->kills += 4;
  gameSeconds(5);
  car->pauseMenu->bankFinishedRun();
  car->saveProgress();
  car->pauseMenu->bankFinishedRun();
  SaveFile onDisk(keys::kSaveFile);
  EXPECT_EQ(onDisk.loadInt(keys::kMoneyAmount, 0), 10 + shown[2]);
  EXPECT_EQ(onDisk.loadInt(keys::kTotalMoneyAmount, 0), shown[2]);
  EXPECT_EQ(onDisk.loadInt(keys::kKilledZombies, 0), shown[1]);
  EXPECT_EQ(onDisk.loadInt(keys::kPlayTime, 0), shown[0]);
  EXPECT_EQ(shown[2], 40);
  EXPECT_EQ(shown[1], 3);
}

TEST_F(FinishedRunTest, AnUnfinishedRunIsNotBankedByTheResultsButtonsPath) {
  startLevel();
  stats->money = 25;
  car->pauseMenu->bankFinishedRun();
  EXPECT_EQ(level->saveFile->loadInt(keys::kMoneyAmount, 0), 0);
  // The menu button's banking still adds the run as it stands.
  car->saveProgress();
  EXPECT_EQ(SaveFile(keys::kSaveFile).loadInt(keys::kMoneyAmount, 0), 25);
}

TEST_F(FinishedRunTest, BankedTotalsStopAtTheLargestIntInsteadOfWrapping) {
  save(keys::kMoneyAmount, 2147483600);
  save(keys::kTotalMoneyAmount, INT_MAX);
  save(keys::kKilledZombies, INT_MAX - 1);
  save(keys::kPlayTime, 5);
  startLevel();
  level->bankScore(118, 7, 3);
  SaveFile onDisk(keys::kSaveFile);
  EXPECT_EQ(onDisk.loadInt(keys::kMoneyAmount, 0), INT_MAX);
  EXPECT_EQ(onDisk.loadInt(keys::kTotalMoneyAmount, 0), INT_MAX);
  EXPECT_EQ(onDisk.loadInt(keys::kKilledZombies, 0), INT_MAX);
  EXPECT_EQ(onDisk.loadInt(keys::kPlayTime, 0), 8);
  // The run's own counters hold too.
  stats->money = INT_MAX - 5;
  stats->addKill(100);
  stats->addMoney(100);
  EXPECT_EQ(stats->money, INT_MAX);
}

TEST(SaturatingAdd, HoldsAtBothEnds) {
  struct Case {
    int a;
    long long b;
    int sum;
  };
  for (const Case& c : {Case{2147483600, 118, INT_MAX}, Case{INT_MAX, 1, INT_MAX}, Case{5, -7, -2},
                        Case{INT_MIN, -1, INT_MIN}, Case{-2147483600, -118, INT_MIN}, Case{0, LLONG_MAX, INT_MAX},
                        Case{100, -static_cast<long long>(INT_MIN), INT_MAX}, Case{40, -40, 0}})
    EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST_F(FinishedRunTest, AStoppedGameDoesNotStartTheSameToastAgain) {
  startLevel();
  // A car standing still in its last four seconds of grace warns "TOO SLOW" in every frame.
  car->slowTimeLeft = 3.5f;
  frames(2);
  ASSERT_GT(toasts(texts::kTooSlowToast), 0);
  car->pauseMenu->pause();
  frames(1);
  int paused = toasts(texts::kTooSlowToast);
  frames(600);
  EXPECT_EQ(toasts(texts::kTooSlowToast), paused);
  // Another text still shows while stopped, once.
  level->showToast(texts::kOutOfAmmo, 2);
  level->showToast(texts::kOutOfAmmo, 2);
  EXPECT_EQ(toasts(texts::kOutOfAmmo), 1);
  // Game time runs again: the warnings go on as before.
  car->pauseMenu->resume();
  car->slowTimeLeft = 3.5f;
  frames(5);
  EXPECT_GE(toasts(texts::kTooSlowToast) - paused, 4);
}

}  // namespace
}  // namespace dv::test
