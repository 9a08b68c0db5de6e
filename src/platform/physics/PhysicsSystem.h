#pragma once
// Steps each live scene's physics world on the engine's fixed steps.
#include "platform/core/Engine.h"

namespace dv {

class PhysicsSystem : public EngineSystem {
 public:
  void fixedStep(Scene& scene, float dt) override;
};

}  // namespace dv
