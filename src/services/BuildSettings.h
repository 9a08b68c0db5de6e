#pragma once
// Settings of this build, read from assets/settings.json: the target store, the leaderboard
// and advert unit ids, the garage advert's reward and the product name. Ids are passed on to
// the services and never written to the log.
#include <string>
#include <vector>

#include "platform/services/ServiceConfig.h"
#include "services/ServiceKeys.h"
#include "services/Store.h"

namespace dv {

/// One day of the daily calendar.
struct DailyRewardDay {
  /// What is paid ("$").
  std::string unit;
  int reward = 0;
  /// The tile's picture, under assets/sprites.
  std::string sprite;
};

/// The outside addresses the game opens.
struct OutsideAddresses {
  std::string instagram;
  std::string facebook;
  /// The maker's page on the first store.
  std::string developerPage;
  /// This game's page on the first store.
  std::string storePage;
  /// The store page of the maker's other game.
  std::string otherGame;
};

struct BuildSettings {
  /// The store whose services and advert network the build uses.
  Store store = Store::None;
  std::string productName = keys::settings::kDefaultProductName;
  std::string googleLeaderboardId;
  std::string huaweiLeaderboardId;
  std::string googleAdId;
  std::string huaweiAdId;
  /// Money paid by the garage's advert, in dollars.
  int rewardValue = 100;
  /// The daily calendar, day 1 first.
  std::vector<DailyRewardDay> dailyRewards;
  /// Money paid once for following each network, in dollars.
  int followReward = 100;
  OutsideAddresses links;
  /// How the desktop stand-ins of the store clients behave (network, adverts, the sign-in
  /// prompt, advert length); the program's flags override these.
  stores::NetworkMode network = stores::NetworkMode::Ok;
  stores::AdvertMode adverts = stores::AdvertMode::Auto;
  stores::PromptAnswer signIn = stores::PromptAnswer::Ask;
  double advertSeconds = 5;

  /// The settings of the running build, loaded from the assets folder on first use. A file
  /// that is missing or wrong logs one line naming the file and the field and leaves the
  /// defaults for what it could not read.
  static const BuildSettings& get();
  /// Reads a settings file. Every problem is appended to `errors` (one line each, naming the
  /// file and the field); fields that read well are kept.
  static BuildSettings load(const std::string& path, std::string* errors);
  /// Replaces the settings of the running build (tests), or forgets them (null: load again).
  static void override(const BuildSettings* settings);
};

}  // namespace dv
