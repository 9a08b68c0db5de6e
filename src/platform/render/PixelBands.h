#pragma once
// Where a picture has pixels worth drawing: its rows cut into bands that are fully clear
// (left out), fully opaque (copied without blending) or mixed (blended), each with the
// columns that hold anything. Drawing a large picture band by band costs only the pixels
// that change the frame.
#include <SDL.h>

#include <vector>

namespace dv {

class PixelBands {
 public:
  struct Band {
    int y0 = 0, y1 = 0;  // rows [y0, y1)
    int x0 = 0, x1 = 0;  // columns [x0, x1) holding every pixel that is not clear
    bool opaque = false;
  };

  /// Reads an RGBA32 surface. Runs of opaque rows shorter than minOpaqueRows join the
  /// mixed bands around them (a switch of blend mode costs more than a few blended rows).
  void analyse(const SDL_Surface& rgba, int minOpaqueRows = 8);
  /// One band covering the whole picture, blended (for pictures not worth reading).
  void whole(int width, int height);
  /// Room for this many bands, so analysing a picture of up to that many rows allocates nothing.
  void reserve(int bandCount) { bands_.reserve(static_cast<size_t>(bandCount)); }

  const std::vector<Band>& bands() const { return bands_; }
  int width() const { return width_; }
  int height() const { return height_; }
  /// Every pixel is opaque.
  bool opaque() const { return bands_.size() == 1 && bands_[0].opaque && bands_[0].y0 == 0 && bands_[0].y1 == height_; }

 private:
  std::vector<Band> bands_;
  int width_ = 0, height_ = 0;
};

}  // namespace dv
