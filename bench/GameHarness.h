#pragma once
// The game as the headless program runs it (engine, physics, input, interface, audio on a
// null device, a 1280x720 software frame), in a temporary data folder, for measuring.
#include <memory>
#include <string>

#include "platform/core/Engine.h"

namespace dv {
class Graphics;
class RenderSystem;
class PhysicsSystem;
class UiSystem;
class InputSystem;
class AudioSystem;
class PhysicsWorld;
}  // namespace dv

namespace dv::bench {

class GameHarness {
 public:
  explicit GameHarness(int width = 1280, int height = 720);
  ~GameHarness();

  Engine& engine() { return *engine_; }
  RenderSystem& render() { return *render_; }
  Graphics& graphics() { return *graphics_; }
  /// The physics world of the active scene, or null.
  PhysicsWorld* world();

  /// One headless frame of 1/60 s.
  void frame();
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  /// Loads a scene at once (as the program's start does) and runs its first frame.
  void loadNow(const std::string& scene);
  /// Live objects of the active and the persistent scene.
  size_t liveObjects();
  /// The driven car's x, or nothing without a car.
  bool carX(float& x);

  /// Fills the level in front of the car: 30 standing zombies, 20 ragdolls thrown so that
  /// they come apart, barrels, boxes and their debris. Returns the number of objects added.
  /// `copy` places a further copy of the crowd that many stretches of road ahead.
  int populateBusyLevel(int copy = 0);
  /// Fires a few tracers from the pool ahead of the car (what the gun does).
  void fireTracers(int n);

 private:
  float groundBelow(float x);

  std::string dataDir_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Graphics> graphics_;
  std::unique_ptr<PhysicsSystem> physics_;
  std::unique_ptr<RenderSystem> render_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<AudioSystem> audio_;
};

}  // namespace dv::bench
