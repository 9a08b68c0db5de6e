#pragma once
// Names of the service screens' buttons (what input scripts and tests click) and the texts
// the screens show. Rows are named by a prefix and their place on the screen, from 0.
#include <string>

namespace dv::stores::names {

// Sign-in prompt.
inline constexpr const char* kSignInScreen = "signinscreen";
inline constexpr const char* kSignInName = "signinname";
inline constexpr const char* kSignInAccept = "signinaccept";
inline constexpr const char* kSignInRefuse = "signinrefuse";

// Leaderboard.
inline constexpr const char* kLeaderboardScreen = "leaderboardscreen";
inline constexpr const char* kLeaderboardClose = "leaderboardclose";
inline constexpr const char* kLeaderboardPrevious = "leaderboardprevious";
inline constexpr const char* kLeaderboardNext = "leaderboardnext";

// Saved-game chooser.
inline constexpr const char* kSavedGameScreen = "savedgamescreen";
inline constexpr const char* kSavedGameRow = "savedgame";
inline constexpr const char* kSavedGameCancel = "savedgamecancel";
inline constexpr const char* kSavedGameTitle = "Select saved game";

// Archive list.
inline constexpr const char* kArchiveScreen = "archivescreen";
inline constexpr const char* kArchiveRow = "archive";
inline constexpr const char* kArchiveDeleteRow = "archivedelete";
inline constexpr const char* kArchiveAdd = "archiveadd";
inline constexpr const char* kArchiveClose = "archiveclose";
inline constexpr const char* kArchivePrevious = "archiveprevious";
inline constexpr const char* kArchiveNext = "archivenext";

// Review.
inline constexpr const char* kReviewScreen = "reviewscreen";
inline constexpr const char* kReviewStar = "reviewstar";  // reviewstar1 .. reviewstar5
inline constexpr const char* kReviewSubmit = "reviewsubmit";
inline constexpr const char* kReviewNotNow = "reviewnotnow";

// Advert.
inline constexpr const char* kAdvertScreen = "advertscreen";
inline constexpr const char* kAdvertClose = "adclose";

inline std::string row(const char* prefix, int index) { return prefix + std::to_string(index); }

}  // namespace dv::stores::names
