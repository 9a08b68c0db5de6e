/*
 * Shows the calendar as tiles, buttons and a countdown, and passes claims on to it. start builds
 * the tiles and hooks onInitialize; from then on updateUi recomputes the calendar and repaints,
 * while update moves the calendar's clock each frame and lets showCountdown notice when a new day
 * opens. readyToClaim links the two: while it is true, the countdown leaves the text alone.
 */
#include "services/DailyRewardsPanel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "services/DailyRewardKeys.h"
#include "services/DailyRewardTile.h"
#include "services/DailyRewards.h"

namespace dv {

void DailyRewardsPanel::awake() {
  if (panel) panel->setActive(false);
}

void DailyRewardsPanel::start() {
  calendar_ = gameObject().getComponent<DailyRewards>();
  if (!calendar_ || (calendar_->isSingleton && DailyRewards::instance != calendar_)) {
    calendar_ = nullptr;  // a second calendar on its way out
    return;
  }
  for (int i = 0; i < static_cast<int>(calendar_->rewards.size()); ++i) {
    DailyRewardTile* tile = makeTile ? makeTile(tileGroup, i + 1) : nullptr;
    if (!tile) continue;
    tile->day = i + 1;
    tile->reward = calendar_->rewards[static_cast<size_t>(i)];
    tile->initialize();
    tiles.push_back(tile);
  }
  if (closeButton) closeButton->setActive(false);
  calendar_->onInitialize = [this] { onCalendarReady(); };
  wasHome_ = atHome();
  updateUi();
  // The calendar started before this panel (it comes first on the object): catch up.
  if (calendar_->started()) onCalendarReady();
}

bool DailyRewardsPanel::atHome() const { return homeScene.empty() || sceneManager().activeSceneName() == homeScene; }

void DailyRewardsPanel::onCalendarReady() {
  bool available = calendar_->availableReward != 0;
  updateUi();
  if (panel && atHome() && (calendar_->keepOpen || available)) panel->setActive(true);
  showCountdown();
}

void DailyRewardsPanel::updateUi() {
  if (!calendar_) return;
  calendar_->checkRewards();
  bool available = calendar_->availableReward != 0;
  for (DailyRewardTile* tile : tiles) {
    // The available day is tested first because it is also above lastReward. With lastReward 2 and
    // day 3 available, tiles 1 and 2 are claimed, 3 is available, and 4 onward are unavailable.
    if (tile->day == calendar_->availableReward)
      tile->state = DailyRewardState::UnclaimedAvailable;
    else if (tile->day > calendar_->lastReward)
      tile->state = DailyRewardState::UnclaimedUnavailable;
    else
      tile->state = DailyRewardState::Claimed;
    tile->refresh();
  }
  if (claimButton) claimButton->setActive(available);
  if (closeButton) closeButton->setActive(!available);
  if (available) {
    if (countdownText) countdownText->text = texts::daily::kCanClaim;
    if (noticeText) noticeText->text.clear();
  }
  readyToClaim = available;
}

void DailyRewardsPanel::showCountdown() {
  if (!calendar_ || readyToClaim) return;
  Ticks left = calendar_->timeToNextReward();
  if (left > Ticks::zero()) {
    if (countdownText)
      countdownText->text = texts::daily::kComeBackPrefix + formatCountdown(left) + texts::daily::kComeBackSuffix;
  } else {
    // updateUi has the last word: it works out the claim state again and overwrites this flag with
    // the result.
    readyToClaim = true;
    updateUi();
  }
}

void DailyRewardsPanel::update() {
  if (!calendar_) return;
  // Shown in the garage only: leaving it hides the panel, coming back offers a new day.
  bool home = atHome();
  if (!home && panel && panel->activeSelf()) panel->setActive(false);
  // Acts only on the frame in which the home scene is entered, so a panel the player has closed is
  // not opened again by the next frame.
  if (home && !wasHome_ && calendar_->started()) onCalendarReady();
  wasHome_ = home;
  calendar_->advanceClock(Time::unscaledDeltaTime());
  showCountdown();
}

void DailyRewardsPanel::claim() {
  if (!calendar_) return;
  // Read before the claim, because the checkRewards inside updateUi works out availableReward
  // anew.
  int day = calendar_->availableReward;
  calendar_->claimPrize();
  readyToClaim = false;
  updateUi();
  // When nothing could be claimed, day is 0 and lastPayment still describes an earlier claim, so
  // both are tested.
  if (noticeText && day > 0 && calendar_->lastPayment == DailyRewards::Payment::Unpaid)
    noticeText->text = texts::daily::kDayPrefix + std::to_string(day) + texts::daily::kUnpaidSuffix;
  showCountdown();
}

void DailyRewardsPanel::close() {
  if (panel) panel->setActive(false);
}

void DailyRewardsPanel::open() {
  if (!calendar_ || !panel) return;
  updateUi();
  panel->setActive(true);
  showCountdown();
}

}  // namespace dv
