#pragma once
// A peer 2D physics driving game (X-Moto, Debian's `xmoto`) driven through a level in a
// window on the bench's virtual display, for processor time per frame side by side with
// ours. The bench never installs it.
#include <string>

namespace dv::bench {

struct PeerFigures {
  bool measured = false;
  std::string whyNot;          // when not measured
  double cpuPerFrameMs = 0;    // user + system time over the frames it showed
  double framesPerSecond = 0;
  std::string level;
};

// `display` is an X display already running at 1280x720; `workDir` a folder of the bench's
// own (the peer's configuration goes there); `frameCounter` the LD_PRELOAD module built
// beside the bench. Runs for `seconds` after the peer's level is on screen.
PeerFigures measurePeerGame(const std::string& display, const std::string& workDir, const std::string& frameCounter,
                            double seconds);

}  // namespace dv::bench
