/*
 * Works out which day of a reward calendar can be claimed, then pays and records the claim. awake
 * settles which object is the calendar, start reads the clock and the stored hour offset, and
 * checkRewards turns the stored day and time into lastReward and availableReward. claimPrize takes
 * availableReward as it stands, so checkRewards must run before it and again after it. Between
 * readings of the machine's clock, time moves on only through advanceClock.
 */
#include "services/DailyRewards.h"

#include <cmath>
#include <cstdio>

#include "frontend/FrontendKeys.h"
#include "frontend/GarageController.h"
#include "platform/core/AppFocus.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFile.h"
#include "services/AdvertDispatcher.h"
#include "services/DailyRewardKeys.h"

namespace dv {

DailyRewards* DailyRewards::instance = nullptr;

namespace {
constexpr Ticks kDay = std::chrono::hours(24);
}

void DailyRewards::awake() {
  if (isSingleton) {
    if (instance && instance != this) {
      duplicate_ = true;
      dv::destroy(&gameObject());
      return;
    }
    instance = this;
  }
}

void DailyRewards::start() {
  // A duplicate must not subscribe to focus changes or work on the preferences while its object is
  // being removed.
  if (duplicate_) return;
  if (isSingleton) dontDestroyOnLoad(&gameObject());
  readClock();
  debugTimeHours = PreferenceStore::instance().getInt(keys::daily::kDebugTime, 0);
  checkRewards();
  // Going to the background and coming back: the claim state is worked out again, and on
  // the way back the clock is read afresh (the machine may have slept for days).
  focusListener_ = AppFocus::subscribe([this](bool focused) {
    if (focused) readClock();
    checkRewards();
    if (focused && onInitialize) onInitialize();
  });
  if (onInitialize) onInitialize();
}

void DailyRewards::onDestroy() {
  if (focusListener_) AppFocus::unsubscribe(focusListener_);
  focusListener_ = 0;
  if (instance == this) instance = nullptr;
}

void DailyRewards::readClock() { now = LocalClock::now(); }

LocalTime DailyRewards::clockWithOffset() const { return now.plus(std::chrono::hours(debugTimeHours)); }

void DailyRewards::advanceClock(double seconds) {
  now = now.plus(std::chrono::duration_cast<Ticks>(std::chrono::duration<double>(seconds)));
}

int DailyRewards::amountOf(int day) const {
  return day >= 1 && day <= static_cast<int>(rewards.size()) ? rewards[static_cast<size_t>(day - 1)].reward : 0;
}

void DailyRewards::checkRewards() {
  auto& prefs = PreferenceStore::instance();
  lastReward = prefs.getInt(keys::daily::kLastReward, 0);
  std::string stored = prefs.getString(keys::daily::kLastRewardTime, "");
  lastRewardTime.reset();
  if (stored.empty()) {
    availableReward = 1;
    return;
  }
  lastRewardTime = parseRoundTrip(stored);
  if (!lastRewardTime) {
    // A time nobody can read names no claim: the calendar starts again.
    log::warn("daily reward: \"{}\" holds \"{}\", not a date and time; starting at day 1", keys::daily::kLastRewardTime,
              stored);
    availableReward = 1;
    lastReward = 0;
    return;
  }
  Ticks diff = clockWithOffset().since(*lastRewardTime);
  // Whole hours, cut toward zero, decide the day: 23 h 59 min gives 0 days and nothing to claim,
  // 47 h gives 1 and the next day, 48 h gives 2 and a restart. A clock 30 h behind the last claim
  // gives -30, taken as 30, so 1 day.
  auto hours = std::chrono::duration_cast<std::chrono::hours>(diff).count();
  log::debug("{}{}{}", logs::daily::kLastClaimPrefix, hours, logs::daily::kLastClaimSuffix);
  // A clock set back counts the same as one moved on.
  long long days = (hours < 0 ? -hours : hours) / 24;
  if (days == 0) {
    availableReward = 0;
  } else if (days == 1) {
    // In a calendar of 7 days, a stored 7 wraps round to day 1, and lastReward 0 lets the panel
    // show no tile as claimed. The zero is set in the member only; the preference keeps 7 until
    // the next claim.
    if (lastReward == static_cast<int>(rewards.size())) {
      availableReward = 1;
      lastReward = 0;
    } else {
      availableReward = lastReward + 1;
      log::debug("{}{}", logs::daily::kCanClaimPrefix, availableReward);
    }
  } else {
    availableReward = 1;
    lastReward = 0;
    log::debug("{}", logs::daily::kPrizeReset);
  }
}

void DailyRewards::claimPrize() {
  if (availableReward == 0) {
    log::error("{}", logs::daily::kClaimedTwice);
    return;
  }
  int day = availableReward;
  // A copy: a listener may add or remove listeners.
  std::vector<Listener> listeners = claimListeners_;
  for (const Listener& l : listeners) l.fn(day);
  auto& prefs = PreferenceStore::instance();
  log::info("{}{}{}", logs::daily::kClaimedPrefix, amountOf(day), logs::daily::kClaimedSuffix);
  prefs.setInt(keys::daily::kLastReward, day);
  pay(day);
  // The claim time includes the debug offset because checkRewards compares it with
  // clockWithOffset. The offset is stored as well, so that the next start measures with the same
  // one.
  prefs.setString(keys::daily::kLastRewardTime, formatRoundTrip(clockWithOffset()));
  prefs.setInt(keys::daily::kDebugTime, debugTimeHours);
}

void DailyRewards::pay(int day) {
  int amount = amountOf(day);
  if (day == 1) {
    // Day 1 needs no advert, only a garage with a save file. Without one the amount is not paid,
    // while claimPrize still records the day.
    auto* shop = findObjectOfType<GarageController>();
    if (!shop || !shop->saveFile) {
      log::warn("daily reward: no garage to pay day 1's {} into", amount);
      lastPayment = Payment::Unpaid;
      return;
    }
    shop->saveFile->saveInt(keys::save::kMoneyAmount, shop->saveFile->loadInt(keys::save::kMoneyAmount, 0) + amount);
    lastPayment = Payment::Paid;
    return;
  }
  AdvertDispatcher* ads = AdvertDispatcher::live();
  if (!ads) {
    log::warn("daily reward: no advert dispatcher; day {} pays nothing", day);
    lastPayment = Payment::Unpaid;
    return;
  }
  // The advert pays when it closes or cannot be shown; a build without an advert network
  // shows none and pays nothing.
  lastPayment = ads->network() ? Payment::ThroughAdvert : Payment::Unpaid;
  // Amount and purpose are set before playAdvert, since a network with no advert loaded reports
  // the failure from within its show call.
  ads->dailyRewardValue = amount;
  ads->purpose = AdvertPurpose::DailyReward;
  ads->playAdvert();
}

Ticks DailyRewards::timeToNextReward() const {
  if (!lastRewardTime) return kDay;
  // Claimed at 10:00 and asked at 13:30 the same day, this gives 20 h 30 min; it is zero or
  // negative once 24 hours have passed.
  return lastRewardTime->plus(kDay).since(clockWithOffset());
}

int DailyRewards::addClaimListener(std::function<void(int)> fn) {
  claimListeners_.push_back({nextListener_, std::move(fn)});
  return nextListener_++;
}

void DailyRewards::removeClaimListener(int id) {
  std::erase_if(claimListeners_, [id](const Listener& l) { return l.id == id; });
}

std::string formatCountdown(Ticks span) {
  // Fractions of a second are dropped, and hours are not wrapped at 24: 90061 seconds print as
  // 25:01:01.
  long long total = std::chrono::duration_cast<std::chrono::seconds>(span).count();
  if (total < 0) total = 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return buf;
}

}  // namespace dv
