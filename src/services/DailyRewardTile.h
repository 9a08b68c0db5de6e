#pragma once
// One day of the daily reward panel: its number, its amount, its picture, and a background
// coloured by whether the day can be claimed now.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "services/BuildSettings.h"

namespace dv {

class GameObject;
class Image;
class Sprite;
class Text;

enum class DailyRewardState : int { UnclaimedAvailable = 0, UnclaimedUnavailable = 1, Claimed = 2 };

class DailyRewardTile : public Component {
 public:
  int day = 0;
  DailyRewardDay reward;
  DailyRewardState state = DailyRewardState::UnclaimedUnavailable;
  /// The reward text reads amount + " " + unit (otherwise the amount alone).
  bool showRewardName = true;
  Text* dayText = nullptr;
  Text* rewardText = nullptr;
  Image* picture = nullptr;
  Image* background = nullptr;
  /// The tick over a claimed day.
  GameObject* claimedMark = nullptr;
  std::shared_ptr<Sprite> sprite;
  Color colorClaim{0.478f, 0.788f, 0.263f, 1};
  Color colorUnclaimed{0.55f, 0.6f, 0.66f, 1};

  /// Fills the texts and the picture.
  void initialize();
  /// Shows the state.
  void refresh();
};

/// "100 $" with the unit's name shown, "100" without; below 1 the unit alone.
std::string rewardText(const DailyRewardDay& day, bool showRewardName);

}  // namespace dv
