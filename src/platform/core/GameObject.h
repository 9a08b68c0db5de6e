#pragma once
// A scene object: name, tag, layer, active flag, parent and children, transform, and the
// components it owns. Objects are owned by their scene; create them through Scene or
// Resources::instantiate, destroy them with dv::destroy.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace dv {

class Scene;

class GameObject {
 public:
  GameObject(Scene* scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  /// Re-parents; with worldPositionStays the world pose is kept (local values recomputed).
  void setParent(GameObject* parent, bool worldPositionStays = true);
  GameObject* findChild(std::string_view childName) const;
  /// Searches this object's descendants (depth first) for a name.
  GameObject* findDescendant(std::string_view childName) const;
  bool isAncestorOf(const GameObject* other) const;

  template <typename T, typename... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->setCallbackFlags(callbackFlagsOf<T>());
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  template <typename T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// This object first, then its ancestors.
  template <typename T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  /// This object first, then its descendants depth first; inactive ones only when asked.
  template <typename T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* ch : children_) ch->getComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Sends a named message to every component of this object and of its active descendants.
  void broadcastMessage(std::string_view message);
  /// Sends a named message to the components of this object only.
  void sendMessage(std::string_view message);

  bool destroyed() const { return destroyed_; }
  /// Destroyed, or marked to be destroyed at the end of this frame.
  bool destroying() const { return destroyed_ || pendingDestroy_; }
  /// Adds a component copied from another object (cloning).
  void addComponentFromClone(std::unique_ptr<Component> c) { attach(std::move(c)); }
  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

 private:
  friend class Scene;
  friend class Component;
  void attach(std::unique_ptr<Component> c);
  void refreshActiveInHierarchy(bool parentActive);

  Scene* scene_;
  Transform transform_;
  std::shared_ptr<LifeToken> token_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // Components of this object that wait for their start while it is switched off (or they
  // are disabled), with the place they hold in the scene's start queue; they go back there
  // when it is switched on (or they are enabled).
  struct ParkedStart {
    Component* component;
    uint64_t sequence;
  };
  std::vector<ParkedStart> parkedStarts_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool pendingDestroy_ = false;
};

/// Pairs of original and clone objects and components while a live object is cloned.
class CloneMap {
 public:
  void add(const GameObject* from, GameObject* to) { objects_.emplace_back(from, to); }
  void add(const Component* from, Component* to) { components_.emplace_back(from, to); }
  GameObject* map(const GameObject* from) const {
    for (auto& [f, t] : objects_) if (f == from) return t;
    return const_cast<GameObject*>(from);
  }
  template <typename T>
  T* map(const T* from) const {
    for (auto& [f, t] : components_) if (f == from) return static_cast<T*>(t);
    return const_cast<T*>(from);
  }

 private:
  std::vector<std::pair<const GameObject*, GameObject*>> objects_;
  std::vector<std::pair<const Component*, Component*>> components_;
};

}  // namespace dv
