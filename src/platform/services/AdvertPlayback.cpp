/*
 * Maps the advert mode to screen settings, then turns the screen's single watched-or-not answer
 * into worker jobs that deliver the reward and close callbacks to the main thread.
 */
#include "platform/services/AdvertPlayback.h"

#include <algorithm>

namespace dv::stores {

namespace {
// A scripted early close comes this far into the advert (or a third of it, when shorter).
constexpr double kSkipAfter = 1.5;
}  // namespace

AdvertScreen::Playback AdvertPlayback::playbackFor(const ServiceConfig& config) {
  AdvertScreen::Playback p;
  p.seconds = config.advertSeconds;
  p.closable = config.advert != AdvertMode::Watch;
  // With the 1.5 second limit, a 3 second advert closes itself at 1 second and a 6 second one at
  // 1.5.
  if (config.advert == AdvertMode::Skip) p.closeAfter = std::min(kSkipAfter, config.advertSeconds / 3);
  return p;
}

void AdvertPlayback::play(const ServiceConfig& config, const ScreenLook& look, const AdvertCard& card, ClientLifetime& life,
                          NetworkConditions& network, std::function<void()> rewarded, std::function<void()> closed) {
  ServiceWorker& worker = life.worker();
  Delivery deliver = life.delivery();
  NetworkConditions* net = &network;
  auto alive = life.handle();
  AdvertScreen::open(card, playbackFor(config), look, [&worker, deliver, net, alive, rewarded, closed](bool watched) {
    // The screen can outlast the client, so this test has to come before the captured worker and
    // network are touched.
    if (alive.expired()) return;
    if (!watched) {
      worker.schedule(0, [deliver, closed] { deliver(closed); });
    } else if (net->chance(0.5)) {
      // One job posts both deliveries, the reward first.
      worker.schedule(0, [deliver, rewarded, closed] {
        deliver(rewarded);
        deliver(closed);
      });
    } else {
      worker.schedule(0, [deliver, closed] { deliver(closed); });
      worker.schedule(kLateRewardDelay, [deliver, rewarded] { deliver(rewarded); });
    }
  });
}

}  // namespace dv::stores
