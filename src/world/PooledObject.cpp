/*
 * Walks an object tree once to fill flat lists of its state, then replays those lists to put the
 * tree back. The lists hold plain pointers into the tree, so what was remembered must still exist
 * when restore() runs. Another remember() replaces the whole snapshot.
 */
#include "world/PooledObject.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"

namespace dv {

void PooledObject::remember() {
  objects_.clear();
  enabled_.clear();
  bodies_.clear();
  particles_.clear();
  rememberTree(gameObject());
}

void PooledObject::rememberTree(GameObject& o) {
  const Transform& t = o.transform();
  objects_.push_back({&o, t.localPosition(), t.localRotation(), t.localScale(), o.layer, o.activeSelf()});
  for (const auto& c : o.components()) {
    // This component's own enabled flag stays out of the snapshot, so restore() leaves it as it
    // is.
    if (c.get() == this) continue;
    enabled_.emplace_back(c.get(), c->enabled());
    if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get())) bodies_.push_back({rb, rb->velocity(), rb->angularVelocity()});
    if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) particles_.push_back(ps);
  }
  // A parent is recorded before its children, so restore() works from the root downwards too.
  for (GameObject* ch : o.children()) rememberTree(*ch);
}

void PooledObject::restore() {
  GameObject& root = gameObject();
  for (const ObjectState& s : objects_) {
    Transform& t = s.object->transform();
    t.setLocalPosition(s.localPosition);
    t.setLocalRotation(s.localRotation);
    t.setLocalScale(s.localScale);
    s.object->layer = s.layer;
    if (s.object != &root) s.object->setActive(s.active);
  }
  for (auto [c, on] : enabled_) c->setEnabled(on);
  for (const BodyState& b : bodies_) {
    b.body->setVelocity(b.velocity);
    b.body->setAngularVelocity(b.angularVelocity);
    // The last use may have left the body asleep, as a ragdoll does with its torso.
    b.body->wakeUp();
  }
  // Particles of the last use are gone; the system plays again as a new one would.
  for (ParticleSystem* ps : particles_) {
    ps->clear();
    ps->stop();
  }
  root.scene().prepareRestart(root);
}

bool PooledObject::isPooled(const GameObject& object) { return object.getComponentInParent<PooledObject>() != nullptr; }

}  // namespace dv
