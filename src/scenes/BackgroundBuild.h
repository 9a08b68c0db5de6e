#pragma once
// Builds a level's scenery from its theme: a "Backgrounds" object carrying a
// SceneryController with the theme's four layers, nearest first.
#include <string>
#include <vector>

namespace dv {

class Scene;
class GameObject;
class SceneryController;

struct SceneryLayer {
  std::string file;     // under the assets folder
  float height = 0;     // heightExceptionValue of the layer
};

struct SceneryTheme {
  std::string name;
  std::vector<SceneryLayer> layers;  // nearest first
  int distanceBetweenLayers = 0;
  float followVerticalOffset = 0;
};

/// The themes the art ships: "dusk_hills", "ruined_city", "dark_forest", "desert".
const std::vector<SceneryTheme>& sceneryThemes();
/// The theme of that name, or "dusk_hills" (with one log line) for a name we do not know.
const SceneryTheme& sceneryTheme(const std::string& name);
/// Adds the scenery root to a scene; its controller builds the layers when the scene starts.
SceneryController* buildScenery(Scene& scene, const std::string& theme);
/// Adds the scenery step to every level scene.
void registerSceneryBuild();

}  // namespace dv
