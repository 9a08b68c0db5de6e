#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Scene.h"

namespace dv {

GameObject::GameObject(Scene* scene, std::string n)
    : name(std::move(n)), scene_(scene), transform_(this), token_(std::make_shared<LifeToken>()) {}

GameObject::~GameObject() { token_->alive = false; }

void GameObject::attach(std::unique_ptr<Component> c) {
  // The owner must be set before the scene hears of the component, since the component reaches its
  // object and transform through it.
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  scene_->componentAttached(raw);
}

void GameObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  refreshActiveInHierarchy(parentActive);
}

void GameObject::refreshActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // Only objects whose effective state flips are reported: switching on a parent leaves a child
  // that is itself switched off unreported.
  bool changed = now != activeInHierarchy_;
  activeInHierarchy_ = now;
  if (changed && now) scene_->objectActivated(this);
  // Children go after the parent when switching on, and before it when switching off.
  for (auto* ch : children_) ch->refreshActiveInHierarchy(now);
  // The same call reports both directions; activeInHierarchy_ already holds the new value.
  if (changed && !now) scene_->objectActivated(this);
}

void GameObject::setParent(GameObject* p, bool worldPositionStays) {
  if (p == parent_ || p == this) return;
  if (p && isAncestorOf(p)) return;  // would make a cycle
  Vec3 pos = transform_.position();
  float rot = transform_.rotation();
  Vec3 scale = transform_.lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = p;
  if (p) p->children_.push_back(this);
  transform_.markWorldStale();
  scene_->hierarchyChanged();
  if (worldPositionStays) {
    Vec3 ps = p ? p->transform_.lossyScale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    transform_.setLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    transform_.setPosition(pos);
    transform_.setRotation(rot);
  }
  bool parentActive = p ? p->activeInHierarchy_ : true;
  refreshActiveInHierarchy(parentActive);
}

GameObject* GameObject::findChild(std::string_view childName) const {
  for (auto* ch : children_)
    if (!ch->destroyed_ && ch->name == childName) return ch;
  return nullptr;
}

GameObject* GameObject::findDescendant(std::string_view childName) const {
  for (auto* ch : children_) {
    // Skipping a destroyed child hides its whole subtree from the search.
    if (ch->destroyed_) continue;
    if (ch->name == childName) return ch;
    // A match deep under this child wins over a later sibling with the same name.
    if (auto* d = ch->findDescendant(childName)) return d;
  }
  return nullptr;
}

bool GameObject::isAncestorOf(const GameObject* other) const {
  // The walk starts at the parent, so an object is not its own ancestor; null gives false.
  for (const GameObject* o = other ? other->parent_ : nullptr; o; o = o->parent_)
    if (o == this) return true;
  return false;
}

void GameObject::sendMessage(std::string_view message) {
  // Index loop: a handler may add components.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->onMessage(message);
}

void GameObject::broadcastMessage(std::string_view message) {
  sendMessage(message);
  // Indexing stays valid if a handler adds children, and those are visited too.
  for (size_t i = 0; i < children_.size(); ++i) {
    GameObject* ch = children_[i];
    if (ch->activeInHierarchy_ && !ch->destroyed_) ch->broadcastMessage(message);
  }
}

}  // namespace dv
