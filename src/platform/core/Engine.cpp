/*
 * Sets up the single engine of the process and runs its frames. One frame() call turns real time
 * into clamped and scaled time, runs queued work and starts, then as many fixed steps as the
 * accumulator pays for, then update, routines, lateUpdate and rendering. Destroyed objects are
 * flushed and the scene manager finishes last, after the systems' endFrame.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Random.h"

namespace dv {

namespace {
Engine* g_engine = nullptr;
constexpr int kMaxStepsPerFrame = 8;
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  // Thrown before g_engine is assigned, so the engine already running stays registered.
  if (g_engine) throw std::logic_error("only one Engine may exist at a time");
  g_engine = this;
  random::seed(config_.seed);
  scenes_ = std::make_unique<SceneManager>();
}

Engine::~Engine() {
  // Scenes go first, while g_engine is still set and the scheduler still exists, so component
  // teardown can call stopAllRoutines().
  scenes_->unloadAll();
  routines_.clear();
  scenes_.reset();
  g_engine = nullptr;
}

Engine& Engine::get() {
  if (!g_engine) throw std::logic_error("no Engine exists");
  return *g_engine;
}

bool Engine::exists() { return g_engine != nullptr; }

void Engine::removeSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Engine::frame(double realDt) {
  TimeState& t = time_;
  // A long stall counts as at most maximumDeltaTime, and a negative time as 0.
  float dt = static_cast<float>(std::clamp(realDt, 0.0, static_cast<double>(t.maximumDeltaTime)));
  t.unscaledDeltaTime = dt;
  t.deltaTime = dt * t.timeScale;
  t.unscaledTime += dt;
  t.time += t.deltaTime;
  ++t.frameCount;

  queue_.drain();
  for (auto* s : systems_) s->beginFrame();
  scenes_->forEachLiveScene([](Scene& s) { s.runStarts(); });

  t.accumulator += t.deltaTime;
  int steps = 0;
  // A small tolerance keeps float drift from dropping a step that is due.
  while (t.accumulator + 1e-7 >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
    // With steps of 0.02 and 0.25 accumulated, eight steps use 0.16 and the remaining 0.09 is
    // dropped, so a slow frame can't pile up ever more steps.
    if (++steps > kMaxStepsPerFrame) {
      t.accumulator = 0;
      break;
    }
    t.inFixedStep = true;
    t.fixedTime += t.fixedDeltaTime;
    scenes_->forEachLiveScene([](Scene& s) { s.runFixedUpdate(); });
    scenes_->forEachLiveScene([&](Scene& s) {
      for (auto* sys : systems_) sys->fixedStep(s, t.fixedDeltaTime);
    });
    t.inFixedStep = false;
    t.accumulator -= t.fixedDeltaTime;
  }
  // The tolerance can run a step slightly early and leave a tiny negative rest.
  if (t.accumulator < 0) t.accumulator = 0;

  // Components added during the fixed steps get their start before the first update.
  scenes_->forEachLiveScene([](Scene& s) { s.runStarts(); });
  scenes_->forEachLiveScene([](Scene& s) { s.runUpdate(); });
  // Counts scaled time, so a timeScale of 0 holds these destroys back.
  scenes_->forEachLiveScene([&](Scene& s) { s.tickDelayedDestroys(t.deltaTime); });
  for (auto* s : systems_) s->afterUpdate();
  routines_.resumeFrame();
  scenes_->forEachLiveScene([](Scene& s) { s.runLateUpdate(); });
  scenes_->stepAsyncLoad();
  for (auto* s : systems_) s->render();
  routines_.resumeEndOfFrame();
  for (auto* s : systems_) s->endFrame(dt);
  scenes_->forEachLiveScene([](Scene& s) { s.flushDestroyed(); });
  scenes_->finishFrame();
}

}  // namespace dv
