/*
 * Answers time queries from the engine's state, or from a file-local one while no engine exists.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace dv {

namespace {
TimeState g_fallback;
}

TimeState& Time::state() { return Engine::exists() ? Engine::get().time() : g_fallback; }
float Time::deltaTime() {
  const TimeState& s = state();
  // The same call thus gives the right step in both fixedUpdate() and update().
  return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
float Time::timeScale() { return state().timeScale; }
void Time::setTimeScale(float scale) { state().timeScale = std::max(0.0f, scale); }
double Time::time() { return state().time; }
double Time::unscaledTime() { return state().unscaledTime; }
double Time::timeSinceLevelLoad() { return state().time - state().levelLoadTime; }
long Time::frameCount() { return state().frameCount; }
bool Time::inFixedStep() { return state().inFixedStep; }
float Time::interpolation() {
  const TimeState& s = state();
  // The share of a fixed step already accumulated: 0.005 of 0.02 gives 0.25. A zero step gives 1
  // rather than a division by zero.
  return s.fixedDeltaTime > 0 ? std::clamp(static_cast<float>(s.accumulator / s.fixedDeltaTime), 0.0f, 1.0f) : 1.0f;
}

}  // namespace dv
