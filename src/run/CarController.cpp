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
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/SaveFile.h"
#include "run/GunController.h"
#include "run/LevelController.h"
#include "run/PauseMenu.h"
#include "run/RunKeys.h"
#include "run/UiController.h"
#include "world/Coin.h"
#include "world/Levels.h"
#include "world/RunStats.h"

namespace dv {

namespace {
/// Most torque the wheel motors give, in newton-metres.
constexpr float kMotorTorque = 10000;
/// Wheel-motor speed while boosting, in degrees per second.
constexpr float kBoostSpeed = -2200;

template <typename T>
T* findInScene(Scene& s) {
  return s.findObjectOfType<T>();
}

// Skips the call when the state already matches, as updateBoost() asks for the same state frame
// after frame.
void setActive(GameObject* o, bool on) {
  if (o->activeSelf() != on) o->setActive(on);
}
}  // namespace

int CarController::runningTime() { return static_cast<int>(roundHalfEven(Time::timeSinceLevelLoad())); }

void CarController::setNeedle(GameObject* needle, float degrees) { needle->transform().setLocalRotation(degrees); }

void CarController::setFuelLamp(bool on) { setActive(uiController->fuelLamp, on); }

// The order matters: uiController is tested before its gauges are read, and levelController before
// runStats, which start() leaves null without one. The name returned is therefore the cause and
// not a consequence.
const char* CarController::missingReference() const {
  if (!rb) return "rigid body";
  if (!frontWheel || !backWheel) return "wheel joints";
  if (!levelController) return "level controller";
  if (!runStats) return "run stats of the level controller";
  if (!pauseMenu) return "pause menu";
  if (!uiController) return "driving controls (UiController)";
  if (!uiController->speedometer || !uiController->fuelMeter || !uiController->turboMeter || !uiController->fuelLamp)
    return "gauges and fuel lamp of the driving controls";
  if (!startEngine || !engine || !backgroundSource || !boostSound || !coinSource) return "audio sources";
  if (!smoke || !dust) return "smoke and dust particles";
  if (!backWheelObject || !backWheelObject->getComponent<CircleCollider2D>()) return "back wheel collider";
  if (!frontWheelImage || !backWheelImage) return "wheel pictures";
  if (!turbo || !muzzleFlash || !sword) return "turbo, boost flame or sword";
  return nullptr;
}

void CarController::start() {
  Time::setTimeScale(1);
  currentLevel = gameObject().scene().name();
  rb = gameObject().getComponent<Rigidbody2D>();
  Scene& s = gameObject().scene();
  levelController = findInScene<LevelController>(s);
  runStats = levelController ? levelController->runStats : nullptr;
  pauseMenu = findInScene<PauseMenu>(s);
  uiController = findInScene<UiController>(s);
  if (const char* missing = missingReference()) {
    log::error("{}: the car has no {}; it does not drive", s.name(), missing);
    setEnabled(false);
    return;
  }
  setFuelLamp(false);
  createSounds();
  outOfBoost = false;
  applyLoadout();
  levelFinishedUiOpened = false;
  setNeedle(uiController->fuelMeter, fuelLeft / 300 * (-180));
  contactFilter = ContactFilter2D{};
  contactFilter.setLayerMask(groundLayers);
  collideResults = {};
  // The car's pictures, with the parts its loadout put on, are drawn by the other cores
  // while the rest of its first frame runs.
  if (RenderSystem* render = RenderSystem::current()) render->startPictures(gameObject());
}

void CarController::createSounds() {
  float startLength = startClip ? static_cast<float>(startClip->length()) : 0.5f;
  startEngine->clip = startClip;
  startEngine->volume = carSoundVolume;
  startEngine->loop = false;
  startEngine->play();
  engine->clip = engineClip;
  engine->volume = carSoundVolume;
  engine->loop = true;
  // The engine loop comes in half a second before the start clip ends, so the two overlap: a 2 s
  // clip gives a delay of 1.5 s. Without a clip, or with one shorter than half a second, the delay
  // is 0.
  engine->playDelayed(std::max(0.0f, startLength - 0.5f));
  coinSource->clip = coinClip;
  coinSource->loop = false;
  backgroundSource->clip = backgroundClip;
  backgroundSource->loop = true;
  backgroundSource->volume = 0.6f;
  backgroundSource->playDelayed(std::max(0.0f, startLength - 0.5f));
  boostSound->clip = boostClip;
  boostSound->loop = true;
}

void CarController::update() {
  const float dt = Time::deltaTime();
  if (!levelFinished) {
    // These steps work with the currentSpeed of the frame before, since it is read from the body
    // only after them.
    readInput();
    checkStatus();
    shoot();
    effects();
    updateBoost();
    updateGauges();
    checkSword();
  }
  sound();
  currentSpeed = std::fabs(rb->velocity().x);

  // A finished car burns no more fuel and opens no menu: the results panel is up.
  if (levelFinished) return;

  // Fuel.
  if (fuelLeft >= 0 && gasClicked) {
    // Gas wins over the brake: with the default speed, readInput() may have set movement to 750,
    // and this makes it -1500. A tank at exactly 0 still gets in here once and drops below 0,
    // which brings on the toast in the next branch.
    fuelLeft -= dt;
    movement = -speed;
    setNeedle(uiController->fuelMeter, fuelLeft / 300 * (-180));
    if (fuelLeft < 35) setFuelLamp(true);
  } else if (fuelLeft < 0) {
    if (gasClicked) levelController->showToast(texts::kOutOfFuelToast, 4);
    movement = 0;
  }

  // Dry stop: no fuel and no boost left, the car rolls out and the fuel menu opens.
  if (fuelLeft <= 0 && boostLeft <= 0 && outOfBoost) {
    movement = 0;
    Vec2 v = rb->velocity();
    // The share of speed taken away follows the frame time, 3% in a frame of 0.02 s. The cap at 1
    // makes a very long frame stop the car instead of throwing it backwards.
    float k = std::min(1.0f, dt * 1.5f);
    v = v + (Vec2{0, 0} - v) * k;
    rb->setVelocity(v);
    if (v.x < 0.8f) {
      fuelMenuDelay -= dt;
      if (fuelMenuDelay < 0) {
        pauseMenu->fuelMenu();
        // Starts the wait over, so a car that is still dry after the menu closes gets it again
        // after two more seconds of game time.
        fuelMenuDelay = 2;
      }
    }
  }
}

// While the gas is held, movement keeps its value from the last frame, and effects() relies on
// that because it runs before update() sets it anew. Without gas it drops to 0 and the motors let
// go unless a later step asks for a speed.
void CarController::readInput() {
  if (gasDown) {
    gasClicked = true;
  } else {
    movement = 0;
    gasClicked = false;
  }
  if (brakeDown) movement = speed * 0.5f;
  // Left wins when both tilt buttons are held.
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
      pauseMenu->flippedMenu();
    }
  }
  // Too slow: crawling with fuel left.
  if (currentSpeed <= 1 && fuelLeft > 0) {
    // Seven seconds of unbroken crawling open the menu; the warning starts at 4 left, three
    // seconds in. Unlike the flipped time, this countdown is refilled as soon as the car passes
    // speed 1 or the tank is empty.
    slowTimeLeft -= dt;
    if (slowTimeLeft <= 4) levelController->showToast(texts::kTooSlowToast, 1);
    if (slowTimeLeft <= 0) pauseMenu->tooSlowMenu();
    // Holds back LevelController::spawnZombies() while the car crawls.
    runStats->canSpawn = false;
  } else {
    slowTimeLeft = 7;
    runStats->canSpawn = true;
  }
}

