#include "scenes/BackgroundBuild.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "scenes/LevelBuild.h"
#include "world/SceneryController.h"

namespace dv {

namespace {

// Layer heights are in the scenery root's own units, where a layer is 10.24 high and half the
// view is about 4.8 (the root is scaled so the 10-unit guide covers 105 % of the view). With
// the root 1 below the camera, a layer at height 1 is centred on the view: that is the sky,
// which then always fills the view top to bottom. The others sit so that their horizon lies
// a little above the road: the nearest silhouettes stand on it, the far hills behind.
//
// Depth: layer i sits at z = i x -19, and its parallax factor is that z. At 60 frames a
// second a factor of -19 keeps about a third of the camera's pace, -57 almost all of it, so
// the sky barely moves on screen while the near silhouettes scroll with the ground.
SceneryTheme theme(const char* name, float nearH, float midH, float farH) {
  std::string dir = std::string("sprites/scenery/") + name + "/";
  return SceneryTheme{name,
                      {{dir + "layer3.svg", nearH}, {dir + "layer2.svg", midH}, {dir + "layer1.svg", farH},
                       {dir + "layer0.svg", 1.0f}},
                      -19,
                      -1.0f};
}

}  // namespace

const std::vector<SceneryTheme>& sceneryThemes() {
  static const std::vector<SceneryTheme> themes = {
      theme("dusk_hills", 2.0f, 1.0f, 2.3f),
      theme("ruined_city", 2.0f, 1.0f, 2.3f),
      theme("dark_forest", 2.0f, 1.0f, 2.3f),
      theme("desert", 2.0f, 1.0f, 2.3f),
  };
  return themes;
}

const SceneryTheme& sceneryTheme(const std::string& name) {
  for (const auto& t : sceneryThemes())
    if (t.name == name) return t;
  log::warn("scenery: no theme '{}', using dusk_hills", name);
  return sceneryThemes().front();
}

SceneryController* buildScenery(Scene& scene, const std::string& themeName) {
  const SceneryTheme& t = sceneryTheme(themeName);
  GameObject* root = scene.createObject("Backgrounds");
  auto* c = root->addComponent<SceneryController>();
  c->distanceBetweenLayers = t.distanceBetweenLayers;
  c->followVerticalOffset = t.followVerticalOffset;
  c->resizingGuide = Sprite::load("sprites/scenery/guide.svg");
  for (const auto& l : t.layers) c->layers.push_back(BackgroundLayer{Sprite::load(l.file), l.height});
  return c;
}

void registerSceneryBuild() {
  LevelBuild::addStep("scenery", [](LevelBuild& b) {
    SceneryController* scenery = buildScenery(b.scene, b.data.theme);
    // The layers are most of what the level's pictures step draws: the other cores start on
    // them now, while this thread draws the ground's pieces and runs the steps between.
    std::vector<Sprite::RasterRequest> layers;
    if (b.camera) scenery->rasterRequests(*b.camera, layers);
    b.startPictures(layers);
  });
}

}  // namespace dv
