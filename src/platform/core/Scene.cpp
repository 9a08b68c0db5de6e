#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace dv {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {
  // Room for the destroys of a busy moment, so a steady level does not grow these lists.
  delayed_.reserve(128);
  toDestroy_.reserve(64);
  destroyBatch_.reserve(64);
  toSwitchOff_.reserve(64);
  // Reused objects start again through this list: a burst of them must not grow it.
  pendingStart_.reserve(512);
}

Scene::~Scene() {
  destroyAll();
  // Systems (physics world, draw lists) go after the objects that use them.
  extensions_.clear();
}

GameObject* Scene::createObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(this, std::move(name)));
  ++objectsVersion_;
  GameObject* o = objects_.back().get();
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
    o->activeInHierarchy_ = parent->activeInHierarchy_;
    hierarchyChanged();
  }
  return o;
}

namespace {
GameObject* cloneTree(Scene& scene, const GameObject& src, GameObject* parent, CloneMap& map,
                      std::vector<std::pair<Component*, const Component*>>& made) {
  GameObject* o = scene.createObject(src.name, parent);
  o->tag = src.tag;
  o->layer = src.layer;
  o->transform().setLocalPosition(src.transform().localPosition());
  o->transform().setLocalRotation(src.transform().localRotation());
  o->transform().setLocalScale(src.transform().localScale());
  if (!src.activeSelf()) o->setActive(false);
  map.add(&src, o);
  for (auto& c : src.components()) {
    auto copy = c->clone();
    if (!copy) continue;
    Component* raw = copy.get();
    map.add(c.get(), raw);
    made.emplace_back(raw, c.get());
    o->addComponentFromClone(std::move(copy));
  }
  for (auto* ch : src.children()) {
    if (ch->destroyed()) continue;
    cloneTree(scene, *ch, o, map, made);
  }
  return o;
}
}  // namespace

GameObject* Scene::cloneObject(const GameObject& original, Vec3 position, float rotation, GameObject* parent) {
  ConstructionScope scope(*this);
  CloneMap map;
  std::vector<std::pair<Component*, const Component*>> made;
  GameObject* root = cloneTree(*this, original, nullptr, map, made);
  for (auto& [copy, src] : made) copy->remapAfterClone(map);
  root->transform().setPosition(position);
  root->transform().setRotation(rotation);
  if (parent) root->setParent(parent, true);
  return root;
}

void Scene::destroy(GameObject* obj, float delaySeconds) {
  if (!obj || obj->destroyed_) return;
  if (delaySeconds > 0) {
    delayed_.push_back({Ref<GameObject>(obj), delaySeconds, false});
    return;
  }
  if (obj->pendingDestroy_) return;
  obj->pendingDestroy_ = true;
  toDestroy_.push_back(obj);
}

void Scene::switchOff(GameObject* obj, float delaySeconds) {
  if (!obj || obj->destroying()) return;
  if (delaySeconds > 0) {
    delayed_.push_back({Ref<GameObject>(obj), delaySeconds, true});
    return;
  }
  toSwitchOff_.emplace_back(obj);
}

void Scene::prepareRestart(GameObject& root) {
  if (root.activeInHierarchy_) return;  // only a tree that is off can start again
  for (auto& c : root.components_) c->started_ = false;
  for (auto* ch : root.children_) prepareRestart(*ch);
}

