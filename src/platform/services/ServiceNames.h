/*
 * Defines string constants in two namespaces, names for identifiers and texts for wording, so that
 * a label can be reworded without changing the identifier a script uses. Both are inline constexpr
 * pointers, which lets many source files include the header. A screen takes its root and button
 * names from the first and its labels from the second, as the sign-in prompt does. Texts with {}
 * are fmt patterns that need one argument for each pair of braces.
 */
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
// Stars count from 1, unlike the rows, so index 0 names no star.
inline constexpr const char* kReviewStar = "reviewstar";  // reviewstar1 .. reviewstar5
inline constexpr const char* kReviewSubmit = "reviewsubmit";
inline constexpr const char* kReviewNotNow = "reviewnotnow";

// Advert.
inline constexpr const char* kAdvertScreen = "advertscreen";
// The texts namespace has a constant of this name too, so code that opens both namespaces with
// using must still qualify it.
inline constexpr const char* kAdvertClose = "adclose";

// The index is appended in decimal with no separator or range check, so row(kArchiveRow, 2) gives
// "archive2" and row(kArchiveDeleteRow, 2) gives "archivedelete2". The two prefixes do not clash,
// because the digits follow them directly.
inline std::string row(const char* prefix, int index) { return prefix + std::to_string(index); }

}  // namespace dv::stores::names

// What the screens show.
namespace dv::stores::texts {

// SignInPrompt::open() passes this through fmt::runtime, so a second {} would throw when the
// prompt opens instead of failing to compile.
inline constexpr const char* kSignInTitle = "Sign in to {}";
inline constexpr const char* kSignInHint = "Choose the account to play with";
inline constexpr const char* kAccountName = "Account name";
inline constexpr const char* kTypeHint = "Type to change the name";
inline constexpr const char* kSignIn = "Sign in";
inline constexpr const char* kNoThanks = "No thanks";

inline constexpr const char* kLeaderboardTitle = "Leaderboard";
inline constexpr const char* kRank = "Rank";
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kScore = "Score";
inline constexpr const char* kRankValue = "#{}";
inline constexpr const char* kOwnName = "{}  (you)";
inline constexpr const char* kNoScores = "No scores yet";
// Arguments fill the braces from left to right, the page first and then the page count: 2 and 5
// give "Page 2 of 5".
inline constexpr const char* kPageOf = "Page {} of {}";

inline constexpr const char* kPrevious = "<";
inline constexpr const char* kNext = ">";
inline constexpr const char* kClose = "Close";
inline constexpr const char* kCancel = "Cancel";

inline constexpr const char* kNoSavedGames = "No saved games";
inline constexpr const char* kSavedGameDetails = "Played {}   \u00b7   {}";

inline constexpr const char* kArchivesTitle = "Archives";
inline constexpr const char* kArchiveUntitled = "Archive";
inline constexpr const char* kArchiveDetails = "Saved {}   \u00b7   played {}";
inline constexpr const char* kNoArchives = "No archives yet";
inline constexpr const char* kNewArchive = "New archive";
inline constexpr const char* kDelete = "Delete";

inline constexpr const char* kReviewTitle = "Enjoying {}?";
inline constexpr const char* kReviewHint = "Tap a star to rate it";
inline constexpr const char* kStar = "\u2605";
inline constexpr const char* kSubmit = "Submit";
inline constexpr const char* kNotNow = "Not now";

inline constexpr const char* kSponsored = "Sponsored";
inline constexpr const char* kThanksForWatching = "Thanks for watching";
inline constexpr const char* kRewardIn = "Reward in {} s";
inline constexpr const char* kRewardEarned = "Reward earned";
inline constexpr const char* kAdvertClose = "\u2715  Close";

}  // namespace dv::stores::texts
