#pragma once
// Every name the store and advert services store, show or answer to from outside, spelled
// once: the advert purposes and report fields of the analytics, the toasts, the store names
// of the build settings, the settings file's fields and the cloud save's keys. They are read
// by reports, settings files and players' save files, so each keeps its exact spelling, the
// old typos included.
#include <cstddef>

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
/// How the stand-in clients behave on a desktop (the program's flags override them).
inline constexpr const char* services = "services";
inline constexpr const char* network = "network";
inline constexpr const char* adverts = "adverts";
inline constexpr const char* signIn = "signIn";
inline constexpr const char* advertSeconds = "advertSeconds";
}  // namespace settings

/// The files (and their key) holding the played time and progress the Huawei archive
/// reports with a cloud save.
namespace cloud {
inline constexpr const char* playedTimeFile = "rankmaxtime";
inline constexpr const char* progressFile = "prevousRank";
inline constexpr const char* key = "haidha";
/// The save a cloud copy replaced, kept beside the save file so a wrong pick can be undone.
inline constexpr const char* backupSuffix = ".before-cloud";
/// The saved game's name: product name + this + a time stamp (spaces and "-" taken out).
inline constexpr const char* savedGameInfix = "Saved Game";
inline constexpr const char* descriptionPrefix = "Saved game at ";
/// Played time every saved game carries, in milliseconds (30 minutes).
inline constexpr long long playedTimeMs = 30LL * 60 * 1000;
inline constexpr int chooserRows = 5;
inline constexpr int archiveRows = 100;
/// The cover taken from the screen: this many pixels from its bottom-left corner.
inline constexpr int coverWidth = 1024;
inline constexpr int coverHeight = 700;
/// The app icon's size in an archive's cover.
inline constexpr int iconPixels = 256;
}  // namespace cloud

/// Debug log lines of the second store's services and adverts.
namespace huaweiLog {
inline constexpr const char* gamesInit = "HMS GAMES init";
inline constexpr const char* addArchiveDone = "[HMSP:] AddArchive archiveSummary ";
inline constexpr const char* addArchiveFailed = "[HMS:] AddArchive fail: ";
inline constexpr const char* archiveListSize = "[HMS:]Archive Summary List size ";
inline constexpr const char* archiveListFailed = "[HMS:]Archive Summary Failure ";
inline constexpr const char* updateArchive = "[HMS:] taskUpdateArchive";
inline constexpr const char* isDifference = "isDifference:";
inline constexpr const char* advertsStart = "[HMS] RewardAdManager Start";
inline constexpr const char* loadNext = "[HMS] AdsManager LoadNextRewardedAd";
inline constexpr const char* loaded = "[HMS] Rewarded ad loaded!";
inline constexpr const char* loadFailed = "[HMS] Rewarded ad loading failed with error ";
inline constexpr const char* showAdvert = "[HMS] AdsManager ShowRewardedAd";
inline constexpr const char* rewardAdShow = "[HMS] AdsManager rewardAd.Show";
inline constexpr const char* notLoaded = "[HMS] Reward ad clicked but still not loaded";
inline constexpr const char* closed = "[HMS] AdsManager OnRewardAdClosed";
inline constexpr const char* failedToShow = "[HMS] AdsManager OnRewardAdFailedToShow ";
inline constexpr const char* opened = "[HMS] AdsManager OnRewardAdOpened";
inline constexpr const char* rewarded = "[HMS] AdsManager OnRewarded ";
}  // namespace huaweiLog

/// The art of the advert screen's sponsor card: the game's own, something still ahead.
namespace sponsor {
/// Cars "car0" .. "car2"; the first is every player's.
inline constexpr int carCount = 3;
inline constexpr const char* carPicture = "sprites/cars/car{}/preview.svg";
struct MapPage {
  int firstLevel;
  const char* picture;
};
/// The map's later pages and the first level on each.
inline constexpr MapPage mapPages[] = {{15, "sprites/frontend/map_page2.svg"}, {30, "sprites/frontend/map_page3.svg"}};
inline constexpr const char* titlePicture = "sprites/frontend/title_logo.svg";
}  // namespace sponsor

/// The car of a level, found by its tag.
inline constexpr const char* playerTag = "player";

}  // namespace keys

namespace texts {
/// Toasts.
inline constexpr const char* poorInternet = "Poor Internet";
inline constexpr const char* advertSkipped = "ad Skipped";
inline constexpr const char* gameSaved = "Game Saved";
inline constexpr const char* gameLoaded = "Game Loaded";
/// A cloud copy that is not a save file: the local save stays.
inline constexpr const char* cloudCopyUnreadable = "Cloud copy unreadable";
/// Under an advert button of a build without an advert network.
inline constexpr const char* noAdverts = "No videos in this version of the game";
/// The signed-in player on the start screen.
inline constexpr const char* signedInAs = "Signed in as ";
inline constexpr size_t nameCap = 24;
/// The sponsor card's line under a car, and under a map page.
inline constexpr const char* sponsorCar = "Waiting for you in the garage";
inline constexpr const char* sponsorMap = "New roads ahead on the map";
inline constexpr int toastSeconds = 4;
inline constexpr int shortToastSeconds = 2;
}  // namespace texts

}  // namespace dv
