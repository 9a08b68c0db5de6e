#pragma once
// Every name the social links, the follow offer and the rating prompt store, show or answer
// to from outside, spelled once: preference keys (the old spellings kept), the buttons input
// scripts and tests press, the texts and the log lines.
namespace dv {

namespace keys::social {
/// Preference flags (1 once used) and counters.
inline constexpr const char* instagramFollowed = "instgramfollowed";
inline constexpr const char* facebookFollowed = "facebookfollowed";
inline constexpr const char* startCount = "currentcount";
inline constexpr const char* ratingOpened = "wasopened";

/// Objects.
inline constexpr const char* followOffer = "followme";
inline constexpr const char* instagramIcon = "instgramicon";
inline constexpr const char* facebookIcon = "faceookicon";
inline constexpr const char* followRewardText = "followrewardtxt";
inline constexpr const char* ratePanel = "ratepanel";

/// Buttons: the follow offer's, the plain links', the rating panel's and the other game's.
inline constexpr const char* followInstagram = "followinstagram";
inline constexpr const char* followFacebook = "followfacebook";
inline constexpr const char* instagram = "instagram";
inline constexpr const char* facebook = "facebook";
inline constexpr const char* developerPage = "PlayStore";
inline constexpr const char* openRatePanel = "rateus";
inline constexpr const char* rate = "direct";
inline constexpr const char* closeRatePanel = "closerate";
inline constexpr const char* otherGame = "redirect";

/// The only kind of outside address that is opened.
inline constexpr const char* secureScheme = "https://";
}  // namespace keys::social

namespace texts::social {
/// "+ " + reward + "$".
inline constexpr const char* rewardPrefix = "+ ";
inline constexpr const char* rewardSuffix = "$";
inline constexpr const char* followUs = "Follow us";
inline constexpr const char* rateTitle = "Enjoying Dravolt?";
inline constexpr const char* rateOffer = "Tell us on the store page: a rating helps a lot!";
inline constexpr const char* rate = "RATE";
}  // namespace texts::social

namespace logs::social {
inline constexpr const char* openingRating = "Opening Rating Popup";
}  // namespace logs::social

}  // namespace dv