void CarController::updateBoost() {
  if (isBoosting && boostLeft > 0) {
    boostLeft -= Time::deltaTime();
    setActive(muzzleFlash, true);
    movement = kBoostSpeed;
    if (!boostSound->isPlaying()) boostSound->play();
  } else {
    setActive(muzzleFlash, false);
    // outOfBoost latches, so the toast comes once and the dry stop in update() may begin. A car
    // without turbo has it set from the start and shows no toast.
    if (!outOfBoost && turboLevel > 0 && boostLeft <= 0) {
      levelController->showToast(texts::kOutOfBoost, 1);
      outOfBoost = true;
    }
    if (boostSound->isPlaying()) boostSound->pause();
  }
}

void CarController::effects() {
  smoke->rateOverTime = currentSpeed / maxSpeed + 0.2f;
  // One result slot is enough: only whether the back wheel touches the ground counts, not what it
  // touches.
  int found = backWheelObject->getComponent<CircleCollider2D>()->overlapCollider(contactFilter, collideResults);
  if (found == 0) {
    dust->rateOverTime = 0;
    return;
  }
  float wheelSpeed = std::fabs(frontWheel->jointSpeed());
  if (movement < 0) {
    dust->rateOverTime = wheelSpeed / 50;
    dust->shapeRotation = {0, -50, 0};
  } else if (movement > 0) {
    dust->rateOverTime = wheelSpeed / 50;
    dust->shapeRotation = {0, 50, 0};
  }
}

