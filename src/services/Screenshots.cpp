#include "services/Screenshots.h"

#include <SDL.h>

#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/LocalClock.h"
#include "platform/core/Log.h"
#include "platform/core/Report.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Links.h"
#include "platform/services/Pictures.h"
#include "services/ServiceKeys.h"
#include "services/StoreRouter.h"

namespace dv {

Screenshots* Screenshots::instance = nullptr;

namespace {

// "20261224-090000" of the local time.
std::string stamp() {
  std::string t = formatRoundTrip(LocalClock::now());  // 2026-12-24T09:00:00.0000000+01:00
  std::string out;
  // The first 19 characters end at the seconds, so the fraction and the time zone stay out of the
  // name.
  for (size_t i = 0; i < 19 && i < t.size(); ++i) {
    if (t[i] == 'T') out += '-';
    else if (t[i] != '-' && t[i] != ':') out += t[i];
  }
  return out;
}

}  // namespace

// Counts on awake having set instance by the time addComponent returns.
Screenshots& Screenshots::get() {
  // Made straight into the scene of the objects that survive loads.
  if (!instance) sceneManager().persistentScene().createObject(keys::screenshots::kObject)->addComponent<Screenshots>();
  return *instance;
}

void Screenshots::installHotkey() {
  // get() runs at each press, so the hotkey needs no live object beforehand and makes a new one if
  // the last was destroyed.
  InputSystem::setHotkey(SDLK_F12, [] { Screenshots::get().saveScreenshot(""); });
}

void Screenshots::awake() {
  if (instance && instance != this) {
    dv::destroy(&gameObject());
    return;
  }
  instance = this;
}

void Screenshots::onDestroy() {
  if (instance == this) instance = nullptr;
}

std::string Screenshots::folder() { return Pictures::folder() + "/" + keys::screenshots::kFolder; }

void Screenshots::saveScreenshot(const std::string& title) {
  requests_.push_back({title, false});
  if (!capturing_) startRoutine(capture());
}

// Uses the given path, else the last file written. With neither, it queues an untitled picture
// marked for sharing, and capture shares it once it is on disk.
void Screenshots::shareScreenshot(const std::string& path) {
  std::string target = path.empty() ? fullPath : path;
  if (!target.empty()) {
    share(target);
    return;
  }
  requests_.push_back({"", true});
  if (!capturing_) startRoutine(capture());
}

void Screenshots::share(const std::string& path) {
  log::info("share {}", path);
  report::event(keys::screenshots::kShareEvent, {{keys::screenshots::kPath, path}});
  auto opening = Links::open(Links::fileAddress(path));
  if (StoreRouter::instance) StoreRouter::instance->noticeFailure(opening, texts::kNoPictureViewer, texts::kPictureNotOpened);
}

// Drawing and frame keeping are forced on before the wait, so that there is a frame to read, and
// put back to their earlier settings after the last picture is written.
Routine Screenshots::capture() {
  capturing_ = true;
  // A headless run draws no frames of its own: this one is drawn for the picture.
  RenderSystem* render = RenderSystem::current();
  Graphics* g = render ? &render->graphics() : Graphics::current();
  bool wasDrawing = render && render->enabled();
  bool wasKeeping = g && g->keepFrames();
  if (render) render->setEnabled(true);
  if (g) g->setKeepFrames(true);
  co_await endOfFrame();
  std::vector<Request> requests;
  // Swapping empties the queue before the work begins, so no request is served twice and the loop
  // walks a list that nothing else can change.
  requests.swap(requests_);
  SDL_Surface* frame = g ? g->frameSurface() : nullptr;
  for (const Request& r : requests) {
    auto path = Pictures::savePng(frame, folder(), Pictures::safeFileName(r.title, stamp()));
    // A picture that was not written gets no report, toast or share, and fullPath keeps the
    // earlier file.
    if (!path) continue;
    fullPath = *path;
    report::event(keys::screenshots::kSavedEvent, {{keys::screenshots::kPath, *path}});
    if (StoreRouter::instance) StoreRouter::instance->showToast(texts::kImageSaved, 2);
    if (r.share) share(*path);
  }
  if (render) render->setEnabled(wasDrawing);
  if (g) g->setKeepFrames(wasKeeping);
  capturing_ = false;
}

}  // namespace dv
