// The car's input step, boost, fuel and the three failures, on a real level and car.
#include <cmath>

#include "RunFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/WheelJoint2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "run/Autopilot.h"

namespace dv::test {
namespace {

TEST_F(RunTest, InputStepTiltAndDriveTable) {
  startLevel();
  struct Case {
    bool gas, brake, left, right;
    float rotation, movement;
  };
  const float speed = car->speed;
  const Case cases[] = {
      {false, false, false, false, -0.5f, 0},    // no tilt held: the default lean
      {false, false, true, false, 3, 0},         // tilt left
      {false, false, false, true, -3, 0},        // tilt right
      {false, false, true, true, 3, 0},          // both: left wins
      {false, true, false, false, -0.5f, speed * 0.5f},  // brake alone reverses
      {true, false, false, false, -0.5f, -speed},        // gas
      {true, true, false, false, -0.5f, -speed},         // gas and brake: the gas wins
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gas << c.brake << c.left << c.right);
    ui->gas(c.gas);
    ui->brake(c.brake);
    ui->rotateLeft(c.left);
    ui->rotateRight(c.right);
    frames(1);
    EXPECT_FLOAT_EQ(car->rotation, c.rotation);
    EXPECT_FLOAT_EQ(car->movement, c.movement);
  }
}

TEST_F(RunTest, GasDrivesTheCarRightAndBurnsFuel) {
  startLevel();
  float x0 = car->transform().position().x;
  float fuel0 = car->fuelLeft;
  ui->gas(true);
  gameSeconds(3);
  EXPECT_GT(car->transform().position().x - x0, 8);
  EXPECT_NEAR(fuel0 - car->fuelLeft, 3, 0.05);
  EXPECT_LT(car->backWheel->motor().motorSpeed, -500);
  EXPECT_FLOAT_EQ(car->frontWheel->motor().motorSpeed, car->backWheel->motor().motorSpeed * 1.3f);
}

TEST_F(RunTest, BoostWithoutGasDrivesAtBoostSpeedAndReleasingStopsIt) {
  startLevel();
  car->boostLeft = 5;
  car->outOfBoost = false;
  car->turboLevel = 1;
  ui->turbo(true);
  frames(1);
  gameSeconds(1);
  EXPECT_FLOAT_EQ(car->movement, -2200);
  EXPECT_NEAR(car->boostLeft, 5 - 1 - 1.0 / 60, 0.02);  // the frame that pressed also burned
  EXPECT_TRUE(car->muzzleFlash->activeSelf());
  EXPECT_TRUE(car->boostSound->isPlaying());
  ui->turbo(false);
  frames(1);
  EXPECT_FALSE(car->muzzleFlash->activeSelf());
  EXPECT_TRUE(car->boostSound->isPaused());
  EXPECT_FLOAT_EQ(car->movement, 0);
}

TEST_F(RunTest, SpentBoostToastsOnceAndANeverFittedOneNever) {
  startLevel();
  // A level-0 car has no boost and never hears about it.
  ui->turbo(true);
  gameSeconds(1);
  EXPECT_EQ(toasts(texts::kOutOfBoost), 0);
  // A fitted boost running out says so once.
  car->boostLeft = 0.1f;
  car->outOfBoost = false;
  car->turboLevel = 2;
  gameSeconds(1);
  EXPECT_EQ(toasts(texts::kOutOfBoost), 1);
  EXPECT_TRUE(car->outOfBoost);
}

TEST_F(RunTest, EmptyTankToastsWhileGasIsHeldAndOpensTheFuelMenuAfterTheDryStop) {
  startLevel();
  ui->gas(true);
  gameSeconds(2);  // moving
  car->fuelLeft = -0.01f;
  int before = toasts(texts::kOutOfFuelToast);
  frames(10);
  EXPECT_EQ(toasts(texts::kOutOfFuelToast) - before, 10);  // one every frame
  EXPECT_FLOAT_EQ(car->movement, 0);
  EXPECT_FALSE(car->backWheel->useMotor());
  // The car rolls out, then 2 more seconds pass before the menu.
  double slowSince = -1;
  for (int i = 0; i < 60 * 20 && menus(roles::kFuel) == 0; ++i) {
    frames(1);
    if (slowSince < 0 && car->rb->velocity().x < 0.8f) slowSince = Time::time();
  }
  ASSERT_EQ(menus(roles::kFuel), 1);
  ASSERT_GE(slowSince, 0);
  EXPECT_NEAR(Time::time() - slowSince, 2, 0.05);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(stats->paused);
}

TEST_F(RunTest, BoostLeftKeepsTheFuelMenuShutAndGivesNoDrive) {
  startLevel();
  car->fuelLeft = -0.01f;
  car->boostLeft = 2;
  car->outOfBoost = false;
  car->turboLevel = 1;
  ui->turbo(true);
  gameSeconds(1);
  EXPECT_FLOAT_EQ(car->movement, 0);  // the empty tank wins over the boost
  EXPECT_NEAR(car->boostLeft, 1, 0.05);
  EXPECT_EQ(menus(roles::kFuel), 0);
  gameSeconds(4);  // the boost runs out, the menu follows after the dry stop
  EXPECT_TRUE(car->outOfBoost);
  EXPECT_EQ(menus(roles::kFuel), 1);
}

TEST_F(RunTest, FuelLampComesOnBelow35) {
  save("car0/Tank", 3);  // 150 fuel
  startLevel();
  EXPECT_FALSE(ui->fuelLamp->activeSelf());
  car->fuelLeft = 35.0f + 1.0f / 60 + 1e-3f;  // one frame of gas leaves it just above 35
  ui->gas(true);
  frames(1);
  EXPECT_FALSE(ui->fuelLamp->activeSelf());
  frames(1);
  EXPECT_TRUE(ui->fuelLamp->activeSelf());
}

TEST_F(RunTest, FlippedCarGetsTwoSecondsThenSixAfterTheMenu) {
  startLevel();
  gameSeconds(1);  // settle on the wheels
  // Lay it on its roof where it stands.
  Vec2 p = car->rb->position();
  car->rb->setPosition({p.x, p.y + 2});
  car->rb->setRotation(180);
  car->rb->setVelocity({0, 0});
  double t0 = Time::time();
  for (int i = 0; i < 60 * 10 && menus(roles::kFlipped) == 0; ++i) frames(1);
  ASSERT_EQ(menus(roles::kFlipped), 1);
  EXPECT_NEAR(Time::time() - t0, 2, 0.1);
  EXPECT_FLOAT_EQ(car->flippedTimeLeft, 6);
  findObjectOfType<PauseMenu>()->resume();
  t0 = Time::time();
  for (int i = 0; i < 60 * 20 && menus(roles::kFlipped) < 2; ++i) frames(1);
  ASSERT_EQ(menus(roles::kFlipped), 2);
  EXPECT_NEAR(Time::time() - t0, 6, 0.1);
}

TEST_F(RunTest, TooSlowGraceToastsAndSpawnFlag) {
  startLevel();
  // Standing still with fuel: 7 s of grace, "TOO SLOW" in the last 4, spawning held back.
  stats->canSpawn = true;
  frames(1);
  EXPECT_FALSE(stats->canSpawn);
  gameSeconds(2.9);
  EXPECT_EQ(toasts(texts::kTooSlowToast), 0);
  gameSeconds(0.3);
  EXPECT_GT(toasts(texts::kTooSlowToast), 0);
  EXPECT_EQ(menus(roles::kTooSlow), 0);
  for (int i = 0; i < 60 * 10 && menus(roles::kTooSlow) == 0; ++i) frames(1);
  EXPECT_EQ(menus(roles::kTooSlow), 1);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 7, 0.1);

