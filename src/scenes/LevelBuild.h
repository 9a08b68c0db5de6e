#pragma once
// What the level builder hands to the builders of other parts of a level scene (menus,
// results screen, background): the scene, its data and the objects they hook into. Extra
// build steps are registered once at start-up and run, in registration order, after the
// level's own interface exists and before the pools are built.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "scenes/LevelData.h"

namespace dv {

class Scene;
class GameObject;
class Camera;
class Text;
class Slider;
class LevelController;
class UiController;
class PauseMenu;
class ObjectPooler;
class CameraFollow;
class RunStats;
class TerrainRenderer;

/// Collision layers of a level (the zombies' own layers are set with their templates).
namespace layers {
constexpr int kGround = 8;   // the ground chain
constexpr int kEnemy = 9;    // standing zombies
constexpr int kRagdoll = 10; // fresh ragdolls
constexpr int kPickup = 11;  // coins, goal, restart triggers
constexpr int kLimbs = 12;   // loose ragdoll limbs
constexpr int kSword = 13;   // the ram sword: touches zombies and the ground, never its own car
constexpr int kProps = 14;   // barrels, boxes and their debris
constexpr int kCar = 15;     // car body and wheels
}  // namespace layers

struct LevelBuild {
  Scene& scene;
  LevelData data;
  GameObject* canvas = nullptr;  // the 1920x1080 interface canvas
  Camera* camera = nullptr;
  LevelController* controller = nullptr;
  UiController* ui = nullptr;
  PauseMenu* menu = nullptr;
  ObjectPooler* pooler = nullptr;
  CameraFollow* cameraFollow = nullptr;
  /// The run's state, on the level controller's object.
  RunStats* runStats = nullptr;
  Text* toast = nullptr;
  Slider* progress = nullptr;
  GameObject* goal = nullptr;
  GameObject* ground = nullptr;
  /// The driving screen's buttons by name: "gas", "breack", "rotateleft", "rotateright",
  /// "turbo", "shoot", "pausebutton".
  std::map<std::string, GameObject*> buttons;
  /// Pictures the other cores draw while the later steps run (the scenery, started as soon
  /// as it is built); the "pictures" step takes them. Dropped with an abandoned load.
  std::shared_ptr<Sprite::RastersAhead> picturesAhead;
  /// The ground's fill and edge pictures, started by the ground's step and taken before its
  /// pieces are drawn.
  std::vector<Sprite::RasterRequest> groundLook;
  std::shared_ptr<Sprite::RastersAhead> groundLookAhead;
  /// Read the level's sounds on other cores from the first step on: the car's, and those
  /// of the results panel, the zombies and the debris in the order the steps and the level's
  /// waking use them (whatever comes to one first waits for its reader). The last step hands
  /// the ones still reading to the scene (SoundReaders).
  std::vector<std::jthread> soundsAhead;
  /// Starts another core on the ground's look (nothing when the level will not be drawn).
  void startGroundLook(const TerrainRenderer& ground);
  /// Starts the other cores on these pictures of the level, and meanwhile makes on this
  /// thread the ground's pieces in view from its look (nothing when the level will not be drawn).
  void startPictures(std::span<const Sprite::RasterRequest> requests);
  /// Takes the ground's look into its sprites' caches once drawn (before its pieces are).
  void takeGroundLook();

  explicit LevelBuild(Scene& s) : scene(s) {}

  using Step = std::function<void(LevelBuild&)>;
  /// Adds a build step to every level scene; a step of the same name replaces the old one.
  static void addStep(const std::string& name, Step fn);
  static void clearSteps();
  struct NamedStep {
    std::string name;
    Step fn;
  };
  static const std::vector<NamedStep>& extraSteps();
};

/// The level's sound readers still at work when its last step ends: they go on beside the
/// level's waking and first frame, and are joined when the scene goes.
struct SoundReaders : SceneExtension {
  explicit SoundReaders(Scene&) {}
  std::vector<std::jthread> readers;
};

/// Pool entries that every level builds besides its tracers: the zombie kinds
/// ("enemy1".."enemy3") register here with their template path and size.
class PoolCatalog {
 public:
  struct Entry {
    std::string tag;
    std::string templatePath;
    int size = 0;
  };
  /// Adds an entry, or replaces the one with the same tag.
  static void add(const std::string& tag, const std::string& templatePath, int size);
  static void clear();
  static const std::vector<Entry>& entries();
};

}  // namespace dv
