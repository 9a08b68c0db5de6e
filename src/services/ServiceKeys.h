#pragma once
// Every name the store and advert services store, show or answer to from outside, spelled
// once: the advert purposes and report fields of the analytics, the toasts, the store names
// of the build settings, the settings file's fields and the cloud save's keys. They are read
// by reports, settings files and players' save files, so each keeps its exact spelling, the
// old typos included.
#include "world/WorldKeys.h"

namespace dv {

namespace keys {

/// The advert purposes as the reports name them.
namespace purposes {
inline constexpr const char* kFlipped = "dead";
inline constexpr const char* kFuel = "feul";
inline constexpr const char* kNextLevel = "nextlevel";
inline constexpr const char* kReturnToGarage = "ReturnToGarage";
inline constexpr const char* kRestart = "restart";
inline constexpr const char* kRewarded = "rewared";
inline constexpr const char* kDailyReward = "DailyReward";
inline constexpr const char* kUnknown = "unknown";
}  // namespace purposes

/// The report event of an advert request.
namespace analytics {
inline constexpr const char* kAdvertEvent = "advert";
inline constexpr const char* kPurpose = "purpose";
inline constexpr const char* kOutcome = "outcome";
/// The outcome of a request in a build without an advert network.
inline constexpr const char* kUnavailable = "unavailable";
}  // namespace analytics

/// Store names, as the settings file and the logs spell them.
namespace stores {
inline constexpr const char* kNone = "None";
inline constexpr const char* kGoogle = "Google";
inline constexpr const char* kHuawei = "Huwaui";
}  // namespace stores

/// The build settings file and its fields.
namespace settings {
inline constexpr const char* kFile = "settings.json";
inline constexpr const char* kStore = "store";
inline constexpr const char* kProductName = "productName";
inline constexpr const char* kLeaderboards = "leaderboards";
inline constexpr const char* kAdUnits = "adUnits";
inline constexpr const char* kGoogle = "google";
inline constexpr const char* kHuawei = "huawei";
inline constexpr const char* kRewardValue = "rewardvalue";
inline constexpr const char* kDefaultProductName = "Dravolt";
/// The daily calendar: an array of {"unit", "reward", "sprite"}, day 1 first.
inline constexpr const char* kDailyRewards = "dailyRewards";
inline constexpr const char* kUnit = "unit";
inline constexpr const char* kReward = "reward";
inline constexpr const char* kSprite = "sprite";
/// Money paid once for each followed network.
inline constexpr const char* kFollowReward = "followreward";
/// The outside addresses.
inline constexpr const char* kLinks = "links";
inline constexpr const char* kInstagram = "instagram";
inline constexpr const char* kFacebook = "facebook";
inline constexpr const char* kDeveloperPage = "developerPage";
inline constexpr const char* kStorePage = "storePage";
inline constexpr const char* kOtherGame = "otherGame";
}  // namespace settings

/// The files (and their key) holding the played time and progress the Huawei archive
/// reports with a cloud save.
namespace cloud {
inline constexpr const char* kPlayedTimeFile = "rankmaxtime";
inline constexpr const char* kProgressFile = "prevousRank";
inline constexpr const char* key = "haidha";
}  // namespace cloud

/// Saved pictures: their folder in the pictures folder, their object, their buttons and the
/// report events of a saved and a shared picture.
namespace screenshots {
inline constexpr const char* kFolder = "Dravolt";
inline constexpr const char* kObject = "screenshots";
inline constexpr const char* kSaveButton = "screenshot";
inline constexpr const char* kShareButton = "sharescreenshot";
inline constexpr const char* kSavedEvent = "screenshot_saved";
inline constexpr const char* kShareEvent = "screenshot_shared";
inline constexpr const char* kPath = "path";
}  // namespace screenshots

/// The car of a level, found by its tag.
inline constexpr const char* kPlayerTag = ::dv::tags::kPlayer;

}  // namespace keys

namespace texts {
/// Toasts.
inline constexpr const char* kPoorInternet = "Poor Internet";
inline constexpr const char* kAdvertSkipped = "ad Skipped";
inline constexpr const char* kGameSaved = "Game Saved";
inline constexpr const char* kImageSaved = "Image Saved";
}  // namespace texts

}  // namespace dv
