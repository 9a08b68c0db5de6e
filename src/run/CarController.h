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
#include "run/UpgradeEffects.h"
#include "world/SwordHolder.h"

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
class RunStats;

class CarController : public Component, public SwordHolder {
 public:
  // Set on the car template (may differ per car).
  /// Wheel-motor speed while the gas is held, in degrees per second (driven backwards: the
  /// motor turns the wheels the other way).
  float speed = 1500;
  /// Money a coin pays, in coins.
  int coinReward = 10;
  /// Tilt torque per unit of tilt input, in newton-metres (times the step length).
  float torque = 1.25f;
  WheelJoint2D* frontWheel = nullptr;
  WheelJoint2D* backWheel = nullptr;
  GameObject* turbo = nullptr;
  GameObject* muzzleFlash = nullptr;
  GameObject* sword = nullptr;
  std::array<GameObject*, 4> weapons{};
  /// Volume of the engine sounds, 0..1.
  float carSoundVolume = 0.6f;
  uint32_t groundLayers = kAllLayers;
  GameObject* backWheelObject = nullptr;
  SpriteRenderer* frontWheelImage = nullptr;
  SpriteRenderer* backWheelImage = nullptr;
  std::shared_ptr<Sprite> wheel1, wheel2, wheel3;

  Rigidbody2D* rb = nullptr;
  /// Wheel-motor speed asked for this frame, in degrees per second (0: the motors let go).
  float movement = 0;
  /// Tilt input this frame (3 back, -3 forward, defaultRotation without a tilt button).
  float rotation = 0;
  /// Tilt input without a tilt button held: a slight lean forward.
  float defaultRotation = -0.5f;
  std::string currentLevel;
  int levelIndex = 0;
  /// Seconds upside down left before the flipped menu opens.
  float flippedTimeLeft = 2;
  /// The car's horizontal speed, in world units per second.
  float currentSpeed = 0;
  /// Speed the gauges and effects are scaled by, in world units per second.
  float maxSpeed = 5;
  /// Wheel-motor speed the motors run at now, closing on movement, in degrees per second.
  float acceleration = 0;
  bool gasClicked = false;
  bool shootNow = false;
  /// Seconds between two shots while the shoot button is held.
  float shootingRate = 0.2f;
  /// Seconds since the last shot; the gun is ready once this passes shootingRate. It starts
  /// ready, so the first press of a run fires at once.
  float nextShot = 1e9f;
  bool isBoosting = false;
  /// Seconds of boost left.
  float boostLeft = 500;
  /// Seconds of gas left in the tank.
  float fuelLeft = 100;
  /// Seconds of gas the tank held at the start (a fuel advert fills it up to this again).
  float initialFuel = 0;
  bool outOfBoost = false;
  int turboLevel = 0;
  /// What each bought upgrade level does, from the economy file (set by the car template).
  UpgradeEffects upgrades;
  /// Seconds the dry car stands before the fuel menu opens.
  float fuelMenuDelay = 2;
  /// Zombies the sword cuts before it falls off.
  float swordHealth = 0;
  /// Seconds of crawling left before the too-slow menu opens.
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
  // Found in the car's level scene when the car starts.
  LevelController* levelController = nullptr;
  PauseMenu* pauseMenu = nullptr;
  UiController* uiController = nullptr;
  RunStats* runStats = nullptr;
  /// The gun of the bought weapon level (none without a gun at that level).
  GunController* gunController = nullptr;
  bool gasDown = false, brakeDown = false, rotateLeftDown = false, rotateRightDown = false, shootDown = false,
       turboDown = false;
  /// A press of shoot not yet seen by the car: a tap pressed and released between two of the
  /// car's frames still fires a shot.
  bool shootTapped = false;

  // Lifecycle.
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter2D(Collider2D& other) override;
  /// A zombie cut by the sword takes one point of the sword's health.
  void swordHit() override { swordHealth -= 1; }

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
  /// Adds the run to the saved totals, once: a finished run adds what its results panel
  /// shows, any other run what it has earned so far.
  void saveProgress();
  void unlockLevels();

  /// The level's running time in whole seconds (game time since the level loaded, halves to even).
  static int runningTime();

 private:
  /// The name of the first reference the car cannot run without that is missing, or null.
  const char* missingReference() const;
  void setNeedle(GameObject* needle, float degrees);
  void setFuelLamp(bool on);
  void drive(float step);
  void finishedStep(float step);
};

}  // namespace dv