void CarController::updateGauges() {
  // Speed 5 at the default maxSpeed turns the needle to -45 degrees, and a half turn needs 20. The
  // boost needle below makes its half turn at 40 seconds.
  setNeedle(uiController->speedometer, currentSpeed * 0.25f / maxSpeed * (-180));
  setNeedle(uiController->turboMeter, boostLeft / 40 * (-180));
}

void CarController::sound() {
  // The pitch stays at 1 up to maxSpeed, then rises with speed: with the default 5, speed 10 gives
  // 2, and from 20 on it is held at 4.
  engine->pitch = std::clamp(currentSpeed / maxSpeed, 1.0f, 4.0f);
}

void CarController::fixedUpdate() {
  const float step = Time::deltaTime();
  if (levelFinished)
    finishedStep(step);
  else
    drive(step);
}

void CarController::drive(float step) {
  if (movement != 0) {
    frontWheel->setUseMotor(true);
    backWheel->setUseMotor(true);
    // Closes part of the gap in each step, so the wheels spin up smoothly. With steps of 0.02 s
    // the share is 4%: from 0 towards -1500 the first step gives -60, the second -117.6. The value
    // is kept while the motors are off, so the next press goes on from there.
    acceleration = acceleration + (movement - acceleration) * std::min(1.0f, 2 * step);
    if (movement > 0) {
      backWheel->setMotor({acceleration, kMotorTorque});
      frontWheel->setMotor({acceleration, kMotorTorque});
    } else {
      backWheel->setMotor({acceleration, kMotorTorque});
      // Driving forward, the front wheel is asked for 30% more speed than the back one, -1950
      // against -1500; in reverse both get the same.
      frontWheel->setMotor({acceleration * 1.3f, kMotorTorque});
    }
  } else {
    frontWheel->setUseMotor(false);
    backWheel->setUseMotor(false);
  }
  // Acts on the body and not through the wheels, so tilting works in the air too.
  rb->addTorque(rotation * torque * step);
  rb->addForce({0, -18});
}

void CarController::finishedStep(float step) {
  levelController->showToast(texts::kMissionDone, 4);
  frontWheel->setUseMotor(false);
  backWheel->setUseMotor(false);
  Vec2 v = rb->velocity();
  // Only the horizontal speed is damped, so gravity still brings an airborne car down. A step of
  // 0.02 s takes 2% off.
  v.x = v.x + (0 - v.x) * std::min(1.0f, step);
  rb->setVelocity(v);
  runStats->cameraZoomOut = true;
  // The results wait until the car has almost rolled out. The flag keeps later steps from
  // unlocking and raising the event again.
  if (v.x <= 3 && !levelFinishedUiOpened) {
    levelFinishedUiOpened = true;
    unlockLevels();
  }
}

void CarController::onTriggerEnter2D(Collider2D& other) {
  GameObject& o = other.gameObject();
  // Coins touched while the car rolls out after the goal still count, because unlockLevels() reads
  // the money only once the car is slow.
  if (o.tag == tags::kGoal) {
    levelFinished = true;
    runStats->goalReached = true;
  } else if (o.tag == tags::kCoin) {
    runStats->addMoney(coinReward);
    if (auto* coin = o.getComponent<Coin>()) coin->isCollected = true;
    coinSource->play();
  }
}

void CarController::saveProgress() {
  // Marked before banking, so a second call from another way out of the run adds nothing.
  if (runStats->banked) return;
  runStats->banked = true;
  if (runStats->resultsShown)
    levelController->bankScore(runStats->resultMoney, runStats->resultKills, runStats->resultTime);
  else
    levelController->bankScore(runStats->money, runStats->kills, runningTime());
}

void CarController::unlockLevels() {
  // Finishing a level unlocks the next one; the last level has none after it.
  if (int a = levels::numberOf(currentLevel); a >= 1 && a < levels::kCount) {
    levelIndex = a + 1;
    levelController->saveFile->saveInt(keys::unlockKey(levelIndex), 1);
    levelController->saveFile->saveString(keys::kNextLevel, levels::sceneName(levelIndex));
  }
  engine->stop();
  backgroundSource->stop();
  int t = runningTime();
  const int kills = runStats->kills, money = runStats->money;
  // The results are fixed before the event goes out, so a listener that calls saveProgress() banks
  // these very numbers, whatever the counters do afterwards.
  runStats->resultsShown = true;
  runStats->resultTime = t;
  runStats->resultKills = kills;
  runStats->resultMoney = money;
  // The unlock reaches the disk now: a game killed on the results screen keeps it.
  levelController->saveFile->sync();
  log::info("level finished: {} in {} s, {} kills, {} money (saved)", currentLevel, t, kills, money);
  report::event(keys::kLevelFinishedEvent, {{keys::kLevelField, currentLevel},
                                            {keys::kTimeField, t},
                                            {keys::kKillsField, kills},
                                            {keys::kMoneyField, money}});
  runStats->levelFinished.raise(t, kills, money);
}

