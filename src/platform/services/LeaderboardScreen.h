#pragma once
// A leaderboard: the top 100 scores by rank, ten rows a page, the signed-in player's row
// marked (and shown under the list when it is on another page or outside the top 100).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/LocalCloud.h"
#include "platform/services/ScreenLook.h"

namespace dv {
class GameObject;
}

namespace dv::stores {

class LeaderboardScreen : public Component {
 public:
  static constexpr int kTop = 100;
  static constexpr int kRowsPerPage = 10;

  /// rows: every account's best, best first; ownId: the signed-in account.
  static LeaderboardScreen* open(const std::string& title, std::vector<LeaderboardRow> rows, const std::string& ownId,
                                 const ScreenLook& look, std::function<void()> onClosed);

  int page() const { return page_; }
  int pageCount() const;
  void showPage(int page);
  void close();

 private:
  void build();

  std::string title_;
  std::vector<LeaderboardRow> rows_;  // the top 100
  std::optional<LeaderboardRow> own_;
  std::string ownId_;
  ScreenLook look_;
  std::function<void()> onClosed_;
  GameObject* list_ = nullptr;
  int page_ = 0;
  bool closed_ = false;
};

}  // namespace dv::stores
