#pragma once
// The player's car: turns the six control flags into wheel-motor speeds and a tilt torque,
// burns fuel and boost, moves the gauges, plays the engine, throws smoke and dust, watches
// for the three ways a run fails, fits the bought upgrades, ends the level at the goal and
// fires the gun. One per level, cloned from the template "cars/" + carName.
#include <array>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"
#include "run/LevelEvent.h"
#include "run/UpgradeEffects.h"

namespace dv {

class GameObject;
class Rigidbody2D;
class WheelJoint2D;
class SpriteRenderer;
class Sprite;
class AudioSource;
class AudioClip;
class ParticleSystem;
class LevelController;
class PauseMenu;
class UiController;
class GunController;

/// Handler of the level-finished event: the run's time in whole seconds, kills and money.
using LevelFinishedHandler = LevelEvent<int, int, int>::Handler;

class CarController : public Component {
 public:
  // Set on the car template (may differ per car).
  float speed = 1500;
  int coinReward = 10;
  float torque = 1.25f;
  WheelJoint2D* frontWheel = nullptr;
  WheelJoint2D* backWheel = nullptr;
  GameObject* turbo = nullptr;
  GameObject* muzzleFlash = nullptr;
  GameObject* sword = nullptr;
  std::array<GameObject*, 4> weapons{};
  float carSoundVolume = 0.6f;
  uint32_t groundLayers = kAllLayers;
  GameObject* backWheelObject = nullptr;
  SpriteRenderer* frontWheelImage = nullptr;
  SpriteRenderer* backWheelImage = nullptr;
  std::shared_ptr<Sprite> wheel1, wheel2, wheel3;

  Rigidbody2D* rb = nullptr;
  static int runMoney;
  static int runKills;
  float movement = 0;
  float rotation = 0;
  float defaultRotation = -0.5f;
  std::string currentLevel;
  int levelIndex = 0;
  float flippedTimeLeft = 2;
  float currentSpeed = 0;
  float maxSpeed = 5;
  float acceleration = 0;
  bool gasClicked = false;
  bool shootNow = false;
  float shootingRate = 0.2f;
  float nextShot = 0;
  bool isBoosting = false;
  float boostLeft = 500;
  float fuelLeft = 100;
  float initialFuel = 0;
  bool outOfBoost = false;
  int turboLevel = 0;
  /// What each bought upgrade level does, from the economy file (set by the car template).
  UpgradeEffects upgrades;
  float fuelMenuDelay = 2;
  float swordHealth = 0;
  float slowTimeLeft = 7;
  bool levelFinished = false;
  bool levelFinishedUiOpened = false;
  int ammoCount = 0;
  AudioSource* coinSource = nullptr;
  std::shared_ptr<AudioClip> coinClip;
  AudioSource* engine = nullptr;
  std::shared_ptr<AudioClip> engineClip;
  AudioSource* startEngine = nullptr;
  std::shared_ptr<AudioClip> startClip;
  AudioSource* backgroundSource = nullptr;
  std::shared_ptr<AudioClip> backgroundClip;
  AudioSource* boostSound = nullptr;
  std::shared_ptr<AudioClip> boostClip;
  ParticleSystem* smoke = nullptr;
  ParticleSystem* dust = nullptr;
  std::array<class Collider2D*, 1> collideResults{};
  ContactFilter2D contactFilter;
  LevelController* levelController = nullptr;
  PauseMenu* pauseMenu = nullptr;
  UiController* uiController = nullptr;
  GunController* gunController = nullptr;
  bool gasDown = false, brakeDown = false, rotateLeftDown = false, rotateRightDown = false, shootDown = false,
       turboDown = false;

  static LevelEvent<int, int, int> levelFinishedEvent;

  // Lifecycle.
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter2D(Collider2D& other) override;

  void createSounds();
  void readInput();
  void checkStatus();
  void effects();
  void updateBoost();
  void updateGauges();
  void sound();
  void applyLoadout();
  void shoot();
  void checkSword();
  static void addMoney(int money);
  void saveProgress();
  void unlockLevels();

  /// The level's running time in whole seconds (game time since the level loaded, halves to even).
  static int runningTime();

 private:
  void setNeedle(GameObject* needle, float degrees);
  void setFuelLamp(bool on);
  void drive(float step);
  void finishedStep(float step);
};

}  // namespace dv
