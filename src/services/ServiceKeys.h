#pragma once
// Every name the store and advert services store, show or answer to from outside, spelled
// once: the advert purposes and report fields of the analytics, the toasts, the store names
// of the build settings, the settings file's fields and the cloud save's keys. They are read
// by reports, settings files and players' save files, so each keeps its exact spelling, the
// old typos included.
#include "world/WorldKeys.h"
#include <cstddef>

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
/// How the stand-in clients behave on a desktop (the program's flags override them).
inline constexpr const char* kServices = "services";
inline constexpr const char* kNetwork = "network";
inline constexpr const char* kAdverts = "adverts";
inline constexpr const char* kSignIn = "signIn";
inline constexpr const char* kAdvertSeconds = "advertSeconds";
}  // namespace settings

/// The files (and their key) holding the played time and progress the Huawei archive
/// reports with a cloud save.
namespace cloud {
inline constexpr const char* kPlayedTimeFile = "rankmaxtime";
inline constexpr const char* kProgressFile = "prevousRank";
inline constexpr const char* key = "haidha";
/// The save a cloud copy replaced, kept beside the save file so a wrong pick can be undone.
inline constexpr const char* kBackupSuffix = ".before-cloud";
/// The saved game's name: product name + this + a time stamp (spaces and "-" taken out).
inline constexpr const char* kSavedGameInfix = "Saved Game";
inline constexpr const char* kDescriptionPrefix = "Saved game at ";
/// Played time every saved game carries, in milliseconds (30 minutes).
inline constexpr long long kPlayedTimeMs = 30LL * 60 * 1000;
inline constexpr int kChooserRows = 5;
inline constexpr int kArchiveRows = 100;
/// The cover taken from the screen: this many pixels from its bottom-left corner.
inline constexpr int kCoverWidth = 1024;
inline constexpr int kCoverHeight = 700;
/// The app icon's size in an archive's cover.
inline constexpr int kIconPixels = 256;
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
/// Debug log lines of the second store's services and adverts.
namespace huaweiLog {
inline constexpr const char* kGamesInit = "HMS GAMES init";
inline constexpr const char* kAddArchiveDone = "[HMSP:] AddArchive archiveSummary ";
inline constexpr const char* kAddArchiveFailed = "[HMS:] AddArchive fail: ";
inline constexpr const char* kArchiveListSize = "[HMS:]Archive Summary List size ";
inline constexpr const char* kArchiveListFailed = "[HMS:]Archive Summary Failure ";
inline constexpr const char* kUpdateArchive = "[HMS:] taskUpdateArchive";
inline constexpr const char* kIsDifference = "isDifference:";
inline constexpr const char* kAdvertsStart = "[HMS] RewardAdManager Start";
inline constexpr const char* kLoadNext = "[HMS] AdsManager LoadNextRewardedAd";
inline constexpr const char* kLoaded = "[HMS] Rewarded ad loaded!";
inline constexpr const char* kLoadFailed = "[HMS] Rewarded ad loading failed with error ";
inline constexpr const char* kShowAdvert = "[HMS] AdsManager ShowRewardedAd";
inline constexpr const char* kRewardAdShow = "[HMS] AdsManager rewardAd.Show";
inline constexpr const char* kNotLoaded = "[HMS] Reward ad clicked but still not loaded";
inline constexpr const char* kClosed = "[HMS] AdsManager OnRewardAdClosed";
inline constexpr const char* kFailedToShow = "[HMS] AdsManager OnRewardAdFailedToShow ";
inline constexpr const char* kOpened = "[HMS] AdsManager OnRewardAdOpened";
inline constexpr const char* kRewarded = "[HMS] AdsManager OnRewarded ";
}  // namespace huaweiLog

/// The art of the advert screen's sponsor card: the game's own, something still ahead.
namespace sponsor {
/// Cars "car0" .. "car2"; the first is every player's.
inline constexpr int kCarCount = 3;
inline constexpr const char* kCarPicture = "sprites/cars/car{}/preview.svg";
struct MapPage {
  int firstLevel;
  const char* picture;
};
/// The map's later pages and the first level on each.
inline constexpr MapPage kMapPages[] = {{15, "sprites/frontend/map_page2.svg"}, {30, "sprites/frontend/map_page3.svg"}};
inline constexpr const char* kTitlePicture = "sprites/frontend/title_logo.svg";
}  // namespace sponsor

/// The car of a level, found by its tag.
inline constexpr const char* kPlayerTag = ::dv::tags::kPlayer;

}  // namespace keys

namespace texts {
/// Toasts.
inline constexpr const char* kPoorInternet = "Poor Internet";
inline constexpr const char* kAdvertSkipped = "ad Skipped";
inline constexpr const char* kGameSaved = "Game Saved";
inline constexpr const char* kImageSaved = "Image Saved";
inline constexpr const char* kGameLoaded = "Game Loaded";
/// A cloud copy that is not a save file: the local save stays.
inline constexpr const char* kCloudCopyUnreadable = "Cloud copy unreadable";
/// At start, when the save file or the preferences are there but cannot be read: they are
/// left as they are and this session writes neither.
inline constexpr const char* kStoredFilesUnreadable = "Saved progress unreadable: kept as it is, this session is not saved";
/// Under an advert button of a build without an advert network.
inline constexpr const char* kNoAdverts = "No videos in this version of the game";
/// The signed-in player on the start screen.
inline constexpr const char* kSignedInAs = "Signed in as ";
inline constexpr size_t kNameCap = 24;
/// The sponsor card's line under a car, and under a map page.
inline constexpr const char* kSponsorCar = "Waiting for you in the garage";
inline constexpr const char* kSponsorMap = "New roads ahead on the map";
/// A page or picture handed to the desktop that did not open: no program for it (no web
/// browser), or the program failed.
inline constexpr const char* kNoBrowser = "No web browser here to open the page";
inline constexpr const char* kPageNotOpened = "The page could not be opened";
inline constexpr const char* kNoPictureViewer = "No program here to open the picture";
inline constexpr const char* kPictureNotOpened = "The picture could not be opened";
inline constexpr int kToastSeconds = 4;
inline constexpr int kShortToastSeconds = 2;
}  // namespace texts

}  // namespace dv
