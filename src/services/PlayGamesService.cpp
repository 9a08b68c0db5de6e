/*
 * Runs sign-in, leaderboard, saved game and review requests through one client, which initService
 * makes and onDestroy drops. Leaderboard, score, save and load requests need a signed-in player;
 * without one they start a sign-in and are not queued for later. Saving and loading both open a
 * saved game first, and gameData tells the answer whether to write or read it. Answers arrive in
 * callbacks that use this object and its client, and results for the player go to the router's
 * toasts.
 */
#include "services/PlayGamesService.h"

#include <chrono>
#include <filesystem>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "frontend/FrontendKeys.h"
#include "platform/core/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/PngBytes.h"
#include "platform/render/Sprite.h"
#include "platform/services/PlayGamesClient.h"
#include "platform/services/ServiceNames.h"
#include "platform/storage/SaveFile.h"
#include "services/CloudSaveFile.h"
#include "services/ServiceEnvironment.h"
#include "services/ServiceKeys.h"
#include "services/StoreRouter.h"

namespace dv {

using namespace stores;

namespace {

// %c writes date and time in the form of the stream's locale, so the text is for people to read
// and not for parsing.
std::string localDateTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::ostringstream out;
  out << std::put_time(&local, "%c");
  return out.str();
}

// Nanoseconds of the system clock, fine enough that saves made one after another get different
// names and so become separate saved games.
long long timeStamp() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

PlayGamesService::PlayGamesService() = default;
PlayGamesService::~PlayGamesService() = default;

// Steps down as the review requester only if it still is the current one, so a requester set later
// is not removed.
void PlayGamesService::onDestroy() {
  if (ReviewRequester::current() == this) ReviewRequester::setCurrent(nullptr);
  client_.reset();
}

// Without a client or worker the failure is reported before this returns; otherwise the answer
// comes from the worker 0.3 seconds later. The network mode is read now, so a change during the
// wait does not count. The scheduled callback holds no pointer to this service and can run after
// it is gone.
void PlayGamesService::requestReviewFlow(RequestDone done) {
  ServiceWorker* worker = ServiceEnvironment::worker();
  if (!client_ || !worker) {
    done(false, {});
    return;
  }
  const bool online = ServiceEnvironment::config().network != NetworkMode::Offline;
  worker->schedule(0.3, [done = std::move(done), online] { done(online, ReviewInfo{online ? "review" : ""}); });
}

// done runs for a submitted, dismissed or failed review alike, and at once without a client, so
// the caller can always carry on. The status only reaches the log.
void PlayGamesService::launchReviewFlow(const ReviewInfo&, std::function<void()> done) {
  if (!client_) {
    done();
    return;
  }
  const std::string title = storeRouter ? storeRouter->productName : keys::settings::kDefaultProductName;
  client_->requestReview(title, [done = std::move(done)](ReviewStatus status, int stars) {
    log::info("play games: review {}", status == ReviewStatus::Submitted ? fmt::format("submitted, {} stars", stars)
                                       : status == ReviewStatus::Dismissed ? std::string("dismissed")
                                                                            : std::string("failed (network)"));
    done();
  });
}

bool PlayGamesService::signedIn() const { return client_ && client_->signedIn(); }

// Without a worker client_ stays null: signedIn then gives false and authenticate returns at once,
// so later requests end quietly. With one, the client must exist before authenticate, which calls
// it.
void PlayGamesService::initService(const std::string& id) {
  leaderboardId = id;
  ServiceWorker* worker = ServiceEnvironment::worker();
  if (!worker) {
    log::warn("play games: no service worker, the store's services are off");
    return;
  }
  client_ = std::make_unique<PlayGamesClient>(*worker, ServiceEnvironment::config());
  client_->initialise({.savedGamesEnabled = true});
  client_->setDebugLogging(true);
  ReviewRequester::setCurrent(this);
  authenticate();
}

void PlayGamesService::authenticate() {
  if (!client_) return;
  client_->signIn(SignInInteractivity::CanPromptOnce, [this](SignInStatus status) {
    // Set before the status is checked, so a failed sign-in also replaces the name with what the
    // client reports.
    if (storeRouter) storeRouter->username = client_->displayName();
    if (status != SignInStatus::Success) {
      log::info("play games: not signed in");
      return;
    }
    // The player's id is kept in the save file once, the first time it is known.
    if (!SaveFile::fileKeyExists(keys::save::kFile, keys::cloud::key))
      SaveFile::fileSaveString(keys::save::kFile, keys::cloud::key, client_->playerId());
    startRoutine(downloadAvatar(client_->avatarAddress()));
  });
}

// The address is taken by value because the routine outlives the call that started it; a reference
// could dangle after the first wait. Any failure leaves the router's userImage as it was.
Routine PlayGamesService::downloadAvatar(std::string address) {
  co_await nextFrame();
  constexpr std::string_view scheme = "file://";
  if (address.rfind(scheme, 0) != 0) {
    log::warn("play games: the avatar could not be downloaded (unsupported address)");
    co_return;
  }
  // With an error code the filesystem calls report failure here instead of throwing out of the
  // routine.
  std::error_code ec;
  std::filesystem::path file = std::filesystem::absolute(address.substr(scheme.size()), ec);
  if (ec || !std::filesystem::is_regular_file(file, ec)) {
    // The address names the player's account: it stays out of the log.
    log::warn("play games: the avatar could not be downloaded (not found)");
    co_return;
  }
  auto picture = Sprite::load(file.string());
  if (!picture || !picture->valid()) {
    log::warn("play games: the avatar could not be downloaded (not a picture)");
    co_return;
  }
  if (storeRouter) storeRouter->userImage = picture;
}

void PlayGamesService::showLeaderboardUi() {
  if (!signedIn()) {
    authenticate();
    return;
  }
  client_->showLeaderboardUi(leaderboardId);
}

// The second check lets the score through if the sign-in has finished by the time authenticate
// returns. Otherwise this score is lost, as nothing keeps it for a later try.
void PlayGamesService::reportScore(int score) {
  if (!signedIn()) authenticate();
  if (!signedIn()) {
    log::info("play games: not signed in, the score is dropped");
    return;
  }
  client_->reportScore(static_cast<int64_t>(score), leaderboardId);
}

// "My Game" with stamp 12 first gives "My GameSaved Game12", then "MyGameSavedGame12".
std::string PlayGamesService::savedGameName(const std::string& productName, long long stamp) {
  std::string name = productName + keys::cloud::kSavedGameInfix + std::to_string(stamp);
  std::erase_if(name, [](char c) { return c == ' ' || c == '-'; });
  return name;
}

void PlayGamesService::save() {
  if (!signedIn()) {
    authenticate();
    return;
  }
  // Must be set before the open request, since the callback looks at it to choose between writing
  // and reading.
  gameData = GameData::Save;
  std::string product = storeRouter ? storeRouter->productName : keys::settings::kDefaultProductName;
  client_->openWithAutomaticConflictResolution(savedGameName(product, timeStamp()), ConflictPolicy::LongestPlaytime,
                                               [this](SavedGameStatus status, SavedGameRecord opened) {
                                                 if (status != SavedGameStatus::Success) {
                                                   log::info("play games: the saved game did not open");
                                                   return;
                                                 }
                                                 if (gameData == GameData::Save)
                                                   writeOpened(opened);
                                                 else
                                                   readOpened(opened);
                                               });
}

// Second half of save, run once the new saved game is open: gathers cover, description and save
// file bytes and commits them together. The toast waits for the commit to succeed, so a failed
// upload only shows in the log.
void PlayGamesService::writeOpened(const SavedGameRecord& opened) {
  saveGameCover = takeCover();
  std::optional<std::string> bytes = CloudSaveFile::read();
  if (!bytes) {
    // Nothing has been saved on this desktop yet: an empty saved game would only be refused
    // when loaded.
    log::info("play games: there is no save file yet, nothing is uploaded");
    return;
  }
  SavedGameChange change;
  change.description = keys::cloud::kDescriptionPrefix + localDateTime();
  // A fixed 30 x 60 x 1000 = 1,800,000 ms goes with each upload, not the time really played.
  change.playedTimeMs = keys::cloud::kPlayedTimeMs;
  if (!saveGameCover.empty()) change.coverPng = saveGameCover;
  client_->commitUpdate(opened, change, std::move(*bytes), [this](SavedGameStatus status, SavedGameRecord) {
    if (status != SavedGameStatus::Success) {
      log::info("play games: the saved game was not written");
      return;
    }
    if (storeRouter) storeRouter->showToast(dv::texts::kGameSaved, dv::texts::kToastSeconds);
  });
}

// Takes three answers in turn: the player's choice, the opened game, then its bytes in readOpened.
// Closing the chooser without a choice ends it with no message, and the local save is untouched
// until the last step.
void PlayGamesService::load() {
  if (!signedIn()) {
    authenticate();
    return;
  }
  gameData = GameData::Load;
  client_->showSelectSavedGameUi(stores::names::kSavedGameTitle, keys::cloud::kChooserRows, [this](SelectUiStatus status, SavedGameRecord chosen) {
    if (status != SelectUiStatus::SavedGameSelected) return;
    client_->openWithAutomaticConflictResolution(chosen.name, ConflictPolicy::LongestPlaytime,
                                                 [this](SavedGameStatus s, SavedGameRecord opened) {
                                                   if (s != SavedGameStatus::Success) {
                                                     log::info("play games: the saved game did not open");
                                                     return;
                                                   }
                                                   if (gameData == GameData::Load)
                                                     readOpened(opened);
                                                   else
                                                     writeOpened(opened);
                                                 });
  });
}

// CloudSaveFile::replace decides whether the bytes are a save file; this only turns its verdict
// into a toast.
void PlayGamesService::readOpened(const SavedGameRecord& opened) {
  client_->readBinaryData(opened, [this](SavedGameStatus status, std::string bytes) {
    if (status != SavedGameStatus::Success) {
      log::info("play games: the saved game could not be read");
      return;
    }
    switch (CloudSaveFile::replace(bytes)) {
      case CloudSaveFile::Replaced::Done:
        if (storeRouter) storeRouter->showToast(dv::texts::kGameLoaded, dv::texts::kToastSeconds);
        break;
      case CloudSaveFile::Replaced::NotASaveFile:
        if (storeRouter) storeRouter->showToast(dv::texts::kCloudCopyUnreadable, dv::texts::kShortToastSeconds);
        break;
      case CloudSaveFile::Replaced::WriteFailed:
        break;
    }
  });
}

// Empty when there is no graphics or no frame, and the upload then goes without a cover.
std::string PlayGamesService::takeCover() {
  Graphics* g = Graphics::current();
  SDL_Surface* frame = g ? g->frameSurface() : nullptr;
  if (!frame) return {};
  int w = std::min(frame->w, keys::cloud::kCoverWidth);
  int h = std::min(frame->h, keys::cloud::kCoverHeight);
  // Rows count down from the top, so the bottom part starts at frame height minus h. A 1920 x 1080
  // frame gives 1024 x 700 from y = 380; an 800 x 600 frame is taken whole.
  SDL_Rect part{0, frame->h - h, w, h};
  return encodePng(frame, &part);
}

}  // namespace dv