void CarController::applyLoadout() {
  // A level outside 1 to 3, such as a stored 7, counts as not bought. This keeps the [level - 1]
  // lookups below within 0 to 2 and the weapons index within 0 to 3.
  auto level = [this](const char* item) {
    int v = levelController->saveFile->loadInt(keys::upgradeKey(levelController->carName, item), 0);
    return (v >= 1 && v <= 3) ? v : 0;
  };
  const UpgradeEffects& up = upgrades;
  // Turbo.
  int t = level(keys::items::kTurbo);
  turboLevel = t;
  if (t > 0) {
    boostLeft = up.boost[t - 1];
    setActive(turbo, true);
  } else {
    boostLeft = 0;
    setActive(turbo, false);
    // Without turbo there is no boost to wait for, and the dry stop in update() requires this
    // flag.
    outOfBoost = true;
  }
  // Wheels.
  int w = level(keys::items::kWheels);
  if (w > 0) {
    const std::shared_ptr<Sprite>& pic = w == 1 ? wheel1 : w == 2 ? wheel2 : wheel3;
    frontWheelImage->sprite = pic;
    backWheelImage->sprite = pic;
  }
  // Suspension: the back wheel's spring, stiffer, on both wheels.
  int su = level(keys::items::kSuspension);
  if (su > 0) {
    // The front wheel receives the back wheel's whole suspension, not just the stiffer frequency,
    // so its own settings are replaced.
    JointSuspension2D s = backWheel->suspension();
    s.frequency *= up.springFactor[su - 1];
    backWheel->setSuspension(s);
    frontWheel->setSuspension(s);
  }
  // Engine.
  int e = level(keys::items::kEngine);
  if (e > 0) speed = up.engineSpeed[e - 1];
  // Tank.
  int tk = level(keys::items::kTank);
  fuelLeft = tk > 0 ? up.fuel[tk - 1] : up.stockFuel;
  // Sword.
  int sw = level(keys::items::kSword);
  if (sw > 0) {
    setActive(sword, true);
    swordHealth = up.swordHealth[sw - 1];
  } else {
    setActive(sword, false);
  }
  // Gun.
  int g = level(keys::items::kWeapons);
  ammoCount = g > 0 ? up.ammo[g - 1] : up.stockAmmo;
  // Level 0 has a slot as well, for a gun that comes with the car; an empty slot leaves
  // gunController null.
  if (GameObject* gun = weapons[static_cast<size_t>(g)]) {
    gun->setActive(true);
    gunController = gun->getComponentInChildren<GunController>(true);
  }
  initialFuel = fuelLeft;
}

void CarController::shoot() {
  // A tap shorter than a frame is a press all the same; a press while a menu has stopped the
  // game is dropped rather than fired on resume.
  const bool wanted = (shootNow || shootTapped) && !runStats->paused;
  // Dropped even when the gun is still reloading, so a tap is not kept for a later frame.
  shootTapped = false;
  if (wanted && ammoCount <= 0) {
    levelController->showToast(texts::kOutOfAmmo, 2);
    return;
  }
  // The gun reloads whether or not the button is held, so a tap after a pause fires at once
  // and holding it fires once every shootingRate (and a frame).
  if (wanted && nextShot > shootingRate) {
    if (gunController) gunController->fireShot();  // a weapon level without a gun shoots blanks
    nextShot = 0;
    ammoCount -= 1;
  } else if (nextShot <= shootingRate) {
    nextShot += Time::deltaTime();
  }
}

void CarController::checkSword() {
  // A car without a sword has health 0 and also passes here, but its sword was switched off in
  // applyLoadout(). The parent and body type tests make the detaching happen once, though this
  // runs every frame.
  if (swordHealth > 0) return;
  if (sword->parent()) sword->setParent(nullptr, true);
  if (auto* body = sword->getComponent<Rigidbody2D>(); body && body->bodyType() != RigidbodyType2D::Dynamic)
    body->setBodyType(RigidbodyType2D::Dynamic);
}

}  // namespace dv