void Scene::adopt(GameObject* root) {
  if (!root || &root->scene() == this) return;
  Scene& from = root->scene();
  if (root->parent_) root->setParent(nullptr, true);
  from.hierarchyChanged();
  hierarchyChanged();
  startsDue_ = true;
  std::vector<GameObject*> tree;
  auto collect = [&](auto&& self, GameObject* o) -> void {
    tree.push_back(o);
    for (auto* ch : o->children_) self(self, ch);
  };
  collect(collect, root);
  for (GameObject* o : tree) {
    auto it = std::find_if(from.objects_.begin(), from.objects_.end(),
                           [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
    if (it == from.objects_.end()) continue;
    objects_.push_back(std::move(*it));
    from.objects_.erase(it);
    ++objectsVersion_;
    ++from.objectsVersion_;
    o->scene_ = this;
    o->parkedStarts_.clear();  // places in the other scene's queue; queued again below
    for (auto& c : o->components_) {
      from.removeFromLists(c.get());
      uint8_t f = c->callbackFlags();
      if (f & Component::kUpdate) updaters_.push_back(c.get());
      if (f & Component::kFixedUpdate) fixedUpdaters_.push_back(c.get());
      if (f & Component::kLateUpdate) lateUpdaters_.push_back(c.get());
      if (c->awoken_ && !c->started_) queueStart(c.get(), o);
    }
  }
}

void Scene::removeFromLists(Component* c) {
  // Lists may be under iteration (a start() that keeps its object across loads): blank the
  // entry now and compact at the end of the frame.
  auto drop = [this, c](std::vector<Component*>& v) {
    for (auto& e : v)
      if (e == c) { e = nullptr; listsDirty_ = true; }
  };
  drop(updaters_);
  drop(fixedUpdaters_);
  drop(lateUpdaters_);
  for (auto& e : pendingStart_)
    if (e.component == c) {
      e.component = nullptr;
      listsDirty_ = true;
    }
  std::erase_if(c->owner_->parkedStarts_, [c](const GameObject::ParkedStart& p) { return p.component == c; });
  drop(pendingWake_);
}

GameObject* Scene::find(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->name == name) return o.get();
  return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->pendingDestroy_ && o->activeInHierarchy_ && o->tag == tag) return o.get();
  return nullptr;
}

void Scene::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out, bool includeInactive) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && (includeInactive || o->activeInHierarchy_) && o->tag == tag) out.push_back(o.get());
}

std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->parent_) out.push_back(o.get());
  return out;
}

void Scene::componentAttached(Component* c) {
  uint8_t f = c->callbackFlags();
  if (f & Component::kUpdate) updaters_.push_back(c);
  if (f & Component::kFixedUpdate) fixedUpdaters_.push_back(c);
  if (f & Component::kLateUpdate) lateUpdaters_.push_back(c);
  if (live_ && constructionDepth_ == 0)
    wake(c);
  else
    pendingWake_.push_back(c);
}

void Scene::wake(Component* c) {
  GameObject& o = *c->owner_;
  if (o.destroyed_ || !o.activeInHierarchy_) return;  // wakes when first switched on
  if (!c->awoken_) {
    c->awoken_ = true;
    c->awake();
  }
  if (c->enabled_ && !c->enabledCalled_ && o.activeInHierarchy_ && !o.destroyed_) {
    c->enabledCalled_ = true;
    c->onEnable();
  }
  if (!c->started_) {
    queueStart(c, &o);
    startsDue_ = true;
  }
}

void Scene::queueStart(Component* c, GameObject* owner) {
  pendingStart_.push_back({c, owner, nextStartSequence_++});
}

void Scene::returnParkedStarts(GameObject& o, const Component* only) {
  // Each goes back to its place in the queue, so the starts keep the order in which their
  // components were queued. One that lands in front of the entry the pass is at waits for the
  // next pass, as it would have had it stayed in the list.
  for (const auto& p : o.parkedStarts_) {
    if (only && p.component != only) continue;
    auto at = std::upper_bound(pendingStart_.begin(), pendingStart_.end(), p.sequence,
                               [](uint64_t s, const WaitingStart& e) { return s < e.sequence; });
    if (startsRunning_ && at - pendingStart_.begin() <= static_cast<std::ptrdiff_t>(startCursor_)) ++startCursor_;
    pendingStart_.insert(at, {p.component, &o, p.sequence});
  }
  if (only)
    std::erase_if(o.parkedStarts_, [only](const GameObject::ParkedStart& p) { return p.component == only; });
  else
    o.parkedStarts_.clear();
}

