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
  uint32_t whatToHit = 0xffffffffu;
  AudioSource* shootSource = nullptr;
  std::shared_ptr<AudioClip> shoot;
  float shootingRange = 20;
  ObjectPooler* pooler = nullptr;
  GameObject* flash = nullptr;
  GameObject* firePoint = nullptr;

  void start() override;
  void fireShot();
  void showEffect();
  static Vec2 directionVector(float angle);

 private:
  Routine hideFlash();
};

}  // namespace dv
