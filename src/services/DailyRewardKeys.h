#pragma once
// Every name the daily reward stores, shows or answers to from outside, spelled once: its
// preference keys, the objects and buttons that input scripts and tests press or look up, the
// texts on its panel and the log lines players' bug reports quote.
namespace dv {

namespace keys::daily {
/// The day claimed last (int, 0 = none).
inline constexpr const char* lastReward = "LastReward";
/// When the last claim was made, in the round-trip form with offset (string).
inline constexpr const char* lastRewardTime = "LastRewardTime";
/// Whole hours added to the clock (int).
inline constexpr const char* debugTime = "DebugTime";
/// The running total of claimed amounts (int).
inline constexpr const char* rewardTotal = "MY_REWARD_KEY";

/// The calendar's persistent object, its panel and the panel's parts.
inline constexpr const char* root = "DailyRewards";
inline constexpr const char* panel = "dailyrewardpanel";
inline constexpr const char* tiles = "rewardtiles";
/// A day's tile is "rewardday" + day.
inline constexpr const char* tilePrefix = "rewardday";
inline constexpr const char* countdown = "countdown";
inline constexpr const char* notice = "rewardnotice";
inline constexpr const char* tileDay = "daytext";
inline constexpr const char* tileReward = "rewardtext";
inline constexpr const char* tileClaimed = "claimed";

/// Buttons.
inline constexpr const char* claimButton = "claimreward";
inline constexpr const char* closeButton = "closereward";
/// The garage's calendar button, which opens the panel.
inline constexpr const char* openButton = "dailyreward";
}  // namespace keys::daily

namespace texts::daily {
inline constexpr const char* title = "Daily Reward";
inline constexpr const char* claim = "CLAIM";
/// "Day " + day.
inline constexpr const char* dayPrefix = "Day ";
inline constexpr const char* canClaim = "You can claim your reward!";
/// "Come back in " + HH:MM:SS + " for your next reward".
inline constexpr const char* comeBackPrefix = "Come back in ";
inline constexpr const char* comeBackSuffix = " for your next reward";
/// After a claim from day 2 on in a build without reward videos: "Day " + day + this.
inline constexpr const char* unpaidSuffix = " is claimed, but this build has no reward videos: nothing was paid.";
}  // namespace texts::daily

namespace logs::daily {
inline constexpr const char* claimedTwice = "Error! The player is trying to claim the same reward twice.";
/// " Last claim was " + hours + " hours ago."
inline constexpr const char* lastClaimPrefix = " Last claim was ";
inline constexpr const char* lastClaimSuffix = " hours ago.";
inline constexpr const char* canClaimPrefix = " Player can claim prize ";
inline constexpr const char* prizeReset = " Prize reset ";
/// " Reward [" + amount + "] Claimed!"
inline constexpr const char* claimedPrefix = " Reward [";
inline constexpr const char* claimedSuffix = "] Claimed!";
}  // namespace logs::daily

}  // namespace dv
