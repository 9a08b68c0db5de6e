/*
 * Fills a tile's texts and picture from its day and reward, and repaints it from its state on each
 * refresh; widget pointers may be null and are then skipped.
 */
#include "services/DailyRewardTile.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/DailyRewardKeys.h"

namespace dv {

std::string rewardText(const DailyRewardDay& day, bool showRewardName) {
  if (day.reward < 1) return day.unit;
  return showRewardName ? std::to_string(day.reward) + " " + day.unit : std::to_string(day.reward);
}

void DailyRewardTile::initialize() {
  if (dayText) dayText->text = texts::daily::kDayPrefix + std::to_string(day);
  // The member rewardText hides the free function of the same name, so the call needs the dv::
  // prefix.
  if (rewardText) rewardText->text = dv::rewardText(reward, showRewardName);
  if (picture && sprite) picture->sprite = sprite;
}

void DailyRewardTile::refresh() {
  switch (state) {
    case DailyRewardState::UnclaimedAvailable:
      if (background) background->color = colorClaim;
      break;
    case DailyRewardState::UnclaimedUnavailable:
      if (background) background->color = colorUnclaimed;
      break;
    case DailyRewardState::Claimed:
      break;
  }
  // Set for every state, so the mark also goes away again when the calendar restarts.
  if (claimedMark) claimedMark->setActive(state == DailyRewardState::Claimed);
}

}  // namespace dv
