#pragma once
// The second store's game services for the game: the account sign-in, the game service
// once signed in, scores to the leaderboard, the save file uploaded as a cloud archive and
// the archive screen, from which a chosen archive replaces the save file. Every request made
// while not signed in starts a new sign-in instead.
#include <cstdint>
#include <memory>
#include <string>

#include "services/StoreService.h"

namespace dv {

namespace stores {
class HuaweiGameClient;
}
class StoreRouter;

class HuaweiGameService : public StoreService {
 public:
  StoreRouter* storeRouter = nullptr;
  std::string leaderboardId;

  HuaweiGameService();
  ~HuaweiGameService() override;

  void initService(const std::string& leaderboardId) override;
  /// Signed in: starts the game service; otherwise signs in again.
  void enableServices();
  void showLeaderboardUi() override { openLeaderboard(); }
  void openLeaderboard() override;
  void reportScore(int score) override;
  void save() override;
  void commitGame(const std::string& description, int64_t playedTime, int64_t progress) override;
  /// Opens the archive screen.
  void load() override;
  /// Replaces the save file with a chosen archive's bytes (when they read as a save file).
  void applyLoadedGame(const std::string& bytes);
  void onDestroy() override;

  stores::HuaweiGameClient* client() { return client_.get(); }

 private:
  void signIn();
  bool signedIn() const;
  void loadArchive(const std::string& archiveId);
  /// The router's app icon as PNG bytes.
  std::string iconPng() const;

  std::unique_ptr<stores::HuaweiGameClient> client_;
};

}  // namespace dv