void Scene::wakePending() {
  if (!live_) return;
  // Wakes in creation order; a handler may create more objects, which queue behind.
  for (size_t i = 0; i < pendingWake_.size(); ++i) {
    Component* c = pendingWake_[i];
    if (!c) continue;
    wake(c);
  }
  pendingWake_.clear();
  // Trees waiting to go off once awake (made while the scene was built) go off now, in the
  // order they were made.
  for (size_t i = 0; i < switchOffWhenAwake_.size(); ++i)
    if (GameObject* o = switchOffWhenAwake_[i]; !o->destroyed_) o->setActive(false);
  switchOffWhenAwake_.clear();
}

void Scene::switchOffOnceAwake(GameObject& root) {
  if (live_ && constructionDepth_ == 0)
    root.setActive(false);
  else
    switchOffWhenAwake_.push_back(&root);
}

void Scene::setLive(bool on) {
  live_ = on;
  startsDue_ = true;
  if (on && constructionDepth_ == 0) wakePending();
}

void Scene::objectActivated(GameObject* o) {
  // Starts parked on it while it was off queue again, even while the scene is built.
  if (o->activeInHierarchy_ && !o->parkedStarts_.empty()) returnParkedStarts(*o);
  // Only an object switched on can let a waiting component start, and only one of its own
  // (its children report their own switching): a pooled object taken out again, all started
  // at its first use, gives the start pass nothing to do.
  if (o->activeInHierarchy_ && !startsDue_)
    for (const auto& c : o->components_)
      if (!c->started_) {
        startsDue_ = true;
        break;
      }
  if (!live_ || constructionDepth_ > 0) return;
  if (o->activeInHierarchy_) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!o->activeInHierarchy_) break;
      wake(c);
    }
  } else {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->onDisable();
      }
    }
    for (auto& c : o->components_) Engine::get().routines().stopOwnedBy(c.get());
  }
}

void Scene::componentEnabledChanged(Component* c) {
  if (c->enabled_ && !c->owner_->parkedStarts_.empty()) returnParkedStarts(*c->owner_, c);
  if (c->enabled_ && !c->started_) startsDue_ = true;
  if (!live_ || !c->awoken_) return;
  GameObject& o = *c->owner_;
  if (c->enabled_) {
    if (o.activeInHierarchy_ && !c->enabledCalled_) {
      c->enabledCalled_ = true;
      c->onEnable();
      if (!c->started_) queueStart(c, &o);
    }
  } else if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->onDisable();
  }
}

void Scene::runStarts() {
  if (!live_) return;
  // A pass with nothing new since the last one would start nothing: a component starts once
  // it is queued, enabled and its object active, and each of those goes through a call that
  // sets the flag.
  if (!startsDue_) return;
  startsDue_ = false;
  size_t startedNow = 0;
  bool parked = false;
  startsRunning_ = true;
  // A start may queue more (they come last) or switch objects on (their parked entries come
  // back to their places, and startCursor_ moves past any that land in front of it).
  for (startCursor_ = 0; startCursor_ < pendingStart_.size(); ++startCursor_) {
    WaitingStart& e = pendingStart_[startCursor_];
    Component* c = e.component;
    if (!c) continue;
    GameObject& o = *e.owner;
    if (!o.activeInHierarchy_ && !o.destroyed_) {
      // Switched off (a pooled object): waits on its object, out of the passes' way, until
      // the object is switched on.
      o.parkedStarts_.push_back({c, e.sequence});
      e.component = nullptr;
      parked = true;
      continue;
    }
    if (o.destroyed_ || o.pendingDestroy_ || c->started_) continue;
    if (!c->enabled_) {
      // Disabled: waits on its object too, until it is enabled or the object switched on.
      o.parkedStarts_.push_back({c, e.sequence});
      e.component = nullptr;
      parked = true;
      continue;
    }
    c->started_ = true;
    c->start();
    ++startedNow;
  }
  startsRunning_ = false;
  if (startedNow)
    std::erase_if(pendingStart_, [](const WaitingStart& e) { return !e.component || e.component->started_; });
  else if (parked)
    std::erase_if(pendingStart_, [](const WaitingStart& e) { return !e.component; });
}

namespace {
inline bool runs(const Component* c) {
  const GameObject& o = c->gameObject();
  return c->started() && c->enabled() && o.activeInHierarchy() && !o.destroyed();
}
}  // namespace

