#pragma once
// What the store router needs of a store's game service (sign-in, leaderboard, cloud save).
// A service is a component on a child of the router's object, switched off until the router
// starts it: PlayGamesService for the first store, HuaweiGameService for the second.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace dv {

class StoreService : public Component {
 public:
  /// Signs in and prepares the service for this leaderboard.
  virtual void initService(const std::string& leaderboardId) = 0;
  virtual void showLeaderboardUi() = 0;
  virtual void reportScore(int score) = 0;
  /// Uploads the save file's bytes to the store's cloud save.
  virtual void save() = 0;
  /// Downloads the cloud save and replaces the save file with it.
  virtual void load() = 0;
  /// Cloud save with a description, played time and progress (the Huawei archive).
  virtual void commitGame(const std::string& description, int64_t playedTime, int64_t progress) { save(); }
  /// The leaderboard control of a build for this store.
  virtual void openLeaderboard() { showLeaderboardUi(); }
};

}  // namespace dv
