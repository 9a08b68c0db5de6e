/*
 * Sets the picture's scale and position from the clock each frame, so no error builds up.
 */
#include "world/CoinSpin.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace dv {

void CoinSpin::update() {
  double t = Time::time() + phase;
  float turn = static_cast<float>(std::cos(t * turnSpeed));
  // The absolute cosine never mirrors the picture, and the floor keeps it from vanishing edge-on:
  // a cosine of -0.05 gives a width of 0.12.
  float sx = std::max(minimumWidth, std::fabs(turn));
  transform().setLocalScale({sx, 1, 1});
  transform().setLocalPosition({0, bobHeight * static_cast<float>(std::sin(t * bobSpeed)), 0});
}

}  // namespace dv
