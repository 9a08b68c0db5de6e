#pragma once
// The screen's size in pixels: the live output target's, or 1280 x 720 when there is none
// (logic that runs without any drawing still sees a sensible screen).
#include "platform/render/Graphics.h"

namespace dv {

struct Screen {
  static int width() { return Graphics::current() ? Graphics::current()->width() : 1280; }
  static int height() { return Graphics::current() ? Graphics::current()->height() : 720; }
};

}  // namespace dv
