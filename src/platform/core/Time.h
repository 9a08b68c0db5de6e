#pragma once
// Game time (scaled by the time scale; stops at 0) and real time (unscaled).
// Inside a physics step deltaTime() is the step length, as the game's physics rules expect.

namespace dv {

struct TimeState {
  float timeScale = 1;
  float deltaTime = 0;          // scaled frame time
  float unscaledDeltaTime = 0;  // real frame time (capped)
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  double time = 0;              // game seconds since start
  double unscaledTime = 0;      // real seconds since start
  double levelLoadTime = 0;     // game time when the active scene became live
  double fixedTime = 0;
  double accumulator = 0;       // scaled time not yet consumed by physics steps
  long frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float timeScale();
  static void setTimeScale(float scale);
  static double time();
  static double unscaledTime();
  static double timeSinceLevelLoad();
  static long frameCount();
  static bool inFixedStep();
  /// Share of a physics step that the game time has run past the last step (0..1), for
  /// drawing bodies between steps.
  static float interpolation();
  static TimeState& state();
};

}  // namespace dv
