#include "run/pausemenu.h"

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
#include "run/carcontroller.h"
#include "services/Adtype.h"
#include "services/multiadmanager.h"

namespace dv {

bool pausemenu::ispaused = false;

namespace {
void show(GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}
}  // namespace

void pausemenu::start() {
  AudioListener::setVolume(1);
  ispaused = false;
  show(pausemenuui, false);
  show(loadingscreen, false);
}

void pausemenu::open(const char* role, const char* title, bool failure) {
  // The car opens a failure menu again in every frame while it stays open (the too-slow
  // condition holds while the game stands still): the panel is already as it should be.
  if (ispaused && openRole_ && std::string_view(openRole_) == role) return;
  AudioListener::setVolume(0);
  if (title && txt) txt->setText(title);
  show(pausemenuui, true);
  show(adbutton, failure);
  show(resumebutton, !failure);
  show(pausebutton, false);
  show(gas, false);
  show(rotateright, false);
  show(rotatleft, false);
  Time::setTimeScale(0);
  if (playerscript) {
    if (playerscript->engine) playerscript->engine->pause();
    if (playerscript->backgroundsource) playerscript->backgroundsource->pause();
  }
  ispaused = true;
  openRole_ = role;
  report::event("menu", {{"role", role}, {"title", txt ? txt->text : std::string(title ? title : "")}});
}

void pausemenu::pause() { open("pause", nullptr, false); }

void pausemenu::deadmenu() {
  bool already = ispaused && openRole_ && std::string_view(openRole_) == "dead";
  setAdvertPurpose(Adtype::dead);
  open("dead", "Flipped", true);
  // A car flipped again after a second chance gets 6 s upside down before the next menu.
  if (!already && playerscript) playerscript->timeleft = 6;
}

void pausemenu::toslowmenu() {
  setAdvertPurpose(Adtype::dead);
  open("toslow", "Too Slow", true);
}

void pausemenu::feulmenu() {
  setAdvertPurpose(Adtype::feul);
  open("feul", "Out Of Feul", true);
}

void pausemenu::resume() {
  AudioListener::setVolume(1);
  // Ten seconds of grace before the too-slow menu can open again.
  if (playerscript) playerscript->minVelcityT = 10;
  Time::setTimeScale(1);
  show(pausemenuui, false);
  show(pausebutton, true);
  show(gas, true);
  show(rotateright, true);
  show(rotatleft, true);
  if (playerscript) {
    if (playerscript->engine) playerscript->engine->play();
    if (playerscript->backgroundsource) playerscript->backgroundsource->play();
  }
  ispaused = false;
  report::event("resume", {{"role", openRole_ ? openRole_ : "none"}});
  openRole_ = nullptr;
}

void pausemenu::setAdvertPurpose(Adtype type) {
  if (auto* ads = multiadmanager::live()) ads->adtype = type;
}

void pausemenu::playAdvert() {
  if (auto* ads = multiadmanager::live()) {
    ads->playad();
    return;
  }
  // No dispatcher (a level started on its own, without the start scene): the purposes that
  // pay a second chance pay nothing and the panel stays open; the way back to the garage
  // goes on as after an advert that could not be shown.
  log::info("no advert dispatcher: the advert is not shown");
}

void pausemenu::showad() { playAdvert(); }

void pausemenu::menu() {
  auto& prefs = PreferenceStore::instance();
  int count = prefs.getInt("adPerClickCount", 0);
  if (count <= adPerClickCount) {
    prefs.setInt("adPerClickCount", count + 1);
    if (playerscript) playerscript->saveProgress();
    load("shopscene");
    return;
  }
  prefs.setInt("adPerClickCount", 0);
  if (auto* ads = multiadmanager::live()) {
    // The dispatcher banks the run and loads the garage when the advert closes or fails.
    ads->adtype = Adtype::ReturnToGarage;
    ads->playad();
    return;
  }
  playAdvert();
  if (playerscript) playerscript->saveProgress();
  load("shopscene");
}

void pausemenu::restart() { load(activeScene().name()); }

void pausemenu::exit() { load("shopscene"); }

void pausemenu::LoadLevel(const std::string& scenename) { load(scenename); }

void pausemenu::load(const std::string& scene) {
  // One way out at a time: a second press while the next scene builds changes nothing.
  if (loading_.running()) return;
  if (!sceneManager().hasScene(scene)) {
    log::error("pause menu: there is no scene \"{}\" to load", scene);
    return;
  }
  loading_ = startRoutine(loadasync(scene));
}

float pausemenu::loadingValue(float progress) { return std::clamp(progress / 0.9f, 0.0f, 1.0f); }

std::string pausemenu::loadingText(float progress) { return dv::loadingText(loadingValue(progress)); }

Routine pausemenu::loadasync(std::string scene) {
  // The pause menu's loader waits for the end of the frame; the rest is the shared loader.
  co_await endOfFrame();
  co_await dv::loadasync(std::move(scene), loadingscreen, slider, progresstext);
}

}  // namespace dv
