/*
 * Passes the fixed step on to the scene's physics world, if found.
 */
#include "platform/physics/PhysicsSystem.h"

#include "platform/physics/PhysicsWorld.h"

namespace dv {

void PhysicsSystem::fixedStep(Scene& scene, float dt) {
  if (auto* w = scene.findExtension<PhysicsWorld>()) w->step(dt);
}

}  // namespace dv
