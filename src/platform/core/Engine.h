#pragma once
// The engine: one main loop over the live scenes.
//
// A frame: drain the main-thread queue -> input (systems' beginFrame) -> starts ->
// fixed steps while the scaled accumulator allows (fixedUpdate, then systems' fixedStep:
// physics step and contact callbacks) -> update -> routines -> lateUpdate -> render ->
// end-of-frame routines -> delayed destroys, destroys and scene switch.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/MainThreadQueue.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace dv {

/// A platform system hooked into the frame (physics, rendering, audio, input).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void beginFrame() {}
  /// After the fixedUpdate of every component; dt is the step length.
  virtual void fixedStep(Scene& scene, float dt) {}
  virtual void afterUpdate() {}
  virtual void render() {}
  /// After the end-of-frame routines; dt is the real frame time.
  virtual void endFrame(float unscaledDt) {}
};

struct EngineConfig {
  bool headless = true;
  uint64_t seed = 1;
  std::string dataDir;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine of this process (there is one at a time).
  static Engine& get();
  static bool exists();

  const EngineConfig& config() const { return config_; }
  SceneManager& scenes() { return *scenes_; }
  RoutineScheduler& routines() { return routines_; }
  MainThreadQueue& mainThread() { return queue_; }
  TimeState& time() { return time_; }

  void addSystem(EngineSystem* system) { systems_.push_back(system); }
  void removeSystem(EngineSystem* system);

  /// Runs one frame that took dt seconds of real time.
  void frame(double realDt);
  void quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

 private:
  EngineConfig config_;
  TimeState time_;
  std::unique_ptr<SceneManager> scenes_;
  RoutineScheduler routines_;
  MainThreadQueue queue_;
  std::vector<EngineSystem*> systems_;
  bool quit_ = false;
};

}  // namespace dv