void Scene::runFixedUpdate() {
  if (!live_) return;
  for (size_t i = 0; i < fixedUpdaters_.size(); ++i)
    if (Component* c = fixedUpdaters_[i]; c && runs(c)) c->fixedUpdate();
}

void Scene::runUpdate() {
  if (!live_) return;
  for (size_t i = 0; i < updaters_.size(); ++i)
    if (Component* c = updaters_[i]; c && runs(c)) c->update();
}

void Scene::runLateUpdate() {
  if (!live_) return;
  for (size_t i = 0; i < lateUpdaters_.size(); ++i)
    if (Component* c = lateUpdaters_[i]; c && runs(c)) c->lateUpdate();
}

void Scene::tickDelayedDestroys(float dt) {
  if (delayed_.empty()) return;
  for (auto& d : delayed_) {
    if (!d.obj) continue;
    d.left -= dt;
    if (d.left > 0) continue;
    if (d.switchOff)
      switchOff(d.obj.get());
    else
      destroy(d.obj.get());
  }
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                [](const Delayed& d) { return !d.obj || d.left <= 0; }),
                 delayed_.end());
}

void Scene::destroyNow(GameObject* o) {
  if (o->destroyed_) return;
  // Children first: a parent's onDestroy may still read them.
  for (auto* ch : o->children_) destroyNow(ch);
  for (auto& c : o->components_) {
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->onDisable();
    }
  }
  for (auto& c : o->components_)
    if (c->awoken_) c->onDestroy();
  for (auto& c : o->components_) {
    if (Engine::exists()) Engine::get().routines().stopOwnedBy(c.get());
    c->token_->alive = false;
  }
  o->destroyed_ = true;
  o->token_->alive = false;
}

void Scene::flushDestroyed() {
  // Switching off may destroy or switch off more (handlers): index loop, then the destroys.
  for (size_t i = 0; i < toSwitchOff_.size(); ++i)
    if (GameObject* o = toSwitchOff_[i].get(); o && !o->destroying()) o->setActive(false);
  toSwitchOff_.clear();
  if (toDestroy_.empty() && !listsDirty_) return;
  listsDirty_ = false;
  // Destroy handlers may destroy more objects: loop until nothing is left. The two lists
  // trade places, so neither loses its room.
  while (!toDestroy_.empty()) {
    destroyBatch_.swap(toDestroy_);
    for (GameObject* o : destroyBatch_) destroyNow(o);
    destroyBatch_.clear();
  }
  auto gone = [](Component* c) { return !c || c->owner_->destroyed_; };
  auto compact = [&](std::vector<Component*>& v) { v.erase(std::remove_if(v.begin(), v.end(), gone), v.end()); };
  compact(updaters_);
  compact(fixedUpdaters_);
  compact(lateUpdaters_);
  std::erase_if(pendingStart_, [](const WaitingStart& e) { return !e.component || e.owner->destroyed_; });
  compact(pendingWake_);
  // Detach destroyed roots of living parents, then free every destroyed object.
  for (auto& o : objects_) {
    if (!o->destroyed_) continue;
    if (o->parent_ && !o->parent_->destroyed_) {
      auto& sib = o->parent_->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), o.get()), sib.end());
    }
  }
  auto freed = std::remove_if(objects_.begin(), objects_.end(), [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
  if (freed != objects_.end()) ++objectsVersion_;
  objects_.erase(freed, objects_.end());
}

void Scene::destroyAll() {
  for (auto& o : objects_)
    if (!o->parent_ && !o->destroyed_) destroyNow(o.get());
  for (auto& o : objects_)
    if (!o->destroyed_) destroyNow(o.get());
  updaters_.clear();
  fixedUpdaters_.clear();
  lateUpdaters_.clear();
  pendingStart_.clear();
  pendingWake_.clear();
  toDestroy_.clear();
  toSwitchOff_.clear();
  delayed_.clear();
  objects_.clear();
  ++objectsVersion_;
  live_ = false;
}

}  // namespace dv
