/*
 * Turns raw size, position and mode values into a placement, or into nothing when one of them
 * fails a check.
 */
#include "platform/render/WindowPlacement.h"

#include <cstdlib>

namespace dv {

std::optional<WindowPlacement> WindowPlacement::checked(int width, int height, std::optional<int> x,
                                                        std::optional<int> y, bool fullscreen) {
  constexpr int kFar = 20000;
  if (width < 160 || width > 7680 || height < 120 || height > 4320) return std::nullopt;
  // Half a corner is refused, so the next line may read y after testing x alone.
  if (x.has_value() != y.has_value()) return std::nullopt;
  if (x && (std::abs(*x) > kFar || std::abs(*y) > kFar)) return std::nullopt;
  return WindowPlacement{width, height, x, y, fullscreen};
}

}  // namespace dv