  // The boundary: 1.0 counts as crawling, 1.01 resets the grace.
  Time::setTimeScale(1);
  car->slowTimeLeft = 5;
  car->currentSpeed = 1.0f;
  car->checkStatus();
  EXPECT_LT(car->slowTimeLeft, 5.0f);
  EXPECT_FALSE(stats->canSpawn);
  car->currentSpeed = 1.01f;
  car->checkStatus();
  EXPECT_FLOAT_EQ(car->slowTimeLeft, 7);
  EXPECT_TRUE(stats->canSpawn);
}

TEST_F(RunTest, DustOnlyWhileTheBackWheelTouchesTheGround) {
  startLevel();
  ui->gas(true);
  gameSeconds(1.5);
  EXPECT_GT(car->dust->rateOverTime, 1);
  EXPECT_FLOAT_EQ(car->dust->shapeRotation.y, -50);
  Vec2 p = car->rb->position();
  car->rb->setPosition({p.x, p.y + 8});
  frames(1);
  EXPECT_FLOAT_EQ(car->dust->rateOverTime, 0);
}

}  // namespace
}  // namespace dv::test

namespace dv::test {
namespace {

TEST_F(RunTest, AutopilotFinishesALevelThroughTheControls) {
  startLevel("Level1.7", 90, true);
  auto* pilot = findObjectOfType<Autopilot>();
  ASSERT_NE(pilot, nullptr);
  frames(2);
  EXPECT_TRUE(car->gasDown);  // it drives by the same controls a player presses
  EXPECT_EQ(ui->gasImage->sprite, ui->gasDownSprite);
  for (int i = 0; i < 60 * 40 && !car->levelFinishedUiOpened; ++i) frames(1);
  EXPECT_TRUE(car->levelFinishedUiOpened);
  EXPECT_EQ(menus(roles::kFlipped) + menus(roles::kTooSlow) + menus(roles::kFuel), 0);
}

}  // namespace
}  // namespace dv::test

