#include "world/ObjectPooler.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"

namespace dv {

ObjectPooler* ObjectPooler::instance = nullptr;

void ObjectPooler::awake() { instance = this; }

// The pointer must not outlive its level: the next level's pooler sets it again.
void ObjectPooler::onDestroy() {
  if (instance == this) instance = nullptr;
}

void ObjectPooler::start() { build(); }

void ObjectPooler::build() {
  if (built_) return;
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
      clone->setActive(false);
      ring.append(clone);
    }
    if (rings.contains(entry.tag)) {
      log::error("pool tag \"{}\" is configured twice; the pools after it are not built", entry.tag);
      buildError_ = BuildError::RepeatedTag;
      return;
    }
    rings.emplace(entry.tag, std::move(ring));
  }
}

ObjectPooler::SpawnResult ObjectPooler::spawnFromPool(std::string_view tag, Vec3 position, float rotation) {
  auto it = rings.find(tag);
  if (it == rings.end()) {
    log::warn("pool \"{}\" does not exist", tag);
    return {nullptr, SpawnError::MissingKey};
  }
  Ring& ring = it->second;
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
