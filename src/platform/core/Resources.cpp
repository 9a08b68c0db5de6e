/*
 * Maps resource paths to factory functions and works out where files lie on disk. The registry and
 * the assets override are function-local statics, built on first use, so templates can be
 * registered even during static initialisation. The search for the assets folder runs once and its
 * result is kept, while the override is looked at on each call.
 */
#include "platform/core/Resources.h"

#include <unistd.h>

#include <filesystem>
#include <set>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace dv::resources {

namespace fs = std::filesystem;

namespace {
std::unordered_map<std::string, TemplateFactory>& templates() {
  static std::unordered_map<std::string, TemplateFactory> t;
  return t;
}
std::string& assetsOverride() {
  static std::string s;
  return s;
}

fs::path exeDir() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : p.parent_path();
}
}  // namespace

void registerTemplate(const std::string& path, TemplateFactory factory) { templates()[path] = std::move(factory); }
bool hasTemplate(const std::string& path) { return templates().count(path) > 0; }
void clearTemplates() { templates().clear(); }

GameObject* instantiate(const std::string& path, Vec3 position, float rotation, Scene* scene) {
  auto it = templates().find(path);
  if (it == templates().end()) {
    // Remembers the unknown paths already logged, so a template asked for every frame gives one
    // line.
    static std::set<std::string> reported;
    if (reported.insert(path).second) log::error("No template at resource path \"{}\"", path);
    return nullptr;
  }
  if (!scene) scene = Engine::get().scenes().activeScene();
  if (!scene) return nullptr;
  GameObject* root = nullptr;
  {
    // Placement happens before this scope closes, so the root already has its position and
    // rotation when construction ends.
    Scene::ConstructionScope scope(*scene);
    root = it->second(*scene);
    if (root) {
      root->transform().setPosition(position);
      root->transform().setRotation(rotation);
    }
  }
  return root;
}

void setAssetsDir(const std::string& dir) { assetsOverride() = dir; }

const std::string& assetsDir() {
  static std::string resolved;
  // The override wins even after a search has been stored; setting it back to empty returns to the
  // stored folder.
  if (!assetsOverride().empty()) return assetsOverride();
  if (!resolved.empty()) return resolved;
  if (const char* env = std::getenv("DRAVOLT_ASSETS"); env && *env) {
    resolved = env;
    return resolved;
  }
  // For a binary in /a/b/c the candidates are /a/b/c/assets, /a/b/assets and /a/assets. One counts
  // only if it holds "levels", so an unrelated assets folder is passed over.
  fs::path exe = exeDir();
  for (const fs::path& cand : {exe / "assets", exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"}) {
    std::error_code ec;
    if (fs::exists(cand / "levels", ec)) {
      resolved = cand.string();
      return resolved;
    }
  }
#ifdef DRAVOLT_SOURCE_ASSETS
  resolved = DRAVOLT_SOURCE_ASSETS;
#else
  resolved = "assets";
#endif
  return resolved;
}

std::string assetPath(const std::string& relative) { return (fs::path(assetsDir()) / relative).string(); }

// Searched afresh on each call. When no candidate exists the fallback path is returned unchecked,
// so the caller must cope with a file that is not there.
std::string generatedPath(const std::string& relative) {
  fs::path exe = exeDir();
  std::error_code ec;
  for (const fs::path& base : {exe, exe.parent_path(), exe.parent_path().parent_path()}) {
    if (fs::exists(base / relative, ec)) return (base / relative).string();
  }
#ifdef DRAVOLT_BUILD_DIR
  return (fs::path(DRAVOLT_BUILD_DIR) / relative).string();
#else
  return (exe / relative).string();
#endif
}

}  // namespace dv::resources
