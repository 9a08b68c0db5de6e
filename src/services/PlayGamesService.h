#pragma once
// The first store's game services for the game: signs the player in (the prompt at most once
// until the player accepts), shows the leaderboard and reports run scores to it, uploads the
// save file as a new saved game and restores one the player picks. Results reach the player
// through the store router's toasts.
#include <memory>
#include <string>

#include "platform/core/Routine.h"
#include "platform/services/LocalCloud.h"
#include "services/ReviewRequester.h"
#include "services/StoreService.h"

namespace dv {

namespace stores {
class PlayGamesClient;
}
class StoreRouter;

class PlayGamesService : public StoreService, public ReviewRequester {
 public:
  /// What the saved game being opened is for.
  enum class GameData : int { Save = 0, Load = 1 };

  StoreRouter* storeRouter = nullptr;
  GameData gameData = GameData::Save;
  std::string leaderboardId;
  /// The cover of the saved game being written (PNG bytes, empty without one).
  std::string saveGameCover;

  PlayGamesService();
  ~PlayGamesService() override;

  void initService(const std::string& leaderboardId) override;
  void showLeaderboardUi() override;
  void reportScore(int score) override;
  void save() override;
  void load() override;
  void onDestroy() override;

  // The store's review flow, for the rating prompt: the request is answered on the service
  // worker (it fails offline), the flow is the client's review screen.
  void requestReviewFlow(RequestDone done) override;
  void launchReviewFlow(const ReviewInfo& info, std::function<void()> done) override;

  /// The name of a new saved game: product name + "Saved Game" + a time stamp, with every
  /// space and "-" taken out.
  static std::string savedGameName(const std::string& productName, long long stamp);

  stores::PlayGamesClient* client() { return client_.get(); }

 private:
  void authenticate();
  bool signedIn() const;
  void writeOpened(const stores::SavedGameRecord& opened);
  void readOpened(const stores::SavedGameRecord& opened);
  /// The screen's bottom-left corner, at most 1024 x 700 pixels, as PNG.
  static std::string takeCover();
  Routine downloadAvatar(std::string address);

  std::unique_ptr<stores::PlayGamesClient> client_;
};

}  // namespace dv
