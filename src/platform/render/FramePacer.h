#pragma once
// Holds a window's frames to the display's refresh when the renderer does not wait for
// vertical sync itself (a software renderer, a driver without vsync): without it a frame
// loop spins as fast as it can and burns a core for pictures nobody sees.
#include <cstdint>

namespace dv {

class FramePacer {
 public:
  /// framesPerSecond <= 0 turns pacing off.
  explicit FramePacer(double framesPerSecond);

  /// Waits until one frame's time has passed since the previous call returned (or since the
  /// pacer was made). A frame that ran late starts the next one at once, and the schedule
  /// restarts from there instead of rushing to catch up.
  void wait();
  double framesPerSecond() const { return fps_; }

 private:
  double fps_ = 0;
  uint64_t next_ = 0;  // performance counter ticks
};

}  // namespace dv
