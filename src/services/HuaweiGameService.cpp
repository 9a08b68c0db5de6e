/*
 * Ties sign-in, the leaderboard and cloud archives of the save file to the store's game client.
 * initService creates the client and signs in, and a successful sign-in starts the game service. A
 * leaderboard, score, upload or list request made while signed out starts a sign-in and returns;
 * the request itself is not repeated afterwards. Uploads run from save through commitGame, and
 * downloads from load through the list screen, loadArchive and applyLoadedGame into CloudSaveFile.
 */
#include "services/HuaweiGameService.h"

#include "platform/core/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/PngBytes.h"
#include "platform/render/Sprite.h"
#include "platform/services/HuaweiGameClient.h"
#include "platform/storage/SaveFile.h"
#include "services/CloudSaveFile.h"
#include "services/ServiceEnvironment.h"
#include "services/ServiceKeys.h"
#include "services/StoreRouter.h"

namespace dv {

using namespace stores;

namespace {

void logFailure(const char* what, const HuaweiError& e) { log::info("huawei: {} failed: {}", what, e.describe()); }

}  // namespace

HuaweiGameService::HuaweiGameService() = default;
HuaweiGameService::~HuaweiGameService() = default;

void HuaweiGameService::onDestroy() { client_.reset(); }

// Also false before initService and after onDestroy, so callers that get true can use client_
// without a null check.
bool HuaweiGameService::signedIn() const { return client_ && client_->signedIn(); }

void HuaweiGameService::initService(const std::string& id) {
  leaderboardId = id;
  ServiceWorker* worker = ServiceEnvironment::worker();
  if (!worker) {
    log::warn("huawei: no service worker, the store's services are off");
    return;
  }
  client_ = std::make_unique<HuaweiGameClient>(*worker, ServiceEnvironment::config());
  signIn();
}

void HuaweiGameService::signIn() {
  if (!client_) return;
  client_->signIn({[this](const HuaweiAccount&) { enableServices(); },
                   [](const HuaweiError& e) { logFailure("sign-in", e); }});
}

// Normally reached from a successful sign-in. Called while signed out, it starts one, whose
// success callback leads back here.
void HuaweiGameService::enableServices() {
  if (!signedIn()) {
    signIn();
    return;
  }
  client_->initGameService({[](const HuaweiDone&) { log::info("{}", keys::huaweiLog::kGamesInit); },
                            [](const HuaweiError& e) { logFailure("game service", e); }});
}

void HuaweiGameService::openLeaderboard() {
  if (!signedIn()) {
    signIn();
    return;
  }
  // The empty first handler leaves success unreported; only a failure is logged.
  client_->showLeaderboard(leaderboardId, {{}, [](const HuaweiError& e) { logFailure("leaderboard", e); }});
}

void HuaweiGameService::reportScore(int score) {
  if (!signedIn()) {
    log::info("huawei: not signed in, the score is dropped");
    signIn();
    return;
  }
  client_->submitScore(leaderboardId, static_cast<int64_t>(score), {{}, [](const HuaweiError& e) { logFailure("score", e); }});
}

void HuaweiGameService::save() {
  // Played time and progress are read from two files of their own, apart from the save file, with
  // 0 passed as the default.
  int64_t played = SaveFile::fileLoadInt(keys::cloud::kPlayedTimeFile, keys::cloud::key, 0);
  int64_t progress = SaveFile::fileLoadInt(keys::cloud::kProgressFile, keys::cloud::key, 0);
  commitGame(storeRouter ? storeRouter->productName : keys::settings::kDefaultProductName, played, progress);
}

std::string HuaweiGameService::iconPng() const {
  Graphics* g = Graphics::current();
  // Drawing the icon needs a router, its icon and a current Graphics. If one of them is lacking
  // the result is an empty string, and commitGame goes on with the upload without picture bytes.
  if (!storeRouter || !storeRouter->appIcon || !g) return {};
  int side = keys::cloud::kIconPixels;
  return encodePng(storeRouter->appIcon->rasterSurface(*g, side, side));
}

void HuaweiGameService::commitGame(const std::string& description, int64_t playedTime, int64_t progress) {
  if (!signedIn()) {
    signIn();
    return;
  }
  // The bytes come from the file on disk, so progress not yet written there is not part of the
  // upload.
  std::optional<std::string> bytes = CloudSaveFile::read();
  if (!bytes) {
    log::info("huawei: there is no save file yet, nothing is uploaded");
    return;
  }
  ArchiveSummaryUpdate summary{playedTime, progress, description, iconPng(), "png"};
  // The save bytes and the summary are moved into the call, so neither may be used after it.
  client_->addArchive(std::move(*bytes), std::move(summary), true,
                      {[](const ArchiveRecord& r) {
                         log::info("{}{} (played {}, progress {})", keys::huaweiLog::kAddArchiveDone, r.description,
                                   r.activeTime, r.progress);
                       },
                       [](const HuaweiError& e) { log::info("{}{}", keys::huaweiLog::kAddArchiveFailed, e.describe()); }});
}

void HuaweiGameService::load() {
  if (!signedIn()) {
    signIn();
    return;
  }
  // This request only logs how many archives there are. The player's choice comes from the list
  // screen opened below, which takes nothing from this result.
  client_->getArchiveSummaryList(true, {[](const std::vector<ArchiveRecord>& list) {
                                          log::info("{}{}", keys::huaweiLog::kArchiveListSize, list.size());
                                        },
                                        [](const HuaweiError& e) {
                                          log::info("{}{}", keys::huaweiLog::kArchiveListFailed, e.describe());
                                        }});
  client_->showArchiveListUi({"", true, true, keys::cloud::kArchiveRows}, [this](ArchiveListChoice choice) {
    switch (choice.kind) {
      case ArchiveListChoice::Kind::Selected:
        // The choice brings only an id; loadArchive then fetches the contents and hands them on to
        // replace the local save.
        loadArchive(choice.archiveId);
        break;
      case ArchiveListChoice::Kind::AddRequested:
        // The screen's add button: a new archive of the save file as it is now.
        if (storeRouter) storeRouter->saveGame();
        break;
      case ArchiveListChoice::Kind::Closed:
        break;
    }
  });
}

void HuaweiGameService::loadArchive(const std::string& archiveId) {
  if (!client_) return;
  client_->loadArchiveDetails(archiveId, 0, {[this](const HuaweiArchive& archive) {
                                               log::info("{}", keys::huaweiLog::kUpdateArchive);
                                               // There is no copy on this device to differ from the cloud's.
                                               log::info("{} false", keys::huaweiLog::kIsDifference);
                                               applyLoadedGame(archive.data);
                                             },
                                             [](const HuaweiError& e) { logFailure("archive load", e); }});
}

void HuaweiGameService::applyLoadedGame(const std::string& bytes) {
  // The toast is for a copy that does not read as a save file. A failed write is reported by the
  // log entry that replace makes.
  if (CloudSaveFile::replace(bytes) == CloudSaveFile::Replaced::NotASaveFile && storeRouter)
    storeRouter->showToast(dv::texts::kCloudCopyUnreadable, dv::texts::kShortToastSeconds);
}

}  // namespace dv
