#include "scenes/LevelBuild.h"

#include <algorithm>

#include "platform/render/RenderSystem.h"

namespace dv {

namespace {
std::vector<LevelBuild::NamedStep>& steps() {
  static std::vector<LevelBuild::NamedStep> s;
  return s;
}
std::vector<PoolCatalog::Entry>& catalog() {
  static std::vector<PoolCatalog::Entry> c;
  return c;
}
}  // namespace

void LevelBuild::addStep(const std::string& name, Step fn) {
  for (auto& s : steps())
    if (s.name == name) {
      s.fn = std::move(fn);
      return;
    }
  steps().push_back({name, std::move(fn)});
}

void LevelBuild::clearSteps() { steps().clear(); }

const std::vector<LevelBuild::NamedStep>& LevelBuild::extraSteps() { return steps(); }

void LevelBuild::startPictures(std::span<const Sprite::RasterRequest> requests) {
  // Only when the level will be drawn, as its pictures step makes them only then.
  RenderSystem* render = RenderSystem::current();
  if (!render || !render->enabled() || !camera || picturesAhead) return;
  picturesAhead = Sprite::startRasters(render->graphics(), requests);
  render->prepareOwnPictures(scene, *camera);
}

void PoolCatalog::add(const std::string& tag, const std::string& templatePath, int size) {
  for (auto& e : catalog())
    if (e.tag == tag) {
      e.templatePath = templatePath;
      e.size = size;
      return;
    }
  catalog().push_back({tag, templatePath, size});
}

void PoolCatalog::clear() { catalog().clear(); }

const std::vector<PoolCatalog::Entry>& PoolCatalog::entries() { return catalog(); }

}  // namespace dv
