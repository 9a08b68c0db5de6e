#pragma once
// Every name the daily reward stores, shows or answers to from outside, spelled once: its
// preference keys, the objects and buttons that input scripts and tests press or look up, the
// texts on its panel and the log lines players' bug reports quote.
namespace dv {

namespace keys::daily {
/// The day claimed last (int, 0 = none).
inline constexpr const char* kLastReward = "LastReward";
/// When the last claim was made, in the round-trip form with offset (string).
inline constexpr const char* kLastRewardTime = "LastRewardTime";
/// Whole hours added to the clock (int).
inline constexpr const char* kDebugTime = "DebugTime";
/// The running total of claimed amounts (int).
inline constexpr const char* kRewardTotal = "MY_REWARD_KEY";

/// The calendar's persistent object, its panel and the panel's parts.
inline constexpr const char* kRoot = "DailyRewards";
inline constexpr const char* kPanel = "dailyrewardpanel";
inline constexpr const char* kTiles = "rewardtiles";
/// A day's tile is "rewardday" + day.
inline constexpr const char* kTilePrefix = "rewardday";
inline constexpr const char* kCountdown = "countdown";
inline constexpr const char* kNotice = "rewardnotice";
inline constexpr const char* kTileDay = "daytext";
inline constexpr const char* kTileReward = "rewardtext";
inline constexpr const char* kTileClaimed = "claimed";

/// Buttons.
inline constexpr const char* kClaimButton = "claimreward";
inline constexpr const char* kCloseButton = "closereward";
/// The garage's calendar button, which opens the panel.
inline constexpr const char* kOpenButton = "dailyreward";
}  // namespace keys::daily

namespace texts::daily {
inline constexpr const char* kTitle = "Daily Reward";
inline constexpr const char* kClaim = "CLAIM";
/// "Day " + day.
inline constexpr const char* kDayPrefix = "Day ";
inline constexpr const char* kCanClaim = "You can claim your reward!";
/// "Come back in " + HH:MM:SS + " for your next reward".
inline constexpr const char* kComeBackPrefix = "Come back in ";
inline constexpr const char* kComeBackSuffix = " for your next reward";
/// After a claim from day 2 on in a build without reward videos: "Day " + day + this.
inline constexpr const char* kUnpaidSuffix = " is claimed, but this build has no reward videos: nothing was paid.";
}  // namespace texts::daily

namespace logs::daily {
inline constexpr const char* kClaimedTwice = "Error! The player is trying to claim the same reward twice.";
/// " Last claim was " + hours + " hours ago."
inline constexpr const char* kLastClaimPrefix = " Last claim was ";
inline constexpr const char* kLastClaimSuffix = " hours ago.";
inline constexpr const char* kCanClaimPrefix = " Player can claim prize ";
inline constexpr const char* kPrizeReset = " Prize reset ";
/// " Reward [" + amount + "] Claimed!"
inline constexpr const char* kClaimedPrefix = " Reward [";
inline constexpr const char* kClaimedSuffix = "] Claimed!";
}  // namespace logs::daily

}  // namespace dv
