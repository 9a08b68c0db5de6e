/*
 * Forwards saves, loads, scores and the leaderboard to the service component of the one store
 * picked in store. start claims Instance, hooks itself to SceneController for banked scores and
 * initialises that store's service with its leaderboard id. Later requests go through
 * activeService and do nothing when it gives null. Messages take a separate path: showToast starts
 * a routine that fades the toast in, holds it and fades it out.
 */
#include "services/MultiStoresManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Report.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/storage/SaveFile.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/SceneController.h"
#include "services/StoreService.h"

namespace dv {

MultiStoresManager* MultiStoresManager::Instance = nullptr;

namespace {

StoreService* serviceOn(GameObject* obj) { return obj ? obj->getComponent<StoreService>() : nullptr; }

}  // namespace

void MultiStoresManager::start() {
  if (Instance && Instance != this) {
    // The start scene was entered again: the first router stays with its services and toast.
    dv::destroy(&gameObject());
    return;
  }
  Instance = this;
  started_ = true;
  dontDestroyOnLoad(&gameObject());
  // A banked run reports its leaderboard score through the router.
  SceneController::reportScore = [](long long score) {
    if (Instance) Instance->ReportScore(static_cast<int>(score));
  };
  switch (store) {
    case Store::Huwaui:
      if (huwauiservices) {
        huwauiservices->setActive(true);
        if (auto* s = serviceOn(huwauiservices)) s->initservice(HewawiLeaderBoardId);
      }
      break;
    case Store::Google:
      if (googleplayservices) {
        googleplayservices->setActive(true);
        if (auto* s = serviceOn(googleplayservices)) s->initservice(GoogleLeaderBoardId);
      }
      break;
    case Store::None:
      break;
  }
}

// A duplicate destroyed by start is not Instance, so its end leaves the first router and its score
// hook in place.
void MultiStoresManager::onDestroy() {
  if (Instance == this) {
    Instance = nullptr;
    SceneController::reportScore = nullptr;
  }
}

// Null for Store::None, for an object that is not set and for one without a StoreService, so
// callers must check the result.
StoreService* MultiStoresManager::activeService() const {
  switch (store) {
    case Store::Google: return serviceOn(googleplayservices);
    case Store::Huwaui: return serviceOn(huwauiservices);
    case Store::None: break;
  }
  return nullptr;
}

void MultiStoresManager::showleaderboard() {
  if (store != Store::Google) return;
  if (auto* s = activeService()) s->showleaderboardui();
}

void MultiStoresManager::ReportScore(int score) {
  if (store == Store::None) return;
  if (auto* s = activeService()) s->reportscore(score);
}

// The Huwaui service takes the played time and progress along with the save, each read from its
// own file and 0 when absent. The other store's service gets a plain save.
void MultiStoresManager::SaveGame() {
  auto* s = activeService();
  if (!s) return;
  if (store == Store::Huwaui) {
    int64_t played = SaveFile::fileLoadInt("rankmaxtime", "haidha", 0);
    int64_t progress = SaveFile::fileLoadInt("prevousRank", "haidha", 0);
    s->commitGame(productName, played, progress);
  } else {
    s->save();
  }
}

void MultiStoresManager::LoadGame() {
  if (auto* s = activeService()) s->load();
}

void MultiStoresManager::showToast(const std::string& text, int duration) {
  report::toast(text, duration);
  if (!toast) return;
  startRoutine(toastRoutine(text, duration));
}

// The background keeps its own red, green and blue and follows only the alpha. toast must not be
// null here; showToast checks that before starting the routine.
void MultiStoresManager::applyToastColor(Color c) {
  toast->color = c;
  if (toastbackground) toastbackground->color = toastbackground->color.withAlpha(c.a);
}

// Unscaled time keeps the toast moving while game time is slowed or stopped. A duration of 2 lasts
// about 3 seconds: 0.5 in, 2 held, 0.5 out. The starting colour is put back after hiding, because
// the fade leaves alpha at 0.
Routine MultiStoresManager::toastRoutine(std::string text, int duration) {
  Color startColor = toast->color;
  toast->text = text;
  toast->gameObject().setActive(true);
  if (toastbackground) toastbackground->gameObject().setActive(true);
  co_await fade(true, 0.5f, startColor);
  double counter = 0;
  while (counter < static_cast<double>(duration)) {
    counter += Time::unscaledDeltaTime();
    co_await nextFrame();
  }
  co_await fade(false, 0.5f, startColor);
  if (toastbackground) toastbackground->gameObject().setActive(false);
  toast->gameObject().setActive(false);
  applyToastColor(startColor);
}

// Moves alpha in a straight line over length seconds, one step a frame. Fading out over 0.5, a
// counter of 0.125 gives t = 0.25 and alpha 0.75. Capping t at 1 makes the last step land exactly
// on the end value even when a frame overshoots.
Routine MultiStoresManager::fade(bool fadeIn, float length, Color start) {
  float a = fadeIn ? 0.0f : 1.0f;
  float b = fadeIn ? 1.0f : 0.0f;
  float counter = 0;
  while (counter < length) {
    counter += Time::unscaledDeltaTime();
    float t = std::min(counter / length, 1.0f);
    applyToastColor(start.withAlpha(a + (b - a) * t));
    co_await nextFrame();
  }
}

}  // namespace dv
