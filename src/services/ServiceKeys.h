#pragma once
// Every name the store and advert services store, show or answer to from outside, spelled
// once: the advert purposes and report fields of the analytics, the toasts, the store names
// of the build settings, the settings file's fields and the cloud save's keys. They are read
// by reports, settings files and players' save files, so each keeps its exact spelling, the
// old typos included.
namespace dv {

namespace keys {

/// The advert purposes as the reports name them.
namespace purposes {
inline constexpr const char* flipped = "dead";
inline constexpr const char* fuel = "feul";
inline constexpr const char* nextLevel = "nextlevel";
inline constexpr const char* returnToGarage = "ReturnToGarage";
inline constexpr const char* restart = "restart";
inline constexpr const char* rewarded = "rewared";
inline constexpr const char* dailyReward = "DailyReward";
inline constexpr const char* unknown = "unknown";
}  // namespace purposes

/// The report event of an advert request.
namespace analytics {
inline constexpr const char* advertEvent = "advert";
inline constexpr const char* purpose = "purpose";
inline constexpr const char* outcome = "outcome";
/// The outcome of a request in a build without an advert network.
inline constexpr const char* unavailable = "unavailable";
}  // namespace analytics

/// Store names, as the settings file and the logs spell them.
namespace stores {
inline constexpr const char* none = "None";
inline constexpr const char* google = "Google";
inline constexpr const char* huawei = "Huwaui";
}  // namespace stores

/// The build settings file and its fields.
namespace settings {
inline constexpr const char* file = "settings.json";
inline constexpr const char* store = "store";
inline constexpr const char* productName = "productName";
inline constexpr const char* leaderboards = "leaderboards";
inline constexpr const char* adUnits = "adUnits";
inline constexpr const char* google = "google";
inline constexpr const char* huawei = "huawei";
inline constexpr const char* rewardValue = "rewardvalue";
inline constexpr const char* defaultProductName = "Dravolt";
/// The daily calendar: an array of {"unit", "reward", "sprite"}, day 1 first.
inline constexpr const char* dailyRewards = "dailyRewards";
inline constexpr const char* unit = "unit";
inline constexpr const char* reward = "reward";
inline constexpr const char* sprite = "sprite";
/// Money paid once for each followed network.
inline constexpr const char* followReward = "followreward";
/// The outside addresses.
inline constexpr const char* links = "links";
inline constexpr const char* instagram = "instagram";
inline constexpr const char* facebook = "facebook";
inline constexpr const char* developerPage = "developerPage";
inline constexpr const char* storePage = "storePage";
inline constexpr const char* otherGame = "otherGame";
}  // namespace settings

/// The files (and their key) holding the played time and progress the Huawei archive
/// reports with a cloud save.
namespace cloud {
inline constexpr const char* playedTimeFile = "rankmaxtime";
inline constexpr const char* progressFile = "prevousRank";
inline constexpr const char* key = "haidha";
}  // namespace cloud

/// Saved pictures: their folder in the pictures folder, their object, their buttons and the
/// report events of a saved and a shared picture.
namespace screenshots {
inline constexpr const char* folder = "Dravolt";
inline constexpr const char* object = "screenshots";
inline constexpr const char* saveButton = "screenshot";
inline constexpr const char* shareButton = "sharescreenshot";
inline constexpr const char* savedEvent = "screenshot_saved";
inline constexpr const char* shareEvent = "screenshot_shared";
inline constexpr const char* path = "path";
}  // namespace screenshots

/// The car of a level, found by its tag.
inline constexpr const char* playerTag = "player";

}  // namespace keys

namespace texts {
/// Toasts.
inline constexpr const char* poorInternet = "Poor Internet";
inline constexpr const char* advertSkipped = "ad Skipped";
inline constexpr const char* gameSaved = "Game Saved";
inline constexpr const char* imageSaved = "Image Saved";
}  // namespace texts

}  // namespace dv
