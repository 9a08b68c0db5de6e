/*
 * Looks up and destroys objects across the live scenes by forwarding to the engine's scenes;
 * single-object lookups try the active scene first, then the persistent one, and return the first
 * hit.
 */
#include "platform/core/World.h"

namespace dv {

GameObject* findWithTag(std::string_view tag) {
  SceneManager& sm = Engine::get().scenes();
  if (Scene* a = sm.activeScene())
    if (GameObject* o = a->findWithTag(tag)) return o;
  return sm.persistentScene().findWithTag(tag);
}

void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) {
  Engine::get().scenes().forEachLiveScene([&](Scene& s) { s.findAllWithTag(tag, out); });
}

GameObject* findObject(std::string_view name) {
  SceneManager& sm = Engine::get().scenes();
  if (Scene* a = sm.activeScene())
    if (GameObject* o = a->find(name)) return o;
  return sm.persistentScene().find(name);
}

void destroy(GameObject* obj, float delaySeconds) {
  // A null object is ignored, so a lookup's result can be passed straight in.
  if (obj) obj->scene().destroy(obj, delaySeconds);
}

void dontDestroyOnLoad(GameObject* obj) { Engine::get().scenes().dontDestroyOnLoad(obj); }

}  // namespace dv
