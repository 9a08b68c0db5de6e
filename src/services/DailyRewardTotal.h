#pragma once
// Keeps the running total of the daily amounts claimed ("MY_REWARD_KEY") while enabled.
#include "platform/core/Component.h"

namespace dv {

class DailyRewards;

class DailyRewardTotal : public Component {
 public:
  /// The calendar to listen to; the one on this object when left empty.
  DailyRewards* calendar = nullptr;

  void onEnable() override;
  void onDisable() override;

 private:
  void onClaim(int day);
  int listener_ = 0;
};

}  // namespace dv
