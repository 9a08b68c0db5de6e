/*
 * Makes and hands out clones from rings, found by tag, and stocks, found by template path. build()
 * makes the rings, then collects the reservations of the CloneUser components in the scene, and
 * fillStocks() makes the clones they add up to. reserve() itself only raises a count; for later
 * reservations update() makes the clones. Users call take() and retire(), which create and destroy
 * plainly where no built pooler or pooled object is involved.
 */
#include "world/ObjectPooler.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "world/DrawPreparation.h"
#include "world/PooledObject.h"

namespace dv {

GameObject* ObjectPooler::Ring::firstIdle() const {
  // Stocks are never rotated, so for them this searches in the order the clones were made.
  for (size_t i = 0; i < items_.size(); ++i)
    if (GameObject* o = at(i); !o->activeSelf() && !o->destroying()) return o;
  return nullptr;
}

void CloneUser::reserveClones(ObjectPooler& pooler) {
  if (reserved_) return;
  // Both the build and the component's own waking may call this; without the flag its clones would
  // be counted twice.
  reserved_ = true;
  reserveClonesIn(pooler);
}

void CloneUser::reserveClonesOnWake(const GameObject& self) {
  // Without a pooler reserved_ stays false, so a later build can still count this component.
  if (ObjectPooler* pooler = ObjectPooler::inSceneOf(self)) reserveClones(*pooler);
}

ObjectPooler* ObjectPooler::instance = nullptr;

void ObjectPooler::awake() { instance = this; }

// The pointer must not outlive its level: the next level's pooler sets it again.
void ObjectPooler::onDestroy() {
  // If another pooler has woken in the meantime, instance already points at that one and must be
  // kept.
  if (instance == this) instance = nullptr;
}

void ObjectPooler::start() { build(); }

void ObjectPooler::build() {
  if (built_) return;
  // Set before the work, so a build that stops at a bad entry keeps the rings made so far and is
  // not tried again by start().
  built_ = true;
  rings.clear();
  Scene& scene = gameObject().scene();
  for (const Pool& entry : pools) {
    if (!entry.spawn) continue;
    Ring ring;
    for (int32_t i = 0; i < entry.size; ++i) {
      GameObject* clone = resources::instantiate(entry.source, {0, 0, 0}, 0, &scene);
      if (!clone) {
        log::error("pool \"{}\": no template \"{}\"; the pools after it are not built", entry.tag, entry.source);
        buildError_ = BuildError::MissingTemplate;
        return;
      }
      park(*clone);
      ring.append(clone);
    }
    if (rings.contains(entry.tag)) {
      log::error("pool tag \"{}\" is configured twice; the pools after it are not built", entry.tag);
      buildError_ = BuildError::RepeatedTag;
      return;
    }
    rings.emplace(entry.tag, std::move(ring));
  }
  // What was made before now has not woken yet in a level being loaded (or has, and reserved
  // then): the level's zombies and obstacles, and the ring's zombies just made.
  for (const auto& o : scene.objects()) {
    if (o->destroyed()) continue;
    // CloneUser is not a Component, so the cast picks out the components that derive from both.
    for (const auto& c : o->components())
      if (auto* user = dynamic_cast<CloneUser*>(c.get())) user->reserveClones(*this);
  }
  // Runs after the loop because it instantiates into the scene whose object list the loop walks.
  fillStocks();
}

void ObjectPooler::park(GameObject& clone) {
  Scene& scene = gameObject().scene();
  // A live scene draws it with its own camera; a level being loaded rasterises the clones
  // with the rest of its pictures.
  if (scene.live()) prepareToDraw(clone);
  scene.switchOffOnceAwake(clone);
}

void ObjectPooler::clones(std::vector<GameObject*>& out) const {
  for (const auto& [tag, ring] : rings)
    for (size_t i = 0; i < ring.size(); ++i) out.push_back(ring.at(i));
  for (const auto& [path, stock] : stocks_)
    for (size_t i = 0; i < stock.ring.size(); ++i) out.push_back(stock.ring.at(i));
}

void ObjectPooler::update() {
  if (stocksShort_) fillStocks();
}

ObjectPooler* ObjectPooler::inSceneOf(const GameObject& object) {
  // The static pointer may belong to a pooler in another scene, so the scene is compared before it
  // is used.
  if (instance && &instance->gameObject().scene() == &object.scene()) return instance;
  return object.scene().findObjectOfType<ObjectPooler>();
}

void ObjectPooler::reserve(const std::string& path) {
  if (path.empty()) return;
  auto it = stocks_.find(path);
  if (it == stocks_.end()) it = stocks_.emplace(path, Stock{}).first;
  ++it->second.wanted;
  // Made after the pools are built, or once the reservations of the build are in; never
  // in the middle of making another clone.
  stocksShort_ = true;
}

void ObjectPooler::fillStocks() {
  if (!built_) return;
  // Cleared before the clones are made, so a reservation that arrives meanwhile sets it again for
  // the next update.
  stocksShort_ = false;
  for (auto& [path, stock] : stocks_)
    while (static_cast<int>(stock.ring.size()) < stock.wanted)
      if (!addToStock(path, stock)) {
        // Lowering the count to what exists keeps later fills from trying the failed template
        // again until someone reserves it anew.
        stock.wanted = static_cast<int>(stock.ring.size());
        break;
      }
}

GameObject* ObjectPooler::addToStock(const std::string& path, Stock& stock) {
  Scene& scene = gameObject().scene();
  GameObject* clone = resources::instantiate(path, {0, 0, 0}, 0, &scene);
  if (!clone) return nullptr;  // instantiate has said so
  // takeFromStock() calls restore() on this component without a null check, so every stock clone
  // must have it.
  clone->addComponent<PooledObject>();
  park(*clone);
  stock.ring.append(clone);
  return clone;
}

int ObjectPooler::stockSize(std::string_view path) const {
  auto it = stocks_.find(path);
  return it == stocks_.end() ? 0 : static_cast<int>(it->second.ring.size());
}

GameObject* ObjectPooler::takeFromStock(const std::string& path, Vec3 position, float rotation) {
  auto it = stocks_.find(path);
  if (it == stocks_.end()) it = stocks_.emplace(path, Stock{}).first;
  Stock& stock = it->second;
  GameObject* o = stock.ring.firstIdle();
  if (!o) {
    o = addToStock(path, stock);
    if (!o) return nullptr;
    // Keeps later reservations on top of the growth: if a stock of 3 grows to 4, the next
    // reserve() asks for 5 instead of a 4 that is already there.
    stock.wanted = std::max(stock.wanted, static_cast<int>(stock.ring.size()));
    ++grown_;
    log::info("pool \"{}\" grew to {}: all its clones were out", path, stock.ring.size());
  }
  // Restored and placed while still switched off, so the clone becomes active at its new pose.
  o->getComponent<PooledObject>()->restore();
  o->transform().setPosition(position);
  o->transform().setRotation(rotation);
  o->setActive(true);
  return o;
}

GameObject* ObjectPooler::take(const GameObject& near, const std::string& path, Vec3 position, float rotation) {
  // Before the build a plain clone is made, which gets no PooledObject here.
  if (ObjectPooler* pooler = inSceneOf(near); pooler && pooler->built_)
    return pooler->takeFromStock(path, position, rotation);
  return resources::instantiate(path, position, rotation, &near.scene());
}

void ObjectPooler::retire(GameObject& object, float delaySeconds) {
  if (PooledObject::isPooled(object))
    object.scene().switchOff(&object, delaySeconds);
  else
    object.scene().destroy(&object, delaySeconds);
}

ObjectPooler::SpawnResult ObjectPooler::spawnFromPool(std::string_view tag, Vec3 position, float rotation) {
  auto it = rings.find(tag);
  if (it == rings.end()) {
    log::warn("pool \"{}\" does not exist", tag);
    return {nullptr, SpawnError::MissingKey};
  }
  Ring& ring = it->second;
  // rotate() divides by the ring's size, so an empty ring, such as one from an entry of size 0,
  // has to stop here.
  if (ring.empty()) {
    log::warn("pool \"{}\" is empty", tag);
    return {nullptr, SpawnError::EmptyQueue};
  }
  GameObject* obj = ring.rotate();
  obj->setActive(true);
  obj->transform().setPosition(position);
  obj->transform().setRotation(rotation);
  return {obj, SpawnError::None};
}

}  // namespace dv
