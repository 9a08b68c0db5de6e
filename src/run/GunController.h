#pragma once
// A car's gun: hit-scan shots along the fire point's aim, shown by a pooled tracer, a
// one-frame muzzle flash and the shot sound.
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace dv {

class AudioSource;
class AudioClip;
class GameObject;
class ObjectPooler;

class GunController : public Component {
 public:
  /// Collision layers a shot can hit.
  uint32_t whatToHit = 0xffffffffu;
  AudioSource* shootSource = nullptr;
  std::shared_ptr<AudioClip> shoot;
  /// Length of a shot's ray, in world units.
  float shootingRange = 20;
  /// The level's pool of tracers; the level's pooler when the gun starts.
  ObjectPooler* pooler = nullptr;
  GameObject* flash = nullptr;
  /// Where shots start and which way they go; the gun's own object when empty.
  GameObject* firePoint = nullptr;

  /// Zombies at least this far ahead of the gun, in world units, are spared by a hit.
  static constexpr float kSpareDistance = 16;

  void start() override;
  /// One shot; a gun that is not wired (see start()) does not fire.
  void fireShot();
  void showEffect();
  static Vec2 directionVector(float angle);

 private:
  Routine hideFlash();
  bool wired_ = false;
};

}  // namespace dv
