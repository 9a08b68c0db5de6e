#pragma once
// Every name the social links, the follow offer and the rating prompt store, show or answer
// to from outside, spelled once: preference keys (the old spellings kept), the buttons input
// scripts and tests press, the texts and the log lines.
namespace dv {

namespace keys::social {
/// Preference flags (1 once used) and counters.
inline constexpr const char* kInstagramFollowed = "instgramfollowed";
inline constexpr const char* kFacebookFollowed = "facebookfollowed";
inline constexpr const char* kStartCount = "currentcount";
inline constexpr const char* kRatingOpened = "wasopened";

/// Objects.
inline constexpr const char* kFollowOffer = "followme";
inline constexpr const char* kInstagramIcon = "instgramicon";
inline constexpr const char* kFacebookIcon = "faceookicon";
inline constexpr const char* kFollowRewardText = "followrewardtxt";
inline constexpr const char* kRatePanel = "ratepanel";

/// Buttons: the follow offer's, the plain links', the rating panel's and the other game's.
inline constexpr const char* kFollowInstagram = "followinstagram";
inline constexpr const char* kFollowFacebook = "followfacebook";
inline constexpr const char* kInstagram = "instagram";
inline constexpr const char* kFacebook = "facebook";
inline constexpr const char* kDeveloperPage = "PlayStore";
inline constexpr const char* kOpenRatePanel = "rateus";
inline constexpr const char* kRate = "direct";
inline constexpr const char* kCloseRatePanel = "closerate";
inline constexpr const char* kOtherGame = "redirect";

/// The only kind of outside address that is opened.
inline constexpr const char* kSecureScheme = "https://";
}  // namespace keys::social

namespace texts::social {
/// "+ " + reward + "$".
inline constexpr const char* kRewardPrefix = "+ ";
inline constexpr const char* kRewardSuffix = "$";
inline constexpr const char* kFollowUs = "Follow us";
inline constexpr const char* kRateTitle = "Enjoying Dravolt?";
inline constexpr const char* kRateOffer = "Tell us on the store page: a rating helps a lot!";
inline constexpr const char* kRate = "RATE";
}  // namespace texts::social

namespace logs::social {
inline constexpr const char* kOpeningRating = "Opening Rating Popup";
}  // namespace logs::social

}  // namespace dv
