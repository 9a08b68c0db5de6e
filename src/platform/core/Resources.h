#pragma once
// Templates ("cars/car0", "audio", zombie kinds, debris, ragdolls) are factories registered
// under a resource path; instantiating one builds its tree in a scene at a position and
// rotation. Asset files are found under the assets folder.
#include <functional>
#include <string>

#include "platform/core/Math.h"

namespace dv {

class GameObject;
class Scene;

/// Builds a template's tree at the origin of a scene and returns its root.
using TemplateFactory = std::function<GameObject*(Scene&)>;

namespace resources {

void registerTemplate(const std::string& path, TemplateFactory factory);
bool hasTemplate(const std::string& path);
/// Builds the template in the given scene (the active scene when null) at a position and
/// rotation; the tree wakes as a whole. Returns null, with one log line, for an unknown path.
GameObject* instantiate(const std::string& path, Vec3 position, float rotation = 0, Scene* scene = nullptr);
void clearTemplates();

/// The assets folder: --assets, else $DRAVOLT_ASSETS, else next to the binary, else the source tree.
void setAssetsDir(const std::string& dir);
const std::string& assetsDir();
std::string assetPath(const std::string& relative);
/// Folder of files generated at build time (sounds).
std::string generatedPath(const std::string& relative);

}  // namespace resources
}  // namespace dv
