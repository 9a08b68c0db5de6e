#include "platform/render/FramePacer.h"

#include <SDL.h>

namespace dv {

FramePacer::FramePacer(double framesPerSecond) : fps_(framesPerSecond), next_(SDL_GetPerformanceCounter()) {}

void FramePacer::wait() {
  if (fps_ <= 0) return;
  const uint64_t freq = SDL_GetPerformanceFrequency();
  const auto period = static_cast<uint64_t>(static_cast<double>(freq) / fps_);
  next_ += period;
  uint64_t now = SDL_GetPerformanceCounter();
  if (now >= next_) {
    next_ = now;  // late: no catching up
    return;
  }
  // Sleep most of the way in whole milliseconds, then yield for the rest.
  while (true) {
    now = SDL_GetPerformanceCounter();
    if (now >= next_) break;
    uint64_t leftMs = (next_ - now) * 1000 / freq;
    SDL_Delay(leftMs >= 2 ? static_cast<Uint32>(leftMs - 1) : 0);
  }
}

}  // namespace dv
