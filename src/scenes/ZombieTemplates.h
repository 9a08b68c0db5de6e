#pragma once
// The three zombie kinds of the levels, their ragdolls and their pool entries.
//
//   template path            pool tag   what
//   "zombies/enemyN"         "enemyN"   the standing zombie (tag "Enemy", zombie layer)
//   "zombies/enemyN/ragdoll" -          thrown by the car, the sword or a bullet
//   "zombies/enemyN/parts"   -          torn apart by an explosion
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace dv {

class Scene;
class GameObject;

namespace zombies {

/// Collision layers. Standing zombies and fresh ragdolls touch the ground and the car but not
/// each other (no towers of zombies, no ragdoll snagging on the next zombie, and the gun's ray
/// is not stopped by a body that is already dead); loose limbs only touch the ground.
constexpr int kZombieLayer = 9;
constexpr int kRagdollLayer = 10;
constexpr int kLooseLimbLayer = 12;

/// How one kind plays: speed, pay and weight.
struct Kind {
  const char* tag;      // pool tag, also the art folder under sprites/zombies/
  const char* groan;    // generated sound name
  float moveSpeed;
  int32_t killReward;
  float bodyMass;       // the standing zombie's body
  float ragdollMass;    // all the ragdoll's pieces together
  float bodyWidth;      // share of the picture's width the standing collider covers
};

/// Walker, brute and hoodie runner.
const std::array<Kind, 3>& kinds();

/// Pool size per kind in every level.
constexpr int kPoolSize = 6;

std::string zombiePath(const Kind& k);
std::string ragdollPath(const Kind& k);
std::string partsPath(const Kind& k);

/// Reads the three kinds' art layouts and registers their templates, their pool entries and
/// the level build step that sets the layer collisions. Throws game::AssetError naming the
/// file and field when a layout cannot be used.
void registerZombieTemplates();

/// Sets which layers the zombie layers touch. `groundLayer` is the layer of the level's ground:
/// loose limbs fall onto it and touch nothing else, so they never hold up the car.
void applyLayerCollisions(int groundLayer);
/// Loads the sounds the zombies and their ragdolls play (kept by the clip cache), so that a
/// level's load can have them read on another core before its pools are made. Safe on any
/// thread.
void preloadSounds();

}  // namespace zombies
}  // namespace dv
