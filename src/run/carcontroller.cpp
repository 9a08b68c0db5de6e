/*
 * Drives the player's car through a level, from the control flags to the finish. Each update turns
 * the flags into movment and rotation, checks for failure and spends ammunition, boost and fuel;
 * fixedUpdate then applies the two values to the wheel motors and the body. Forward is negative in
 * movment, braking positive. Touching the goal sets lvlfinished, which stops the input handling
 * and switches the physics step to a slow roll-out that ends in UnlockLevels. Money and kills are
 * static, so start resets them for each run.
 */
#include "run/carcontroller.h"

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
#include "run/SceneController.h"
#include "run/UiController.h"
#include "run/pausemenu.h"
#include "run/weaponcontroller.h"
#include "world/camira_controller.h"
#include "world/coinconroller.h"

namespace dv {

int carcontroller::Money = 0;
int carcontroller::killedenemes = 0;
LevelEvent<int, int, int> carcontroller::OnLevelFinished;

namespace {
constexpr int kLevels = 45;  // LockLevel.levels
constexpr float kMotorTorque = 10000;
constexpr float kBoostSpeed = -2200;

template <typename T>
T* findInScene(Scene& s) {
  return s.findObjectOfType<T>();
}

// Skips the call when the state already matches, because turboo asks for the same state frame
// after frame.
void setActive(GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}
}  // namespace

// Halves go to the even second: 62.5 gives 62 and 63.5 gives 64.
int carcontroller::runningTime() { return static_cast<int>(roundHalfEven(Time::timeSinceLevelLoad())); }

void carcontroller::setNeedle(GameObject* needle, float degrees) {
  if (needle) needle->transform().setLocalRotation(degrees);
}

void carcontroller::setFuelLamp(bool on) {
  if (uiController) setActive(uiController->feullamp, on);
}

void carcontroller::start() {
  Time::setTimeScale(1);
  currentLevel = gameObject().scene().name();
  rb = gameObject().getComponent<Rigidbody2D>();
  Scene& s = gameObject().scene();
  // Looked up before itemsmanager, which reads the bought upgrades through sceneController;
  // without it every item counts as not bought.
  sceneController = findInScene<SceneController>(s);
  pausemenuscript = findInScene<pausemenu>(s);
  uiController = findInScene<UiController>(s);
  setFuelLamp(false);
  Money = 0;
  killedenemes = 0;
  CrateSounds();
  // Has to come before itemsmanager, which sets it to true for a car without a turbo. Cleared
  // afterwards, it would stay false on such a car and the out-of-fuel menu would never open.
  outofboost = false;
  itemsmanager();
  lvlFinishedUIopened = false;
  // Placed after itemsmanager has filled the tank. The scale is 300 seconds over 180 degrees, so a
  // tank of 30 puts the needle at -18.
  if (uiController) setNeedle(uiController->feulmeter, feulleft / 300 * (-180));
  contactFilter = ContactFilter2D{};
  contactFilter.setLayerMask(groundlayer);
  collideresults = {};
}

void carcontroller::CrateSounds() {
  float startLength = startclip ? static_cast<float>(startclip->length()) : 0.5f;
  if (startengine) {
    startengine->clip = startclip;
    startengine->volume = carSoundVolume;
    startengine->loop = false;
    startengine->play();
  }
  if (engine) {
    engine->clip = engineclip;
    engine->volume = carSoundVolume;
    engine->loop = true;
    // The running loop starts half a second before the start clip ends, so the two overlap: a 2
    // second clip gives a delay of 1.5. Without a clip the length counts as 0.5 and the loop
    // starts at once.
    engine->playDelayed(std::max(0.0f, startLength - 0.5f));
  }
  if (coinsource) {
    coinsource->clip = coinclip;
    coinsource->loop = false;
  }
  if (backgroundsource) {
    backgroundsource->clip = backgroundclip;
    backgroundsource->loop = true;
    backgroundsource->volume = 0.6f;
    backgroundsource->playDelayed(std::max(0.0f, startLength - 0.5f));
  }
  if (BoostSound) {
    BoostSound->clip = BoostClip;
    BoostSound->loop = true;
  }
}

void carcontroller::update() {
  const float dt = Time::deltaTime();
  if (!lvlfinished) {
    inputmanager();
    checkStatus();
    shoot();
    effects();
    turboo();
    Display();
    sowardcontroller();
  }
  sound();
  // Only horizontal speed counts, so a car falling straight down reads 0. The checks above have
  // used the value of the frame before.
  if (rb) currentspeed = std::fabs(rb->velocity().x);

  // Fuel.
  if (feulleft >= 0 && isgasclicked) {
    // Fuel is measured in seconds of held gas, so a tank of 30 lasts 30 seconds of driving.
    feulleft -= dt;
    // Written after inputmanager, so gas wins over a brake held at the same time.
    movment = -speed;
    if (uiController) setNeedle(uiController->feulmeter, feulleft / 300 * (-180));
    // The smallest tanks start below this mark, so with 30 seconds of fuel the lamp lights on the
    // first press of the gas.
    if (feulleft < 35) setFuelLamp(true);
  } else if (feulleft < 0) {
    if (isgasclicked && sceneController) sceneController->showToast("Out of Fuel", 4);
    movment = 0;
  }

  // Dry stop: no fuel and no boost left, the car rolls out and the fuel menu opens.
  if (feulleft <= 0 && turboamount <= 0 && outofboost) {
    movment = 0;
    if (rb) {
      Vec2 v = rb->velocity();
      // Takes off a share of the speed per frame, 3% at 0.02 seconds; the cap keeps a long frame
      // from pushing the car backwards.
      float k = std::min(1.0f, dt * 1.5f);
      v = v + (Vec2{0, 0} - v) * k;
      rb->setVelocity(v);
      if (v.x < 0.8f) {
        feulmenudelay -= dt;
        if (feulmenudelay < 0) {
          if (pausemenuscript) pausemenuscript->feulmenu();
          // Re-armed so that a car still dry after the menu closes gets another 2 seconds before
          // it opens again.
          feulmenudelay = 2;
        }
      }
    }
  }
}

void carcontroller::inputmanager() {
  if (gasDown) {
    isgasclicked = true;
  } else {
    movment = 0;
    isgasclicked = false;
  }
  // Half the drive speed in the opposite direction: with a speed of 1500 the brake asks for +750.
  if (breckDown) movment = speed * 0.5f;
  // Left wins when both tilt buttons are held. With neither, the car still gets the small constant
  // tilt of defaultrotation.
  rotation = rotateLeftDown ? 3.0f : rotateRightDown ? -3.0f : defaultrotation;
  istrurbo = turboDown;
  ShootNow = shootDown;
}

void carcontroller::checkStatus() {
  const float dt = Time::deltaTime();
  // Flipped: the roof points down and the car has nearly stopped. The time adds up over the run.
  Vec2 up = transform().up();
  if (up.y < 0 && currentspeed <= 5) {
    timeleft -= dt;
    if (timeleft < 0) {
      // Must be set before the call: deadmenu raises it to 6 when it newly opens, and setting it
      // afterwards would undo that.
      timeleft = 2;
      if (pausemenuscript) pausemenuscript->deadmenu();
    }
  }
  // Too slow: crawling with fuel left.
  if (currentspeed <= 1 && feulleft > 0) {
    // An unbroken crawl of 7 seconds fails the run, with the warning from 3 seconds on; one frame
    // above speed 1 starts the count afresh. After a resume the count begins at 10. While it runs,
    // enemy spawning is off.
    minVelcityT -= dt;
    if (minVelcityT <= 4 && sceneController) sceneController->showToast("TOO SLOW", 1);
    if (minVelcityT <= 0 && pausemenuscript) pausemenuscript->toslowmenu();
    SceneController::canspawn = false;
  } else {
    // Also reached by a standing car with an empty tank, which is left to the fuel menu in update.
    minVelcityT = 7;
    SceneController::canspawn = true;
  }
}

void carcontroller::turboo() {
  if (istrurbo && turboamount > 0) {
    turboamount -= Time::deltaTime();
    setActive(muzzileflash, true);
    movment = kBoostSpeed;
    if (BoostSound && !BoostSound->isPlaying()) BoostSound->play();
  } else {
    setActive(muzzileflash, false);
    if (!outofboost && turbovalue > 0 && turboamount <= 0) {
      if (sceneController) sceneController->showToast("Out Of Boost", 1);
      // Latches so the toast shows once, and tells the dry-stop check in update that no boost is
      // left to wait for.
      outofboost = true;
    }
    if (BoostSound && BoostSound->isPlaying()) BoostSound->pause();
  }
}

void carcontroller::effects() {
  // The 0.2 keeps some smoke at a standstill; at maxspeed the rate is 1.2.
  if (smoke) smoke->rateOverTime = currentspeed / maxspeed + 0.2f;
  if (!dust) return;
  int found = 0;
  if (backwheelobject)
    if (auto* wheel = backwheelobject->getComponent<CircleCollider2D>())
      found = wheel->overlapCollider(contactFilter, collideresults);
  // Only whether the back wheel touches the ground layer matters, so one result slot is enough. In
  // the air there is no dust.
  if (found == 0) {
    dust->rateOverTime = 0;
    return;
  }
  float wheelSpeed = frontwheel ? std::fabs(frontwheel->jointSpeed()) : 0;
  if (movment < 0) {
    dust->rateOverTime = wheelSpeed / 50;
    dust->shapeRotation = {0, -50, 0};
  } else if (movment > 0) {
    dust->rateOverTime = wheelSpeed / 50;
    dust->shapeRotation = {0, 50, 0};
  }
}

void carcontroller::Display() {
  if (!uiController) return;
  // A full sweep of 180 degrees takes four times maxspeed: with maxspeed 5, a speed of 5 gives -45
  // and 20 gives -180.
  setNeedle(uiController->speedometer, currentspeed * 0.25f / maxspeed * (-180));
  setNeedle(uiController->turbometer, turboamount / 40 * (-180));
}

void carcontroller::sound() {
  // The pitch stays at 1 up to maxspeed, then rises with the speed to 4 at four times maxspeed.
  if (engine) engine->pitch = std::clamp(currentspeed / maxspeed, 1.0f, 4.0f);
}

void carcontroller::fixedUpdate() {
  const float step = Time::deltaTime();
  if (lvlfinished)
    finishedStep(step);
  else
    drive(step);
}

void carcontroller::drive(float step) {
  if (movment != 0 && frontwheel && backwheel) {
    frontwheel->setUseMotor(true);
    backwheel->setUseMotor(true);
    // Despite its name this is the motor speed, easing towards movment: at a step of 0.02 it
    // closes 4% of the gap, so from 0 towards -1500 the first step gives -60. It is kept while the
    // motors are off, and the next press continues from it.
    acceleration = acceleration + (movment - acceleration) * std::min(1.0f, 2 * step);
    if (movment > 0) {
      backwheel->setMotor({acceleration, kMotorTorque});
      frontwheel->setMotor({acceleration, kMotorTorque});
    } else {
      backwheel->setMotor({acceleration, kMotorTorque});
      // Driving forward, the front wheel is asked to turn 1.3 times as fast as the back one: -1500
      // becomes -1950.
      frontwheel->setMotor({acceleration * 1.3f, kMotorTorque});
    }
  } else if (frontwheel && backwheel) {
    frontwheel->setUseMotor(false);
    backwheel->setUseMotor(false);
  }
  if (rb) {
    // Applied whether or not the motors run, so the car can be tilted without fuel and in the air.
    rb->addTorque(rotation * torque * step);
    rb->addForce({0, -18});
  }
}

void carcontroller::finishedStep(float step) {
  if (sceneController) sceneController->showToast("Mission Done", 4);
  if (frontwheel) frontwheel->setUseMotor(false);
  if (backwheel) backwheel->setUseMotor(false);
  float vx = 0;
  if (rb) {
    Vec2 v = rb->velocity();
    v.x = v.x + (0 - v.x) * std::min(1.0f, step);
    rb->setVelocity(v);
    vx = v.x;
  }
  camira_controller::camerazomeout = true;
  if (vx <= 3 && !lvlFinishedUIopened) {
    // Set so that UnlockLevels runs once, though this step repeats for as long as the scene lasts.
    lvlFinishedUIopened = true;
    UnlockLevels();
  }
}

void carcontroller::onTriggerEnter2D(Collider2D& other) {
  GameObject& o = other.gameObject();
  if (o.tag == "Goal") {
    // Only raises the flag; the next fixedUpdate takes the finishing path.
    lvlfinished = true;
  } else if (o.tag == "coin") {
    Money += coinreward;
    if (auto* coin = o.getComponent<coinconroller>()) coin->iscollected = true;
    if (coinsource) coinsource->play();
  }
}

void carcontroller::moneycounter(int money) { Money += money; }

void carcontroller::saveProgress() {
  // Scorecounter takes money first and time last, the reverse of OnLevelFinished. All are ints, so
  // a mix-up would compile.
  if (sceneController) sceneController->Scorecounter(Money, killedenemes, runningTime());
}

// Finishing "Level1.7" stores "level1:8" as 1 and "Level1.8" as the next level. The loop stops at
// 44, so the last level unlocks nothing and leaves nextlevel as it was.
void carcontroller::UnlockLevels() {
  for (int a = 1; a < kLevels; ++a) {
    if (currentLevel == "Level1." + std::to_string(a)) {
      levelIndex = a + 1;
      if (sceneController && sceneController->es3File) {
        sceneController->es3File->saveInt("level1:" + std::to_string(levelIndex), 1);
        sceneController->es3File->saveString("nextlevel", "Level1." + std::to_string(levelIndex));
      }
    }
  }
  if (engine) engine->stop();
  if (backgroundsource) backgroundsource->stop();
  int t = runningTime();
  report::event("level_finished", {{"level", currentLevel}, {"time", t}, {"kills", killedenemes}, {"money", Money}});
  // Raised last, so handlers find the next level already saved and the engine and background
  // sounds stopped.
  OnLevelFinished.raise(t, killedenemes, Money);
}

void carcontroller::itemsmanager() {
  auto level = [this](const char* item) {
    int v = 0;
    if (sceneController && sceneController->es3File)
      v = sceneController->es3File->loadInt(sceneController->carname + "/" + item, 0);
    // Values outside 1 to 3 count as not bought, which also keeps the later kAmmo and weapons
    // lookups inside their four entries.
    return (v >= 1 && v <= 3) ? v : 0;
  };
  // Turbo.
  int t = level("Turbo");
  turbovalue = t;
  if (t == 3) {
    turboamount = 20;
    setActive(turbo, true);
  } else if (t == 1 || t == 2) {
    turboamount = t == 1 ? 5 : 12;
    setActive(turbo, true);
  } else {
    turboamount = 0;
    setActive(turbo, false);
    // Nothing to run out of: this spares the car the toast and lets the fuel menu open without a
    // boost.
    outofboost = true;
  }
  // Wheels.
  int w = level("Wheels");
  if (w > 0) {
    const std::shared_ptr<Sprite>& pic = w == 1 ? wheel1 : w == 2 ? wheel2 : wheel3;
    if (frontwheelsimage) frontwheelsimage->sprite = pic;
    if (backwheelimage) backwheelimage->sprite = pic;
  }
  // Suspension: the back wheel's spring, stiffer, on both wheels.
  int su = level("Suspension");
  if (su > 0 && backwheel && frontwheel) {
    JointSuspension2D s = backwheel->suspension();
    // Multiplies the template's own frequency, so cars with different springs keep their
    // differences: 4 becomes 6 at level 1 and 10 at level 3.
    s.frequency *= su == 1 ? 1.5f : su == 2 ? 2.0f : 2.5f;
    backwheel->setSuspension(s);
    frontwheel->setSuspension(s);
  }
  // Engine.
  int e = level("Engine");
  if (e > 0) speed = e == 1 ? 1450.0f : e == 2 ? 1500.0f : 1550.0f;
  // Tank.
  int tk = level("Tank");
  feulleft = tk == 1 ? 50.0f : tk == 2 ? 70.0f : tk == 3 ? 150.0f : 30.0f;
  // Sword.
  int sw = level("soward");
  if (sw > 0) {
    setActive(soward, true);
    sowardhealth = sw == 3 ? 60.0f : sw == 2 ? 40.0f : 20.0f;
  } else {
    setActive(soward, false);
  }
  // Gun.
  int g = level("Weapons");
  static constexpr int kAmmo[4] = {30, 60, 90, 120};
  ammocount = kAmmo[g];
  if (GameObject* gun = weapons[static_cast<size_t>(g)]) {
    gun->setActive(true);
    Weaponscript = gun->getComponentInChildren<weaponcontroller>(true);
  }
  initialfeul = feulleft;
}

void carcontroller::shoot() {
  if (!ShootNow) return;
  if (ammocount <= 0) {
    if (sceneController) sceneController->showToast("Out Of Ammo", 2);
    return;
  }
  // The wait counts only frames with the button held, including before the first shot. At 0.06
  // seconds a frame, four frames bring it to 0.24, above the rate of 0.2, and the fifth fires.
  if (nextshoot > shootingrate) {
    if (Weaponscript) Weaponscript->newshoot();
    nextshoot = 0;
    ammocount -= 1;
  } else {
    nextshoot += Time::deltaTime();
  }
}

void carcontroller::sowardcontroller() {
  if (sowardhealth > 0 || !soward) return;
  // Called every frame once the sword's health is gone; the parent and body type tests make the
  // drop happen once.
  if (soward->parent()) soward->setParent(nullptr, true);
  if (auto* body = soward->getComponent<Rigidbody2D>(); body && body->bodyType() != RigidbodyType2D::Dynamic)
    body->setBodyType(RigidbodyType2D::Dynamic);
}

}  // namespace dv
