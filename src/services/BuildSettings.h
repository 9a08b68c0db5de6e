#pragma once
// Settings of this build, read from assets/settings.json: the target store, the leaderboard
// and advert unit ids, the garage advert's reward and the product name. Ids are passed on to
// the services and never written to the log.
#include <string>

#include "platform/services/ServiceConfig.h"
#include "services/ServiceKeys.h"
#include "services/Store.h"

namespace dv {

struct BuildSettings {
  /// The store whose services and advert network the build uses.
  Store store = Store::None;
  std::string productName = keys::settings::defaultProductName;
  std::string googleLeaderboardId;
  std::string huaweiLeaderboardId;
  std::string googleAdId;
  std::string huaweiAdId;
  /// Money paid by the garage's advert, in dollars.
  int rewardValue = 100;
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
