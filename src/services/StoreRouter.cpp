#include "services/StoreRouter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Report.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFile.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/LevelController.h"
#include "run/RunKeys.h"
#include "services/ServiceKeys.h"
#include "services/StoreService.h"

namespace dv {

StoreRouter* StoreRouter::instance = nullptr;

namespace {

StoreService* serviceOn(GameObject* obj) { return obj ? obj->getComponent<StoreService>() : nullptr; }

}  // namespace

void StoreRouter::start() {
  if (instance && instance != this) {
    // The start scene was entered again: the first router stays with its services and toast.
    dv::destroy(&gameObject());
    return;
  }
  instance = this;
  started_ = true;
  dontDestroyOnLoad(&gameObject());
  // A save file or preferences that are there but cannot be read are kept untouched and not
  // written this session (the log names them): the player is told on screen too.
  if (SaveFile(::dv::keys::kSaveFile).unreadable() || PreferenceStore::instance().unreadable())
    showToast(texts::kStoredFilesUnreadable, 8);
  // A banked run reports its leaderboard score through the router.
  LevelController::reportScore = [](long long score) {
    // Reads the static instance when a score arrives instead of capturing `this`, so the callback
    // holds no pointer to a router that is gone.
    if (instance) instance->reportScore(static_cast<int>(score));
  };
  switch (store) {
    case Store::Huawei:
      if (huaweiServices) {
        huaweiServices->setActive(true);
        if (auto* s = serviceOn(huaweiServices)) s->initService(huaweiLeaderboardId);
      }
      break;
    case Store::Google:
      if (googleServices) {
        googleServices->setActive(true);
        if (auto* s = serviceOn(googleServices)) s->initService(googleLeaderboardId);
      }
      break;
    case Store::None:
      break;
  }
}

void StoreRouter::onDestroy() {
  // A duplicate that destroyed itself in start() must not clear the surviving router's instance
  // and score hook.
  if (instance == this) {
    instance = nullptr;
    LevelController::reportScore = nullptr;
  }
}

StoreService* StoreRouter::activeService() const {
  switch (store) {
    case Store::Google: return serviceOn(googleServices);
    case Store::Huawei: return serviceOn(huaweiServices);
    case Store::None: break;
  }
  return nullptr;
}

void StoreRouter::showLeaderboard() {
  if (store != Store::Google) return;
  if (auto* s = activeService()) s->showLeaderboardUi();
}

void StoreRouter::reportScore(int score) {
  if (store == Store::None) return;
  if (auto* s = activeService()) s->reportScore(score);
}

void StoreRouter::saveGame() {
  auto* s = activeService();
  if (!s) return;
  if (store == Store::Huawei) {
    // The Huawei archive takes played time and progress besides the description; each comes from
    // its own file, with 0 as the fallback.
    int64_t played = SaveFile::fileLoadInt(keys::cloud::kPlayedTimeFile, keys::cloud::key, 0);
    int64_t progress = SaveFile::fileLoadInt(keys::cloud::kProgressFile, keys::cloud::key, 0);
    s->commitGame(productName, played, progress);
  } else {
    s->save();
  }
}

void StoreRouter::loadGame() {
  if (auto* s = activeService()) s->load();
}

void StoreRouter::showToast(const std::string& text, int duration) {
  report::toast(text, duration);
  if (!toast) return;
  startRoutine(toastRoutine(text, duration));
}

void StoreRouter::noticeFailure(std::shared_ptr<const Links::Opening> opening, std::string noProgram, std::string failed) {
  if (!opening) return;
  startRoutine(watchOpening(std::move(opening), std::move(noProgram), std::move(failed)));
}

Routine StoreRouter::watchOpening(std::shared_ptr<const Links::Opening> opening, std::string noProgram, std::string failed) {
  // An opener still running after a while has handed the page on (some wait for the browser
  // they started to close): how it ends then is not news for the player.
  constexpr double kWatchSeconds = 10;
  double waited = 0;
  while (opening->state() == Links::Opening::State::Pending && waited < kWatchSeconds) {
    waited += Time::unscaledDeltaTime();
    co_await nextFrame();
  }
  if (opening->state() != Links::Opening::State::Failed) co_return;
  const bool nothingToOpenIt = !opening->started() || opening->exitCode() == Links::kNoProgram;
  showToast(nothingToOpenIt ? noProgram : failed, texts::kToastSeconds);
}

// The background takes over only the alpha and keeps its own tint. `toast` must be set;
// showToast() checks that before the routine starts.
void StoreRouter::applyToastColor(Color c) {
  toast->color = c;
  if (toastBackground) toastBackground->color = toastBackground->color.withAlpha(c.a);
}

// The text is taken by value because the routine runs on after showToast() has returned and the
// caller's string may be gone. A duration of 8 keeps the toast up for about 9 s: 0.5 in, 8 held,
// 0.5 out.
Routine StoreRouter::toastRoutine(std::string text, int duration) {
  Color startColor = toast->color;
  toast->text = text;
  toast->gameObject().setActive(true);
  if (toastBackground) toastBackground->gameObject().setActive(true);
  co_await fade(true, 0.5f, startColor);
  double counter = 0;
  while (counter < static_cast<double>(duration)) {
    counter += Time::unscaledDeltaTime();
    co_await nextFrame();
  }
  co_await fade(false, 0.5f, startColor);
  if (toastBackground) toastBackground->gameObject().setActive(false);
  toast->gameObject().setActive(false);
  // The fade out ended at alpha 0, so the colour is put back for the next toast to read as its
  // starting colour.
  applyToastColor(startColor);
}

Routine StoreRouter::fade(bool fadeIn, float length, Color start) {
  float a = fadeIn ? 0.0f : 1.0f;
  float b = fadeIn ? 1.0f : 0.0f;
  float counter = 0;
  while (counter < length) {
    counter += Time::unscaledDeltaTime();
    // The clamp makes the last step land exactly on the target alpha even when a long frame
    // overshoots. Halfway through a fade in, 0.25 of 0.5 s gives t = 0.5 and alpha 0.5.
    float t = std::min(counter / length, 1.0f);
    applyToastColor(start.withAlpha(a + (b - a) * t));
    co_await nextFrame();
  }
}

}  // namespace dv
