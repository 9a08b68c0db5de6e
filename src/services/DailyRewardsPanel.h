#pragma once
// The daily reward's panel: one tile per calendar day, the claim and close buttons and the
// countdown to the next day. It sits on the calendar's persistent object and shows itself
// only in the garage: when the garage opens (or the app comes back) with a day to claim, or
// with the calendar set to stay open.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace dv {

class DailyRewards;
class DailyRewardTile;
class GameObject;
class Text;

class DailyRewardsPanel : public Component {
 public:
  /// Shown and hidden as a whole (the panel's "canvas").
  GameObject* panel = nullptr;
  GameObject* tileGroup = nullptr;
  GameObject* claimButton = nullptr;
  GameObject* closeButton = nullptr;
  Text* countdownText = nullptr;
  /// Says plainly when a claim paid nothing.
  Text* noticeText = nullptr;
  /// Makes the tile of a day under the tile group (the scene supplies the look).
  std::function<DailyRewardTile*(GameObject* group, int day)> makeTile;
  /// The scene the panel shows in.
  std::string homeScene;

  std::vector<DailyRewardTile*> tiles;
  bool readyToClaim = false;

  void awake() override;
  void start() override;
  void update() override;

  /// Recomputes the calendar and shows it on the tiles and buttons.
  void updateUi();
  void claim();
  /// Hides the panel until it is opened again.
  void close();
  /// Shows the panel (the garage's calendar button).
  void open();

 private:
  void onCalendarReady();
  void showCountdown();
  bool atHome() const;

  DailyRewards* calendar_ = nullptr;
  bool wasHome_ = false;
};

}  // namespace dv
