#include "run/PauseMenu.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "frontend/SceneLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Report.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "run/CarController.h"
#include "run/RunKeys.h"
#include "services/AdvertPurpose.h"
#include "services/AdvertDispatcher.h"
#include "world/RunStats.h"

namespace dv {

namespace {
void show(GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}
}  // namespace

void PauseMenu::start() {
  if (!runStats || !menuPanel || !titleText) {
    log::error("{}: the pause menu needs the run stats, its panel and its title", gameObject().scene().name());
    setEnabled(false);
    return;
  }
  AudioListener::setVolume(1);
  show(menuPanel, false);
  show(loadingScreen, false);
}

void PauseMenu::open(const char* role, const char* title, bool failure) {
  // The car opens a failure menu again in every frame while it stays open (the too-slow
  // condition holds while the game stands still): the panel is already as it should be.
  if (runStats->paused && openRole_ && std::string_view(openRole_) == role) return;
  AudioListener::setVolume(0);
  if (title) titleText->setText(title);
  show(menuPanel, true);
  show(advertButton, failure);
  show(resumeButton, !failure);
  show(pauseButton, false);
  show(gas, false);
  show(rotateRight, false);
  show(rotateLeft, false);
  Time::setTimeScale(0);
  if (car) {
    car->engine->pause();
    car->backgroundSource->pause();
  }
  runStats->paused = true;
  openRole_ = role;
  report::event(keys::kMenuEvent, {{keys::kRoleField, role}, {keys::kTitleField, titleText->text}});
}

void PauseMenu::pause() { open(roles::kPause, nullptr, false); }

bool PauseMenu::failureAllowed() const {
  // Past the goal the run has been won: a car that rolls over, stalls or runs dry on the way
  // to the results panel fails nothing.
  return !runStats->goalReached;
}

void PauseMenu::flippedMenu() {
  if (!failureAllowed()) return;
  bool already = runStats->paused && openRole_ && std::string_view(openRole_) == roles::kFlipped;
  setAdvertPurpose(AdvertPurpose::Flipped);
  open(roles::kFlipped, texts::kFlippedTitle, true);
  // A car flipped again after a second chance gets 6 s upside down before the next menu.
  if (!already && car) car->flippedTimeLeft = 6;
}

void PauseMenu::tooSlowMenu() {
  if (!failureAllowed()) return;
  setAdvertPurpose(AdvertPurpose::Flipped);
  open(roles::kTooSlow, texts::kTooSlowTitle, true);
}

void PauseMenu::fuelMenu() {
  if (!failureAllowed()) return;
  setAdvertPurpose(AdvertPurpose::Fuel);
  open(roles::kFuel, texts::kOutOfFuelTitle, true);
}

void PauseMenu::resume() {
  AudioListener::setVolume(1);
  // Ten seconds of grace before the too-slow menu can open again.
  if (car) car->slowTimeLeft = 10;
  Time::setTimeScale(1);
  show(menuPanel, false);
  show(pauseButton, true);
  show(gas, true);
  show(rotateRight, true);
  show(rotateLeft, true);
  if (car) {
    car->engine->play();
    car->backgroundSource->play();
  }
  runStats->paused = false;
  report::event(keys::kResumeEvent, {{keys::kRoleField, openRole_ ? openRole_ : keys::kNoRole}});
  openRole_ = nullptr;
}

void PauseMenu::setAdvertPurpose(AdvertPurpose type) {
  if (auto* ads = AdvertDispatcher::live()) ads->purpose = type;
}

void PauseMenu::playAdvert() {
  if (auto* ads = AdvertDispatcher::live()) {
    // The store's advert network shows the video for the purpose already set (or, in a run
    // played back, the record says what the video did).
    ads->playAdvert();
    return;
  }
  // No dispatcher (a level started on its own, without the start scene): the purposes that
  // pay a second chance pay nothing and the panel stays open; the way back to the garage
  // goes on as after an advert that could not be shown.
  log::info("no advert dispatcher: the advert is not shown");
}

void PauseMenu::showAdvert() { playAdvert(); }

void PauseMenu::menu() {
  auto& prefs = PreferenceStore::instance();
  int count = prefs.getInt(keys::kAdPerClickCount, 0);
  if (count <= adPerClickCount) {
    prefs.setInt(keys::kAdPerClickCount, count + 1);
    if (car) car->saveProgress();
    load(scenes::kGarage);
    return;
  }
  prefs.setInt(keys::kAdPerClickCount, 0);
  if (auto* ads = AdvertDispatcher::live()) {
    // The dispatcher banks the run and loads the garage when the advert closes or fails.
    ads->purpose = AdvertPurpose::ReturnToGarage;
    playAdvert();
    return;
  }
  playAdvert();
  if (car) car->saveProgress();
  load(scenes::kGarage);
}

void PauseMenu::bankFinishedRun() {
  if (car && runStats->resultsShown) car->saveProgress();
}

void PauseMenu::restart() { load(activeScene().name()); }

void PauseMenu::exit() { load(scenes::kGarage); }

void PauseMenu::loadLevel(const std::string& sceneName) { load(sceneName); }

void PauseMenu::load(const std::string& scene) {
  // One way out at a time: a second press while the next scene builds changes nothing.
  if (loading_.running()) return;
  if (!sceneManager().hasScene(scene)) {
    log::error("pause menu: there is no scene \"{}\" to load", scene);
    return;
  }
  loading_ = startRoutine(loadAsync(scene));
}

float PauseMenu::loadingValue(float progress) { return std::clamp(progress / 0.9f, 0.0f, 1.0f); }

std::string PauseMenu::loadingText(float progress) { return dv::loadingText(loadingValue(progress)); }

Routine PauseMenu::loadAsync(std::string scene) {
  // The pause menu's loader waits for the end of the frame; the rest is the shared loader.
  co_await endOfFrame();
  co_await dv::loadAsync(std::move(scene), loadingScreen, slider, progressText);
}

}  // namespace dv
