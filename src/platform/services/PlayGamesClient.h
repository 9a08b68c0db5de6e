#pragma once
// The first store's game-services client, as a desktop stand-in: sign-in, the player's
// name, picture and id, leaderboards, saved games with conflict resolution, the saved-game
// chooser and the review flow. Everything lives in the local cloud folder of the store.
//
// Every call returns at once. Its answer comes from the service worker after the delay the
// pretend network chose and reaches the callback on the main thread, through the engine's
// queue; answers that arrive after the client is gone are dropped. Use it on the main
// thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/services/ClientLifetime.h"
#include "platform/services/LocalCloud.h"
#include "platform/services/NetworkConditions.h"
#include "platform/services/ScreenLook.h"
#include "platform/services/ServiceConfig.h"

namespace dv::stores {

struct PlayGamesConfiguration {
  bool savedGamesEnabled = false;
};

/// Silent: never shows the prompt. Once: shows it until the player refused it once.
/// Always: shows it whenever the silent sign-in finds no account.
enum class SignInInteractivity { NoPrompt, CanPromptOnce, CanPromptAlways };

enum class SignInStatus { Success, UiSignInRequired, Canceled, NetworkError, DeveloperError };
enum class SavedGameStatus { Success, TimeoutError, NetworkError, AuthenticationError, BadInputError, InternalError };
enum class SelectUiStatus { SavedGameSelected, UserClosedUi, TimeoutError, AuthenticationError, InternalError };
enum class UiStatus { Closed, NotAuthorized, NetworkError };
enum class ReviewStatus { Submitted, Dismissed, NetworkError };

class PlayGamesClient {
 public:
  /// The cloud folder's name under "cloud/" in the data folder.
  static constexpr const char* kStoreFolder = "play-games";
  static constexpr const char* kStoreTitle = "Play Games";

  PlayGamesClient(ServiceWorker& worker, ServiceConfig config, ScreenLook look = {});
  ~PlayGamesClient();
  PlayGamesClient(const PlayGamesClient&) = delete;
  PlayGamesClient& operator=(const PlayGamesClient&) = delete;

  void initialise(PlayGamesConfiguration configuration);
  bool initialised() const { return initialised_; }
  /// Writes each request and its status to the debug log (never ids or names).
  void setDebugLogging(bool on) { debugLog_ = on; }

  void signIn(SignInInteractivity interactivity, std::function<void(SignInStatus)> done);
  bool signedIn() const { return account_.has_value(); }
  /// Empty while not signed in.
  std::string displayName() const;
  /// A file address ("file://...") of the player's picture; empty while not signed in.
  std::string avatarAddress() const;
  std::string playerId() const;
  /// Forgets the account on this desktop (the next silent sign-in finds none).
  void signOut(std::function<void()> done = {});

  /// Shows the leaderboard; done when the player closed it, or at once when it cannot open.
  void showLeaderboardUi(const std::string& leaderboardId, std::function<void(UiStatus)> done = {});
  /// Keeps the score when it is the player's best; done(true) once the cloud has it.
  void reportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done = {});

  /// Opens (or makes) the saved game of that name; a later commit resolves conflicts with
  /// the policy given here.
  void openWithAutomaticConflictResolution(const std::string& name, ConflictPolicy policy,
                                           std::function<void(SavedGameStatus, SavedGameRecord)> done);
  /// Writes an opened saved game and closes it; done gets what the cloud keeps.
  void commitUpdate(const SavedGameRecord& opened, const SavedGameChange& change, std::string data,
                    std::function<void(SavedGameStatus, SavedGameRecord)> done);
  void readBinaryData(const SavedGameRecord& opened, std::function<void(SavedGameStatus, std::string)> done);
  /// The chooser: the newest saved games, at most min(maxDisplayed, 5).
  void showSelectSavedGameUi(const std::string& title, int maxDisplayed, std::function<void(SelectUiStatus, SavedGameRecord)> done);

  /// Asks the store for a review, then shows the review screen.
  void requestReview(const std::string& appTitle, std::function<void(ReviewStatus, int stars)> done);

  NetworkConditions& network() { return network_; }
  /// The cloud folder the client talks to (a handle of its own).
  LocalCloud cloud() const { return cloud_; }

 private:
  struct Opened {
    int64_t version;
    ConflictPolicy policy;
  };
  void afterSilentSignIn(SignInInteractivity interactivity, std::function<void(SignInStatus)> done);
  void answerPrompt(std::optional<std::string> name, std::function<void(SignInStatus)> done);
  SavedGameStatus failureStatus() const;
  void trace(const char* what, const char* status) const;

  ServiceConfig config_;
  ScreenLook look_;
  ClientLifetime life_;
  LocalCloud cloud_;
  NetworkConditions network_;
  std::optional<CloudAccount> account_;
  std::map<std::string, Opened> opened_;
  bool initialised_ = false;
  bool savedGames_ = false;
  bool debugLog_ = false;
  bool promptRefused_ = false;
};

}  // namespace dv::stores
