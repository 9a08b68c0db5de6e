#pragma once
// The daily reward calendar and its clock. A player who comes back the day after a claim can
// claim the next day of the calendar; after the last day, or after two days or more away,
// the calendar starts again at day 1. Day 1 pays into the garage's money at once; later days
// pay through a rewarded advert of purpose DailyReward. Everything is worked out again from
// the preferences and the clock, so nothing but the preferences holds the claim state.
//
// The calendar's object (with its panel) survives scene loads; a calendar made later, while
// one is alive, removes its own object.
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LocalClock.h"
#include "services/BuildSettings.h"

namespace dv {

class DailyRewards : public Component {
 public:
  /// How the last claim paid.
  enum class Payment { None, Paid, ThroughAdvert, Unpaid };

  static DailyRewards* instance;

  /// The calendar; day d is element d − 1.
  std::vector<DailyRewardDay> rewards;
  /// The calendar's clock: the machine's local time when it starts and when the app comes
  /// back, advanced by the panel with the real frame time in between.
  LocalTime now;
  std::optional<LocalTime> lastRewardTime;
  /// The day that can be claimed now (1 to the number of days), 0 for none.
  int availableReward = 0;
  /// The day claimed last, 0 for none.
  int lastReward = 0;
  /// Show the panel in the garage also when nothing can be claimed.
  bool keepOpen = false;
  bool isSingleton = true;
  /// Whole hours added to the clock ("DebugTime").
  int debugTimeHours = 0;
  Payment lastPayment = Payment::None;
  /// Told when the calendar has read its clock and worked out what is available (at its
  /// start and whenever the app comes back).
  std::function<void()> onInitialize;

  void awake() override;
  void start() override;
  void onDestroy() override;

  /// Works out lastReward and availableReward from the preferences and the clock.
  void checkRewards();
  /// Pays the available day and records the claim.
  void claimPrize();
  /// lastRewardTime + 24 h − (now + debugTime); a day from now before the first claim.
  Ticks timeToNextReward() const;
  LocalTime clockWithOffset() const;
  void advanceClock(double seconds);
  /// The amount of a day (1-based), 0 outside the calendar.
  int amountOf(int day) const;

  /// Listeners told the claimed day at each claim; returns an id for removeClaimListener.
  int addClaimListener(std::function<void(int)> fn);
  void removeClaimListener(int id);

 private:
  void pay(int day);
  void readClock();

  struct Listener {
    int id;
    std::function<void(int)> fn;
  };
  std::vector<Listener> claimListeners_;
  int nextListener_ = 1;
  int focusListener_ = 0;
  bool duplicate_ = false;
};

/// "HH:MM:SS" of a span (hours as many as it takes, nothing below 0).
std::string formatCountdown(Ticks span);

}  // namespace dv