namespace dv::test {
namespace {

// The boost drives without burning fuel: the autopilot spends it when the fuel left will not
// carry the car to the goal, and keeps it when the tank will do (flat ground: no climb and no
// pit calls for it).
TEST_F(RunTest, AutopilotSpendsTheBoostOnlyWhenTheTankFallsShortOfTheGoal) {
  struct Case {
    float goal, fuel;
    bool spends;
  };
  const Case cases[] = {{300, 12, true}, {140, 30, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.goal);
    TearDown();
    SetUp();
    save(keys::upgradeKey(keys::kDefaultCar, keys::items::kTurbo), 3);
    startLevel("Level1.7", c.goal, true);
    const float boost = car->boostLeft;
    ASSERT_GT(boost, 0);
    car->fuelLeft = c.fuel;
    car->speed = 900;  // a slow engine: at full speed the boost is not spent for reach
    gameSeconds(9);
    EXPECT_GT(car->fuelLeft, 0);
    if (c.spends)
      EXPECT_LT(car->boostLeft, boost - 1);
    else
      EXPECT_FLOAT_EQ(car->boostLeft, boost);
  }
}

}  // namespace
}  // namespace dv::test

namespace dv::test {
namespace {

// The autopilot keeps the zombies it found until the scene's objects change: one switched on
// or off in between (as the pool does) must still count or stop counting at once.
TEST_F(RunTest, AutopilotShootsAtWhateverZombieStandsAheadNow) {
  startLevel("Level1.7", 90, true);
  car->ammoCount = 50;
  frames(2);
  EXPECT_FALSE(car->shootDown);
  auto placeAhead = [this](GameObject* z) {
    Vec2 p = car->rb->position();
    z->transform().setPosition({p.x + 8, p.y + 0.5f});
  };
  GameObject* zombie = activeScene().createObject("zombie");
  zombie->tag = tags::kEnemy;
  placeAhead(zombie);
  frames(1);
  EXPECT_TRUE(car->shootDown);
  zombie->setActive(false);
  frames(1);
  EXPECT_FALSE(car->shootDown);
  placeAhead(zombie);
  zombie->setActive(true);
  frames(1);
  EXPECT_TRUE(car->shootDown);
  destroy(zombie);
  frames(2);
  EXPECT_FALSE(car->shootDown);
}

}  // namespace
}  // namespace dv::test
