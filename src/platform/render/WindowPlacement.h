#pragma once
// Where the window stood and how large it was when the game last closed, so the next launch
// opens it the same way. Read back values are checked: a size outside what a window can be,
// or a position far off any screen, is refused and the window opens centred at its default
// size instead.
#include <optional>

namespace dv {

struct WindowPlacement {
  /// The size of the window when it is not fullscreen, in screen points.
  int width = 1280;
  int height = 720;
  /// The window's top-left corner on the desktop; unset centres it.
  std::optional<int> x, y;
  bool fullscreen = false;

  /// Sizes from 160x120 to 7680x4320; positions within 20000 points of the origin.
  static std::optional<WindowPlacement> checked(int width, int height, std::optional<int> x, std::optional<int> y,
                                                bool fullscreen);
};

}  // namespace dv
