#include "run/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "run/UiController.h"
#include "run/CarController.h"
#include "run/RunKeys.h"

namespace dv {

namespace {
enum Button { kGas, kBrake, kLeft, kRight, kTurbo, kShoot };

/// Distance between two rays down the road, in world units.
constexpr float kRoadStep = 1.5f;
// Over a crest that bends the ground by k radians per unit, the wheels stay down up to about
// kCrestGrip / sqrt(k) units per second (gravity and the car's downforce hold it).
constexpr float kCrestGrip = 3.0f;
// Slower than this at a jump's foot (world units per second), the boost helps the car over the pit.
constexpr float kJumpSpeed = 11.0f;
// How far before a pit (world units) the run-up at full speed starts.
constexpr float kJumpRunUp = 20.0f;
/// Rays down the road ahead while the wheels are down: as far as a pit changes what the
/// driver does (one farther off than the run-up is driven as if there were none), and how
/// many of them the crest check reads.
constexpr int kRoadSamples = static_cast<int>((kJumpRunUp + kRoadStep - 0.001f) / kRoadStep);
constexpr int kCrestSamples = 9;
static_assert((kRoadSamples - 1) * kRoadStep < kJumpRunUp && kRoadSamples * kRoadStep >= kJumpRunUp,
              "the last ray is the last place a pit starts the run-up from");
static_assert(kCrestSamples <= kRoadSamples, "the crest check reads the road's first rays");
// Seconds over which the car's average speed is taken when judging the fuel's reach.
constexpr float kSpeedWindow = 4.0f;
// The boost spent for reach only below this speed (world units per second) and off downhill
// stretches: faster, the next crest throws the car.
constexpr float kFuelBoostSpeed = 12.0f;

float wrap180(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}
}  // namespace

void Autopilot::start() {
  if (!ui) {
    log::error("{}: the autopilot has no driving controls to press", gameObject().scene().name());
    setEnabled(false);
  }
}

void Autopilot::press(int which, bool down) {
  if (held_[which] == down) return;
  held_[which] = down;
  switch (which) {
    case kGas: ui->gas(down); break;
    case kBrake: ui->brake(down); break;
    case kLeft: ui->rotateLeft(down); break;
    case kRight: ui->rotateRight(down); break;
    case kTurbo: ui->turbo(down); break;
    case kShoot: ui->shoot(down); break;
  }
}

void Autopilot::update() {
  // No car yet, or none at all (a level without a car template): nothing to drive.
  if (!ui->car) return;
  car_ = ui->car;
  if (!car_->rb || Time::timeScale() == 0) return;
  const float dt = Time::deltaTime();
  if (car_->levelFinished) {
    for (int b = kBrake; b <= kShoot; ++b) press(b, false);
    press(kGas, false);
    return;
  }

  Vec2 pos = car_->rb->position();
  Vec2 vel = car_->rb->velocity();
  if (!goal_) goal_ = gameObject().scene().findWithTag(tags::kGoal);
  averageSpeed_ += (std::max(0.0f, vel.x) - averageSpeed_) * std::min(1.0f, dt / kSpeedWindow);
  drivenTime_ += dt;
  float angle = wrap180(car_->rb->rotation());
  uint32_t ground = car_->groundLayers;

  // The ground under the car and a little ahead, by rays straight down.
  auto groundBelow = [&](float x, float& y) {
    RaycastHit2D h = Physics2D::raycast({x, pos.y + 30}, {0, -1}, 80, ground);
    if (!h) return false;
    y = h.point.y;
    return true;
  };
  // The road from here on sampled every 1.5 units (its first ray is the one under the car),
  // then a little ahead and behind the car: all from one query of the world.
  constexpr int kHere = 0, kAhead = kRoadSamples, kBack = kRoadSamples + 1;
  Vec2 from[kRoadSamples + 2];
  RaycastHit2D below[kRoadSamples + 2];
  for (int i = 0; i < kRoadSamples; ++i) from[i] = {pos.x + kRoadStep * i, pos.y + 30};
  from[kAhead] = {pos.x + 2.5f, pos.y + 30};
  from[kBack] = {pos.x - 2.5f, pos.y + 30};
  Physics2D::raycastMany(from, {0, -1}, 80, ground, below);
  float yHere = 0, yAhead = 0, yBack = 0;
  bool hasHere = static_cast<bool>(below[kHere]), hasAhead = static_cast<bool>(below[kAhead]),
       hasBack = static_cast<bool>(below[kBack]);
  if (hasHere) yHere = below[kHere].point.y;
  if (hasAhead) yAhead = below[kAhead].point.y;
  if (hasBack) yBack = below[kBack].point.y;
  float slope = (hasAhead && hasBack) ? std::atan2(yAhead - yBack, 5.0f) * kRad2Deg : 0;
  float height = hasHere ? pos.y - yHere : 0;
  bool airborne = height > 2.2f;

  // Where the wheels will land: the slope of the ground a moment ahead.
  float target = slope;
  if (airborne) {
    float lookX = pos.x + std::max(0.0f, vel.x) * 0.5f;
    float ya = 0, yb = 0;
    if (groundBelow(lookX + 2.5f, ya) && groundBelow(lookX - 2.5f, yb)) target = std::atan2(ya - yb, 5.0f) * kRad2Deg;
  }
  target = std::clamp(target, -25.0f, 25.0f);
  float error = wrap180(angle - target);  // positive: nose higher than wanted
  // Steer on where the nose will be in a moment, not where it is: no overshoot.
  float spin = car_->rb->angularVelocity();
  float predicted = error + spin * (airborne ? 0.35f : 0.2f);

  // Tilt: keep the car parallel to the ground, more eagerly in the air.
  float band = airborne ? 5.0f : 16.0f;
  press(kRight, predicted > band);
  press(kLeft, predicted < -band - (airborne ? 0.0f : 6.0f));

  // The road ahead while the wheels are down (nothing in the air uses it): a pit (a sudden
  // drop or no ground at all) and how sharp the next crest is.
  float road[kRoadSamples] = {};
  int pitAt = -1;
  if (!airborne) {
    for (int i = 0; i < kRoadSamples; ++i) {
      if (below[i]) road[i] = below[i].point.y;
      if (!below[i] || (i > 0 && road[i] < road[i - 1] - 3.0f)) {
        pitAt = i;
        break;
      }
    }
  }
  // A pit ahead: it is crossed in the air off the jump in front of it, so the run-up is at full
  // speed, with the boost if there is any, and a little nose-up on the ramp is fine.
  // Further off, the hills before the ramp are driven as any others: over a crest at full
  // speed the car takes off before it reaches the jump.
  bool jumpAhead = !airborne && pitAt >= 0 && pitAt * kRoadStep < kJumpRunUp;

  // Gas, except while a wheelie threatens to flip the car over backwards.
  bool wheelie = !airborne && predicted > (jumpAhead ? 40 : 24);
  bool steepClimb = !airborne && slope > 14 && car_->boostLeft > 0;
  // Boost drives only while the gas is released: trade one for the other on steep climbs,
  // and only while the nose stays down, or the extra pull flips the car over backwards.
  // The boost drives without burning fuel: when the fuel left will not carry the car to the
  // goal at its usual pace, a careful player spends the boost on the way rather than keep it.
  bool fuelShort = false;
  if (goal_ && car_->boostLeft > 0 && drivenTime_ > kSpeedWindow) {
    float remaining = goal_->transform().position().x - pos.x;
    fuelShort = remaining > 0 && car_->fuelLeft * std::max(averageSpeed_, 4.0f) < remaining &&
                vel.x < kFuelBoostSpeed && slope > -3 && !jumpAhead;
  }
  bool boost = ((steepClimb || fuelShort) && !wheelie && predicted < 6) ||
               (jumpAhead && car_->boostLeft > 0 && !wheelie && predicted < 15 && vel.x < kJumpSpeed);

  // A careful driver eases off before a sharp crest: over the top the ground falls away faster
  // than the car does, the car takes off and comes down hard. How sharp the crest ahead is
  // sets the speed the car can take it at without leaving the ground.
  bool easeOff = false;
  if (!airborne && !jumpAhead) {
    float sharpest = 0;  // radians of slope lost per unit of ground, over 3-unit spans
    for (int i = 0; i + 4 < kCrestSamples; ++i) {
      float a0 = std::atan2(road[i + 2] - road[i], 2 * kRoadStep);
      float a1 = std::atan2(road[i + 4] - road[i + 2], 2 * kRoadStep);
      sharpest = std::max(sharpest, (a0 - a1) / (2 * kRoadStep));
    }
    if (sharpest > 1e-3f) easeOff = vel.x > kCrestGrip / std::sqrt(sharpest);
  }

  // Stuck against a slope: back off a little, then try again.
  if (car_->currentSpeed < 0.6f && held_[kGas]) stuckTime_ += dt; else stuckTime_ = 0;
  if (stuckTime_ > 2.5f) {
    reverseLeft_ = 0.7f;
    stuckTime_ = 0;
  }
  if (reverseLeft_ > 0) {
    reverseLeft_ -= dt;
    press(kGas, false);
    press(kTurbo, false);
    press(kBrake, true);
  } else if (airborne) {
    // In the air the spinning wheels turn the car: the gas lifts the nose, the brake drops it.
    press(kTurbo, false);
    press(kGas, predicted < 8 && car_->fuelLeft > 0);
    press(kBrake, predicted > 20);
  } else {
    // A wheelie about to go over: the brake's pull on the wheels brings the nose down.
    press(kBrake, predicted > (jumpAhead ? 55 : 40));
    press(kTurbo, boost && !easeOff);
    press(kGas, !wheelie && !boost && !easeOff && car_->fuelLeft > 0);
  }

  // Shoot zombies ahead.
  bool targetAhead = false;
  // Zombies are tagged when they are made: the list (pooled ones that are off included) is
  // found again only when the scene's objects change, not searched for in every frame.
  Scene& scene = gameObject().scene();
  if (enemiesVersion_ != scene.objectsVersion() || !enemiesFound_) {
    enemies_.clear();
    scene.findAllWithTag(tags::kEnemy, enemies_, true);
    enemiesVersion_ = scene.objectsVersion();
    enemiesFound_ = true;
  }
  for (GameObject* z : enemies_) {
    if (z->destroyed() || !z->activeInHierarchy() || z->tag != tags::kEnemy) continue;
    Vec3 zp = z->transform().position();
    float dx = zp.x - pos.x;
    if (dx > 0 && dx < 15 && std::fabs(zp.y - pos.y) < 6) {
      targetAhead = true;
      break;
    }
  }
  press(kShoot, targetAhead && car_->ammoCount > 0);
}

}  // namespace dv
