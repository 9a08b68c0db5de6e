#pragma once
// The second store's account and game-service client, as a desktop stand-in: account
// sign-in, the game service, leaderboards and archives (add, summary list, the list
// screen, load by id). Everything lives in the local cloud folder of the store.
//
// Each call takes a task of two handlers, one for success and one for failure, and returns
// at once; exactly one handler runs later, on the main thread, through the engine's queue
// (never after the client is gone). Use it on the main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ArchiveListScreen.h"
#include "platform/services/ClientLifetime.h"
#include "platform/services/LocalCloud.h"
#include "platform/services/NetworkConditions.h"
#include "platform/services/ScreenLook.h"
#include "platform/services/ServiceConfig.h"

namespace dv::stores {

/// Failure codes of the second store's services.
enum class HuaweiErrorCode : int {
  NetworkError = 7001,
  Timeout = 7002,
  SignInCanceled = 7010,
  NotSignedIn = 7011,
  GameServiceNotInitialised = 7012,
  ArchiveNotFound = 7020,
  InvalidParameter = 7021,
  InternalError = 7099,
};

struct HuaweiError {
  HuaweiErrorCode code = HuaweiErrorCode::InternalError;
  std::string message;
  int number() const { return static_cast<int>(code); }
  /// "7001: network unreachable" (what the game writes to its log).
  std::string describe() const;
};

/// The result of a call that carries nothing but success.
struct HuaweiDone {};

template <typename T>
struct HuaweiTask {
  std::function<void(const T&)> onSuccess;
  std::function<void(const HuaweiError&)> onFailure;
};

struct HuaweiAccount {
  std::string accountId;
  std::string displayName;
  std::string avatarAddress;  // "file://..."
};

struct ArchiveSummaryUpdate {
  int64_t activeTime = 0;
  int64_t currentProgress = 0;
  std::string description;
  std::string coverBytes;  // the cover picture's encoded bytes, may be empty
  std::string coverImageType = "png";
};

struct HuaweiArchive {
  ArchiveRecord summary;
  std::string data;
};

class HuaweiGameClient {
 public:
  static constexpr const char* kStoreFolder = "huawei";
  static constexpr const char* kStoreTitle = "Huawei ID";

  HuaweiGameClient(ServiceWorker& worker, ServiceConfig config, ScreenLook look = {});
  ~HuaweiGameClient();
  HuaweiGameClient(const HuaweiGameClient&) = delete;
  HuaweiGameClient& operator=(const HuaweiGameClient&) = delete;

  /// Signs in with the account this desktop used last, or asks with the sign-in prompt.
  void signIn(HuaweiTask<HuaweiAccount> task);
  bool signedIn() const { return account_.has_value(); }
  /// Empty while not signed in.
  std::string accountId() const;
  /// The game service (a silent sign-in to it); needs the account.
  void initGameService(HuaweiTask<HuaweiDone> task);
  bool gameServiceReady() const { return gameReady_; }

  void submitScore(const std::string& leaderboardId, int64_t score, HuaweiTask<HuaweiDone> task);
  /// Succeeds when the player closed the leaderboard.
  void showLeaderboard(const std::string& leaderboardId, HuaweiTask<HuaweiDone> task);

  void addArchive(std::string data, ArchiveSummaryUpdate summary, bool allowCache, HuaweiTask<ArchiveRecord> task);
  /// Newest first. realTime reads the cloud; otherwise the list last read may answer.
  void getArchiveSummaryList(bool realTime, HuaweiTask<std::vector<ArchiveRecord>> task);
  /// The archive list screen; choice gets the player's pick (an archive id, a request for a
  /// new archive, or nothing). Deleting on the screen deletes in the cloud.
  void showArchiveListUi(ArchiveListScreen::Options options, std::function<void(ArchiveListChoice)> choice);
  /// conflictPolicy: 0 keeps the cloud's copy, 1 the local one (no local copies exist on a
  /// desktop, so both read the cloud); anything else is an invalid parameter.
  void loadArchiveDetails(const std::string& archiveId, int conflictPolicy, HuaweiTask<HuaweiArchive> task);

  NetworkConditions& network() { return network_; }
  /// The cloud folder the client talks to (a handle of its own).
  LocalCloud cloud() const { return cloud_; }

 private:
  template <typename T>
  void failLater(const HuaweiTask<T>& task, HuaweiErrorCode code);
  std::optional<HuaweiErrorCode> notReady(bool needsGameService) const;
  HuaweiError networkFailure() const;
  void finishSignIn(std::optional<std::string> name, HuaweiTask<HuaweiAccount> task);

  ServiceConfig config_;
  ScreenLook look_;
  ClientLifetime life_;
  LocalCloud cloud_;
  NetworkConditions network_;
  std::optional<CloudAccount> account_;
  std::optional<std::vector<ArchiveRecord>> cachedList_;
  bool gameReady_ = false;
};

}  // namespace dv::stores
