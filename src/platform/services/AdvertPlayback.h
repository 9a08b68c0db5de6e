#pragma once
// Plays one rewarded advert for an advert client: opens the advert screen as the advert
// mode says and, when it ends, raises the reward and close events on the worker thread,
// from where they reach the main thread like any other answer. Played to the end, both
// events come, in either order (drawn from the client's seeded generator; a reward after
// the close follows it closely); closed early, only the close comes.
#include <functional>

#include "platform/services/AdvertScreen.h"
#include "platform/services/ClientLifetime.h"
#include "platform/services/NetworkConditions.h"
#include "platform/services/ServiceConfig.h"

namespace dv::stores {

class AdvertPlayback {
 public:
  /// How long after the close a late reward comes.
  static constexpr double kLateRewardDelay = 0.1;

  /// The screen settings an advert mode gives.
  static AdvertScreen::Playback playbackFor(const ServiceConfig& config);

  /// rewarded and closed run on the main thread (through the worker) while the client lives.
  static void play(const ServiceConfig& config, const ScreenLook& look, const AdvertCard& card, ClientLifetime& life,
                   NetworkConditions& network, std::function<void()> rewarded, std::function<void()> closed);
};

}  // namespace dv::stores
