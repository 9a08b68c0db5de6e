/*
 * Adds each claimed day's amount to a stored total by listening to the calendar's claims between
 * onEnable and onDisable.
 */
#include "services/DailyRewardTotal.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/storage/PreferenceStore.h"
#include "services/DailyRewardKeys.h"
#include "services/DailyRewards.h"

namespace dv {

void DailyRewardTotal::onEnable() {
  if (!calendar) calendar = gameObject().getComponent<DailyRewards>();
  // Ids from addClaimListener start at 1, so 0 can stand for not listening, and a repeated enable
  // adds no second listener.
  if (calendar && !listener_) listener_ = calendar->addClaimListener([this](int day) { onClaim(day); });
}

void DailyRewardTotal::onDisable() {
  if (calendar && listener_) calendar->removeClaimListener(listener_);
  listener_ = 0;
}

void DailyRewardTotal::onClaim(int day) {
  // Days are 1-based: day 3 reads element 2, and a day outside the calendar adds nothing.
  if (day < 1 || day > static_cast<int>(calendar->rewards.size())) return;
  const DailyRewardDay& reward = calendar->rewards[static_cast<size_t>(day - 1)];
  log::debug("daily reward: {} {}", reward.unit, reward.reward);
  auto& prefs = PreferenceStore::instance();
  prefs.setInt(keys::daily::kRewardTotal, prefs.getInt(keys::daily::kRewardTotal, 0) + reward.reward);
  prefs.flush();
}

}  // namespace dv
