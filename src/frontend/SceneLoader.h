#pragma once
// Pieces every front-end screen shares: the scene loader that shows the load's progress on
// the calling screen's loading display, and the music check that keeps one menu music
// object alive across the start screen, the garage and the map.
#include <functional>
#include <string>

#include "platform/core/Routine.h"

namespace dv {

class GameObject;
class RenderSystem;
class Slider;
class Text;

/// The whole percent shown for a display value p in 0..1 (halves go to the even number).
int loadingPercent(double p);
/// "Loading " + percent + " %".
std::string loadingText(double p);

/// Runs `refresh` right before every frame is drawn, for as long as it lives (a loader
/// routine keeps one in its frame). The scene manager builds a step of the new scene after
/// the frame's routines have run, so a loading display moved only by its routine would show
/// the progress of the step before and never the step that completes the load: with this
/// the frame that finishes the build draws the bar full and "Loading 100 %".
class BeforeDraw {
 public:
  explicit BeforeDraw(std::function<void()> refresh);
  ~BeforeDraw();
  BeforeDraw(const BeforeDraw&) = delete;
  BeforeDraw& operator=(const BeforeDraw&) = delete;

 private:
  RenderSystem* renderer_ = nullptr;  // the one the hook went to
  int hook_ = 0;
};

/// Loads `scene` asynchronously in place of the current one, showing `loadingScreen` and
/// moving `slider` and `progressText` every frame, up to the moment it is drawn, until the
/// new scene takes over. A load progress of 0.9 shows as complete.
Routine loadAsync(std::string scene, GameObject* loadingScreen, Slider* slider, Text* progressText);

/// Makes the menu music object (template "audio") unless one tagged "audio" is alive.
void checkAudioObject();

}  // namespace dv
