#pragma once
// The player's car: turns the six control flags into wheel-motor speeds and a tilt torque,
// burns fuel and boost, moves the gauges, plays the engine, throws smoke and dust, watches
// for the three ways a run fails, fits the bought upgrades, ends the level at the goal and
// fires the gun. One per level, cloned from the template "cars/" + carname.
#include <array>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"
#include "run/LevelEvent.h"

namespace dv {

class GameObject;
class Rigidbody2D;
class WheelJoint2D;
class SpriteRenderer;
class Sprite;
class AudioSource;
class AudioClip;
class ParticleSystem;
class SceneController;
class pausemenu;
class UiController;
class weaponcontroller;

/// Handler of the level-finished event: the run's time in whole seconds, kills and money.
using onLevelFinished = LevelEvent<int, int, int>::Handler;

class carcontroller : public Component {
 public:
  // Set on the car template (may differ per car).
  float speed = 1500;
  int coinreward = 10;
  float torque = 1.25f;
  WheelJoint2D* frontwheel = nullptr;
  WheelJoint2D* backwheel = nullptr;
  GameObject* turbo = nullptr;
  GameObject* muzzileflash = nullptr;
  GameObject* soward = nullptr;
  std::array<GameObject*, 4> weapons{};
  float carSoundVolume = 0.6f;
  uint32_t groundlayer = kAllLayers;
  GameObject* backwheelobject = nullptr;
  SpriteRenderer* frontwheelsimage = nullptr;
  SpriteRenderer* backwheelimage = nullptr;
  std::shared_ptr<Sprite> wheel1, wheel2, wheel3;

  Rigidbody2D* rb = nullptr;
  static int Money;
  static int killedenemes;
  float movment = 0;
  float rotation = 0;
  float defaultrotation = -0.5f;
  std::string currentLevel;
  int levelIndex = 0;
  float timeleft = 2;
  float currentspeed = 0;
  float maxspeed = 5;
  float acceleration = 0;
  bool isgasclicked = false;
  bool ShootNow = false;
  float shootingrate = 0.2f;
  float nextshoot = 0;
  bool istrurbo = false;
  float turboamount = 500;
  float feulleft = 100;
  float initialfeul = 0;
  bool outofboost = false;
  int turbovalue = 0;
  float feulmenudelay = 2;
  float sowardhealth = 0;
  float minVelcityT = 7;
  bool lvlfinished = false;
  bool lvlFinishedUIopened = false;
  int ammocount = 0;
  AudioSource* coinsource = nullptr;
  std::shared_ptr<AudioClip> coinclip;
  AudioSource* engine = nullptr;
  std::shared_ptr<AudioClip> engineclip;
  AudioSource* startengine = nullptr;
  std::shared_ptr<AudioClip> startclip;
  AudioSource* backgroundsource = nullptr;
  std::shared_ptr<AudioClip> backgroundclip;
  AudioSource* BoostSound = nullptr;
  std::shared_ptr<AudioClip> BoostClip;
  ParticleSystem* smoke = nullptr;
  ParticleSystem* dust = nullptr;
  std::array<class Collider2D*, 1> collideresults{};
  ContactFilter2D contactFilter;
  SceneController* sceneController = nullptr;
  pausemenu* pausemenuscript = nullptr;
  UiController* uiController = nullptr;
  weaponcontroller* Weaponscript = nullptr;
  bool gasDown = false, breckDown = false, rotateLeftDown = false, rotateRightDown = false, shootDown = false,
       turboDown = false;

  static LevelEvent<int, int, int> OnLevelFinished;

  // Lifecycle.
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter2D(Collider2D& other) override;

  void CrateSounds();
  void inputmanager();
  void checkStatus();
  void effects();
  void turboo();
  void Display();
  void sound();
  void itemsmanager();
  void shoot();
  void sowardcontroller();
  static void moneycounter(int money);
  void saveProgress();
  void UnlockLevels();

  /// The level's running time in whole seconds (game time since the level loaded, halves to even).
  static int runningTime();

 private:
  void setNeedle(GameObject* needle, float degrees);
  void setFuelLamp(bool on);
  void drive(float step);
  void finishedStep(float step);
};

}  // namespace dv
