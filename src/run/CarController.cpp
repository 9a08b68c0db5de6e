#include "run/CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Report.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/SaveFile.h"
#include "run/LevelController.h"
#include "run/UiController.h"
#include "run/PauseMenu.h"
#include "run/GunController.h"
#include "world/CameraFollow.h"
#include "world/Coin.h"
#include "world/Levels.h"

namespace dv {

int CarController::runMoney = 0;
int CarController::runKills = 0;
LevelEvent<int, int, int> CarController::levelFinishedEvent;

namespace {
constexpr float kMotorTorque = 10000;
constexpr float kBoostSpeed = -2200;

template <typename T>
T* findInScene(Scene& s) {
  return s.findObjectOfType<T>();
}

void setActive(GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}
}  // namespace

int CarController::runningTime() { return static_cast<int>(roundHalfEven(Time::timeSinceLevelLoad())); }

void CarController::setNeedle(GameObject* needle, float degrees) {
  if (needle) needle->transform().setLocalRotation(degrees);
}

void CarController::setFuelLamp(bool on) {
  if (uiController) setActive(uiController->fuelLamp, on);
}

void CarController::start() {
  Time::setTimeScale(1);
  currentLevel = gameObject().scene().name();
  rb = gameObject().getComponent<Rigidbody2D>();
  Scene& s = gameObject().scene();
  levelController = findInScene<LevelController>(s);
  pauseMenu = findInScene<PauseMenu>(s);
  uiController = findInScene<UiController>(s);
  setFuelLamp(false);
  runMoney = 0;
  runKills = 0;
  createSounds();
  outOfBoost = false;
  applyLoadout();
  levelFinishedUiOpened = false;
  if (uiController) setNeedle(uiController->fuelMeter, fuelLeft / 300 * (-180));
  contactFilter = ContactFilter2D{};
  contactFilter.setLayerMask(groundLayers);
  collideResults = {};
}

void CarController::createSounds() {
  float startLength = startClip ? static_cast<float>(startClip->length()) : 0.5f;
  if (startEngine) {
    startEngine->clip = startClip;
    startEngine->volume = carSoundVolume;
    startEngine->loop = false;
    startEngine->play();
  }
  if (engine) {
    engine->clip = engineClip;
    engine->volume = carSoundVolume;
    engine->loop = true;
    engine->playDelayed(std::max(0.0f, startLength - 0.5f));
  }
  if (coinSource) {
    coinSource->clip = coinClip;
    coinSource->loop = false;
  }
  if (backgroundSource) {
    backgroundSource->clip = backgroundClip;
    backgroundSource->loop = true;
    backgroundSource->volume = 0.6f;
    backgroundSource->playDelayed(std::max(0.0f, startLength - 0.5f));
  }
  if (boostSound) {
    boostSound->clip = boostClip;
    boostSound->loop = true;
  }
}

void CarController::update() {
  const float dt = Time::deltaTime();
  if (!levelFinished) {
    readInput();
    checkStatus();
    shoot();
    effects();
    updateBoost();
    updateGauges();
    checkSword();
  }
  sound();
  if (rb) currentSpeed = std::fabs(rb->velocity().x);

  // Fuel.
  if (fuelLeft >= 0 && gasClicked) {
    fuelLeft -= dt;
    movement = -speed;
    if (uiController) setNeedle(uiController->fuelMeter, fuelLeft / 300 * (-180));
    if (fuelLeft < 35) setFuelLamp(true);
  } else if (fuelLeft < 0) {
    if (gasClicked && levelController) levelController->showToast("Out of Fuel", 4);
    movement = 0;
  }

  // Dry stop: no fuel and no boost left, the car rolls out and the fuel menu opens.
  if (fuelLeft <= 0 && boostLeft <= 0 && outOfBoost) {
    movement = 0;
    if (rb) {
      Vec2 v = rb->velocity();
      float k = std::min(1.0f, dt * 1.5f);
      v = v + (Vec2{0, 0} - v) * k;
      rb->setVelocity(v);
      if (v.x < 0.8f) {
        fuelMenuDelay -= dt;
        if (fuelMenuDelay < 0) {
          if (pauseMenu) pauseMenu->fuelMenu();
          fuelMenuDelay = 2;
        }
      }
    }
  }
}

void CarController::readInput() {
  if (gasDown) {
    gasClicked = true;
  } else {
    movement = 0;
    gasClicked = false;
  }
  if (brakeDown) movement = speed * 0.5f;
  rotation = rotateLeftDown ? 3.0f : rotateRightDown ? -3.0f : defaultRotation;
  isBoosting = turboDown;
  shootNow = shootDown;
}

void CarController::checkStatus() {
  const float dt = Time::deltaTime();
  // Flipped: the roof points down and the car has nearly stopped. The time adds up over the run.
  Vec2 up = transform().up();
  if (up.y < 0 && currentSpeed <= 5) {
    flippedTimeLeft -= dt;
    if (flippedTimeLeft < 0) {
      flippedTimeLeft = 2;
      if (pauseMenu) pauseMenu->flippedMenu();
    }
  }
  // Too slow: crawling with fuel left.
  if (currentSpeed <= 1 && fuelLeft > 0) {
    slowTimeLeft -= dt;
    if (slowTimeLeft <= 4 && levelController) levelController->showToast("TOO SLOW", 1);
    if (slowTimeLeft <= 0 && pauseMenu) pauseMenu->tooSlowMenu();
    LevelController::canSpawn = false;
  } else {
    slowTimeLeft = 7;
    LevelController::canSpawn = true;
  }
}

void CarController::updateBoost() {
  if (isBoosting && boostLeft > 0) {
    boostLeft -= Time::deltaTime();
    setActive(muzzleFlash, true);
    movement = kBoostSpeed;
    if (boostSound && !boostSound->isPlaying()) boostSound->play();
  } else {
    setActive(muzzleFlash, false);
    if (!outOfBoost && turboLevel > 0 && boostLeft <= 0) {
      if (levelController) levelController->showToast("Out Of Boost", 1);
      outOfBoost = true;
    }
    if (boostSound && boostSound->isPlaying()) boostSound->pause();
  }
}

void CarController::effects() {
  if (smoke) smoke->rateOverTime = currentSpeed / maxSpeed + 0.2f;
  if (!dust) return;
  int found = 0;
  if (backWheelObject)
    if (auto* wheel = backWheelObject->getComponent<CircleCollider2D>())
      found = wheel->overlapCollider(contactFilter, collideResults);
  if (found == 0) {
    dust->rateOverTime = 0;
    return;
  }
  float wheelSpeed = frontWheel ? std::fabs(frontWheel->jointSpeed()) : 0;
  if (movement < 0) {
    dust->rateOverTime = wheelSpeed / 50;
    dust->shapeRotation = {0, -50, 0};
  } else if (movement > 0) {
    dust->rateOverTime = wheelSpeed / 50;
    dust->shapeRotation = {0, 50, 0};
  }
}

void CarController::updateGauges() {
  if (!uiController) return;
  setNeedle(uiController->speedometer, currentSpeed * 0.25f / maxSpeed * (-180));
  setNeedle(uiController->turboMeter, boostLeft / 40 * (-180));
}

void CarController::sound() {
  if (engine) engine->pitch = std::clamp(currentSpeed / maxSpeed, 1.0f, 4.0f);
}

void CarController::fixedUpdate() {
  const float step = Time::deltaTime();
  if (levelFinished)
    finishedStep(step);
  else
    drive(step);
}

void CarController::drive(float step) {
  if (movement != 0 && frontWheel && backWheel) {
    frontWheel->setUseMotor(true);
    backWheel->setUseMotor(true);
    acceleration = acceleration + (movement - acceleration) * std::min(1.0f, 2 * step);
    if (movement > 0) {
      backWheel->setMotor({acceleration, kMotorTorque});
      frontWheel->setMotor({acceleration, kMotorTorque});
    } else {
      backWheel->setMotor({acceleration, kMotorTorque});
      frontWheel->setMotor({acceleration * 1.3f, kMotorTorque});
    }
  } else if (frontWheel && backWheel) {
    frontWheel->setUseMotor(false);
    backWheel->setUseMotor(false);
  }
  if (rb) {
    rb->addTorque(rotation * torque * step);
    rb->addForce({0, -18});
  }
}

void CarController::finishedStep(float step) {
  if (levelController) levelController->showToast("Mission Done", 4);
  if (frontWheel) frontWheel->setUseMotor(false);
  if (backWheel) backWheel->setUseMotor(false);
  float vx = 0;
  if (rb) {
    Vec2 v = rb->velocity();
    v.x = v.x + (0 - v.x) * std::min(1.0f, step);
    rb->setVelocity(v);
    vx = v.x;
  }
  CameraFollow::cameraZoomOut = true;
  if (vx <= 3 && !levelFinishedUiOpened) {
    levelFinishedUiOpened = true;
    unlockLevels();
  }
}

void CarController::onTriggerEnter2D(Collider2D& other) {
  GameObject& o = other.gameObject();
  if (o.tag == "Goal") {
    levelFinished = true;
  } else if (o.tag == "coin") {
    runMoney += coinReward;
    if (auto* coin = o.getComponent<Coin>()) coin->isCollected = true;
    if (coinSource) coinSource->play();
  }
}

void CarController::addMoney(int money) { runMoney += money; }

void CarController::saveProgress() {
  if (levelController) levelController->bankScore(runMoney, runKills, runningTime());
}

void CarController::unlockLevels() {
  // Finishing a level unlocks the next one; the last level has none after it.
  if (int a = levels::numberOf(currentLevel); a >= 1 && a < levels::kCount) {
    levelIndex = a + 1;
    if (levelController && levelController->saveFile) {
      levelController->saveFile->saveInt("level1:" + std::to_string(levelIndex), 1);
      levelController->saveFile->saveString("nextlevel", levels::sceneName(levelIndex));
    }
  }
  if (engine) engine->stop();
  if (backgroundSource) backgroundSource->stop();
  int t = runningTime();
  report::event("level_finished", {{"level", currentLevel}, {"time", t}, {"kills", runKills}, {"money", runMoney}});
  levelFinishedEvent.raise(t, runKills, runMoney);
}

void CarController::applyLoadout() {
  auto level = [this](const char* item) {
    int v = 0;
    if (levelController && levelController->saveFile)
      v = levelController->saveFile->loadInt(levelController->carName + "/" + item, 0);
    return (v >= 1 && v <= 3) ? v : 0;
  };
  const UpgradeEffects& up = upgrades;
  // Turbo.
  int t = level("Turbo");
  turboLevel = t;
  if (t > 0) {
    boostLeft = up.boost[t - 1];
    setActive(turbo, true);
  } else {
    boostLeft = 0;
    setActive(turbo, false);
    outOfBoost = true;
  }
  // Wheels.
  int w = level("Wheels");
  if (w > 0) {
    const std::shared_ptr<Sprite>& pic = w == 1 ? wheel1 : w == 2 ? wheel2 : wheel3;
    if (frontWheelImage) frontWheelImage->sprite = pic;
    if (backWheelImage) backWheelImage->sprite = pic;
  }
  // Suspension: the back wheel's spring, stiffer, on both wheels.
  int su = level("Suspension");
  if (su > 0 && backWheel && frontWheel) {
    JointSuspension2D s = backWheel->suspension();
    s.frequency *= up.springFactor[su - 1];
    backWheel->setSuspension(s);
    frontWheel->setSuspension(s);
  }
  // Engine.
  int e = level("Engine");
  if (e > 0) speed = up.engineSpeed[e - 1];
  // Tank.
  int tk = level("Tank");
  fuelLeft = tk > 0 ? up.fuel[tk - 1] : up.stockFuel;
  // Sword.
  int sw = level("soward");
  if (sw > 0) {
    setActive(sword, true);
    swordHealth = up.swordHealth[sw - 1];
  } else {
    setActive(sword, false);
  }
  // Gun.
  int g = level("Weapons");
  ammoCount = g > 0 ? up.ammo[g - 1] : up.stockAmmo;
  if (GameObject* gun = weapons[static_cast<size_t>(g)]) {
    gun->setActive(true);
    gunController = gun->getComponentInChildren<GunController>(true);
  }
  initialFuel = fuelLeft;
}

void CarController::shoot() {
  if (!shootNow) return;
  if (ammoCount <= 0) {
    if (levelController) levelController->showToast("Out Of Ammo", 2);
    return;
  }
  if (nextShot > shootingRate) {
    if (gunController) gunController->fireShot();
    nextShot = 0;
    ammoCount -= 1;
  } else {
    nextShot += Time::deltaTime();
  }
}

void CarController::checkSword() {
  if (swordHealth > 0 || !sword) return;
  if (sword->parent()) sword->setParent(nullptr, true);
  if (auto* body = sword->getComponent<Rigidbody2D>(); body && body->bodyType() != RigidbodyType2D::Dynamic)
    body->setBodyType(RigidbodyType2D::Dynamic);
}

}  // namespace dv
