#pragma once
// Shortcuts over the live scenes (the active one and the persistent one), in the style the
// game's components are written in.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Resources.h"

namespace dv {

inline SceneManager& sceneManager() { return Engine::get().scenes(); }
inline Scene& activeScene() { return *Engine::get().scenes().activeScene(); }

GameObject* findWithTag(std::string_view tag);
void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out);
GameObject* findObject(std::string_view name);
template <typename T>
T* findObjectOfType() {
  T* found = nullptr;
  Engine::get().scenes().forEachLiveScene([&](Scene& s) {
    if (!found) found = s.findObjectOfType<T>();
  });
  return found;
}
/// Destroys the object (and children) at the end of the frame, or after a delay in game time.
void destroy(GameObject* obj, float delaySeconds = 0);
/// Keeps a root object alive across scene loads.
void dontDestroyOnLoad(GameObject* obj);
inline GameObject* instantiate(const std::string& path, Vec3 position, float rotation = 0) {
  return resources::instantiate(path, position, rotation);
}

}  // namespace dv
