#include "frontend/SceneLoader.h"

#include <algorithm>
#include <cmath>

#include "platform/core/AsyncOperation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace dv {

int loadingPercent(double p) { return static_cast<int>(roundHalfEven(p * 100.0)); }

std::string loadingText(double p) { return "Loading " + std::to_string(loadingPercent(p)) + " %"; }

Routine loadasync(std::string scene, GameObject* loadingscreen, Slider* slider, Text* progresstext) {
  if (!sceneManager().hasScene(scene)) {
    log::warn("no scene named \"{}\" to load", scene);
    co_return;
  }
  std::shared_ptr<AsyncOperation> op = sceneManager().loadSceneAsync(scene);
  if (loadingscreen) loadingscreen->setActive(true);
  while (!op->isDone()) {
    double p = std::clamp(static_cast<double>(op->progress()) / 0.9, 0.0, 1.0);
    if (slider) slider->value = static_cast<float>(p);
    if (progresstext) progresstext->text = loadingText(p);
    co_await nextFrame();
  }
}

void chechaudioobject() {
  if (findWithTag("audio")) return;
  instantiate("audio", {0, 0, 0});
}

}  // namespace dv
