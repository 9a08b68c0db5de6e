#pragma once
// Behaviour attached to a scene object. The engine calls the lifecycle steps:
//   awake      once, when the object is created (or first switched on, if created inactive)
//   onEnable   every time the component becomes active and enabled
//   start      once, before the component's first update
//   fixedUpdate every physics step (0.02 s of game time), before the physics world steps
//   update     every frame;  lateUpdate after the frame's routines
//   onDisable  when it stops being active and enabled;  onDestroy when it is destroyed
// Contact callbacks come from the physics after each step.
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/core/Ref.h"

namespace dv {

class GameObject;
class Transform;
class Routine;
class RoutineHandle;
struct Collision2D;
class Collider2D;

class Component {
 public:
  Component() : token_(std::make_shared<LifeToken>()) {}
  Component(const Component& o) : token_(std::make_shared<LifeToken>()), enabled_(o.enabled_), flags_(o.flags_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onCollisionEnter2D(const Collision2D&) {}
  virtual void onTriggerEnter2D(Collider2D&) {}
  virtual void onTriggerExit2D(Collider2D&) {}
  /// A named message (see GameObject::broadcastMessage); return true when handled.
  virtual bool onMessage(std::string_view name) { return false; }

  /// Starts a step routine owned by this component. It runs at once up to its first wait and
  /// stops when the component's object is destroyed or switched off.
  RoutineHandle startRoutine(Routine routine);
  void stopAllRoutines();

  /// Copy of this component with its current values, for cloning a live object. Components
  /// that can be cloned say so with DV_CLONEABLE; the others are left out of a clone.
  virtual std::unique_ptr<Component> clone() const { return nullptr; }
  /// After a clone, references into the cloned tree can be moved to the copies.
  virtual void remapAfterClone(const class CloneMap&) {}

  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

  // Engine bookkeeping.
  enum Callback : uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };
  uint8_t callbackFlags() const { return flags_; }
  void setCallbackFlags(uint8_t f) { flags_ = f; }
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 private:
  friend class GameObject;
  friend class Scene;
  std::shared_ptr<LifeToken> token_;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran and onDisable has not
  uint8_t flags_ = 0;
};

#define DV_CLONEABLE(Type) \
  std::unique_ptr<::dv::Component> clone() const override { return std::make_unique<Type>(*this); }

/// Which per-step callbacks a component type overrides, so the engine only calls those.
template <typename T>
constexpr uint8_t callbackFlagsOf() {
  uint8_t f = 0;
  if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) f |= Component::kUpdate;
  if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) f |= Component::kFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) f |= Component::kLateUpdate;
  return f;
}

}  // namespace dv
