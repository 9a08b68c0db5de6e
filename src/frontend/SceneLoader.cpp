/*
 * Starts an asynchronous scene load and keeps a bar and a label in step with it, once from the
 * routine and again just before drawing. Both paths run the same refresh, which does nothing once
 * the load is done. The bar and the label are each optional.
 */
#include "frontend/SceneLoader.h"

#include <algorithm>
#include <cmath>

#include "frontend/FrontendKeys.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace dv {

// 0.125 is 12.5 percent and shows as 12, while 0.375 is 37.5 and shows as 38.
int loadingPercent(double p) { return static_cast<int>(roundHalfEven(p * 100.0)); }

std::string loadingText(double p) { return texts::kLoadingPrefix + std::to_string(loadingPercent(p)) + texts::kLoadingSuffix; }

BeforeDraw::BeforeDraw(std::function<void()> refresh) {
  if (RenderSystem* r = RenderSystem::current()) {
    renderer_ = r;
    hook_ = r->addPreRenderHook(std::move(refresh));
  }
}

BeforeDraw::~BeforeDraw() {
  RenderSystem* r = RenderSystem::current();
  // Removes the hook only from the renderer that gave it; a hook_ of 0 means none was added.
  if (hook_ && r && r == renderer_) r->removeHook(hook_);
}

Routine loadAsync(std::string scene, GameObject* loadingScreen, Slider* slider, Text* progressText) {
  // Tested before the loading screen appears, so an unknown name leaves the current screen as it
  // was.
  if (!sceneManager().hasScene(scene)) {
    log::warn("no scene named \"{}\" to load", scene);
    co_return;
  }
  std::shared_ptr<AsyncOperation> op = sceneManager().loadSceneAsync(scene);
  if (loadingScreen) loadingScreen->setActive(true);
  auto show = [op, bar = Ref<Slider>(slider), label = Ref<Text>(progressText)] {
    if (op->isDone()) return;
    // A load progress of 0.45 shows as half.
    double p = std::clamp(static_cast<double>(op->progress()) / 0.9, 0.0, 1.0);
    if (bar) bar->value = static_cast<float>(p);
    if (label) label->text = loadingText(p);
  };
  // Lives in the routine's frame, so the hook goes when the routine ends or is dropped.
  BeforeDraw sync(show);
  while (!op->isDone()) {
    show();
    co_await nextFrame();
  }
}

void checkAudioObject() {
  if (findWithTag(keys::kMusicTag)) return;
  instantiate(keys::kMusicTemplate, {0, 0, 0});
}

}  // namespace dv
