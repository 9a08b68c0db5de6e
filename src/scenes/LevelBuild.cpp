/*
 * Keeps two program-wide lists, extra build steps and pool entries, and starts a level's pictures
 * on other cores ahead of need. Registering a known name or tag replaces that entry in place. For
 * pictures, startGroundLook runs first; startPictures then collects its result before the ground's
 * pieces are made from it.
 */
#include "scenes/LevelBuild.h"

#include <algorithm>

#include "platform/render/RenderSystem.h"
#include "platform/render/TerrainRenderer.h"

namespace dv {

namespace {
// Built on the first call, so a registration during another source file's static initialisation
// still finds a constructed list.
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
      // Only the function changes; the step keeps its earlier place in the running order.
      s.fn = std::move(fn);
      return;
    }
  steps().push_back({name, std::move(fn)});
}

void LevelBuild::clearSteps() { steps().clear(); }

const std::vector<LevelBuild::NamedStep>& LevelBuild::extraSteps() { return steps(); }

namespace {
// The render system when the level being built will be drawn (its pictures step makes them
// only then), else null.
RenderSystem* drawing(const Camera* camera) {
  RenderSystem* render = RenderSystem::current();
  return render && render->enabled() && camera ? render : nullptr;
}
}  // namespace

void LevelBuild::startGroundLook(const TerrainRenderer& ground) {
  RenderSystem* render = drawing(camera);
  // While a batch is pending its request list must stay unchanged, because takeGroundLook passes
  // groundLook and groundLookAhead together.
  if (!render || groundLookAhead) return;
  groundLook.clear();
  ground.lookRequests(*camera, groundLook);
  groundLookAhead = Sprite::startRasters(render->graphics(), groundLook);
}

void LevelBuild::startPictures(std::span<const Sprite::RasterRequest> requests) {
  RenderSystem* render = drawing(camera);
  if (!render || picturesAhead) return;
  picturesAhead = Sprite::startRasters(render->graphics(), requests);
  takeGroundLook();
  render->prepareOwnPictures(scene, *camera);
}

void LevelBuild::takeGroundLook() {
  RenderSystem* render = drawing(camera);
  if (render && groundLookAhead) Sprite::prepareRasters(render->graphics(), groundLook, {}, groundLookAhead.get());
  // Dropped even when nothing is drawn, so a later startGroundLook can begin a new batch.
  groundLookAhead.reset();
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
