#pragma once
// Where a picture has pixels worth drawing: its rows cut into bands that are fully clear
// (left out), fully opaque (copied without blending) or mixed (blended), each with the
// columns that hold anything. Drawing a large picture band by band costs only the pixels
// that change the frame. Each row is also cut into runs, for frames drawn on the processor:
// long clear stretches are left out, long opaque ones copied (and they hide what is behind).
#include <SDL.h>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace dv {

class PixelBands {
 public:
  struct Band {
    int y0 = 0, y1 = 0;  // rows [y0, y1)
    int x0 = 0, x1 = 0;  // columns [x0, x1) holding every pixel that is not clear
    bool opaque = false;
  };

  /// A stretch [x0, x1) of one row holding pixels: opaque all along, or mixed. A solid run
  /// holds one colour all along, so it is drawn as a fill without reading the picture (the
  /// sky's rows, the inside of a silhouette); an opaque one hides what lies behind it.
  struct Run {
    uint16_t x0 = 0, x1 = 0;
    /// A solid run's pixel as the analysed surface holds it (RGBA32 for pictures); for the
    /// others, where the run's first pixel lies in the picture's run pixels (see packedPixels).
    Uint32 value = 0;
    bool opaque = false;
    bool solid = false;
  };
  /// Opaque stretches shorter than this are blended with their neighbours, clear ones
  /// shorter than this inside a row are blended over.
  static constexpr int kMinRun = 16;
  /// Stretches of one colour at least this long are runs of their own (solid).
  static constexpr int kMinSolidRun = 32;

  /// Whether a picture's stretches of one colour are cut out as solid runs: worth it for
  /// pictures drawn from their packed run pixels (sprites); a picture whose owner sets its
  /// whole pixels (a piece of ground) keeps its opaque runs whole.
  enum class SolidRuns : bool { Kept, Cut };
  /// Reads a surface of 32-bit pixels (RGBA32 for the bands of a sprite). Runs of opaque rows shorter than minOpaqueRows join the
  /// mixed bands around them (a switch of blend mode costs more than a few blended rows).
  void analyse(const SDL_Surface& rgba, int minOpaqueRows = 8, SolidRuns solid = SolidRuns::Kept);
  /// One band covering the whole picture, blended (for pictures not worth reading).
  void whole(int width, int height);
  /// Room for this many bands, so analysing a picture of up to that many rows allocates nothing.
  void reserve(int bandCount) { bands_.reserve(static_cast<size_t>(bandCount)); }
  /// Room for everything analysing a picture of up to width x height pixels keeps (its
  /// bands, and as many runs as rows of that width can hold), so that a picture drawn
  /// again in place (a piece of ground) is analysed without a heap call.
  void reserveRows(int width, int height);

  const std::vector<Band>& bands() const { return bands_; }
  /// The runs of row y of the upright picture, left to right (none for a clear row; after
  /// whole(), the row as one mixed run).
  std::span<const Run> runs(int y) const {
    return {runs_.data() + rowStart_[static_cast<size_t>(y)], runs_.data() + rowStart_[static_cast<size_t>(y) + 1]};
  }
  int width() const { return width_; }
  int height() const { return height_; }
  /// The pixels of the runs that are not solid, row after row and run after run: drawing a
  /// picture reads only these, packed (the sky's sun and clouds, a silhouette's edges), not
  /// the whole picture. Each such run's value is where its pixels start.
  size_t packedPixels() const { return packed_; }
  /// Writes the packed pixels of a surface of the analysed size, each made by convert from
  /// the surface's 32-bit pixel.
  template <typename Convert>
  void pack(const SDL_Surface& s, Uint32* out, Convert&& convert) const {
    for (int y = 0; y < height_ && y < s.h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
      for (const Run& r : runs(y))
        if (!r.solid)
          for (int x = r.x0; x < r.x1; ++x) out[r.value + static_cast<Uint32>(x - r.x0)] = convert(row[x]);
    }
  }
  /// Rows [first, second) of the upright picture holding every opaque run (empty when it has
  /// none): the only rows that can hide what lies behind the picture.
  std::pair<int, int> opaqueRows() const { return {opaqueRow0_, opaqueRow1_}; }
  /// The smallest rectangle holding every pixel that is not clear (empty for a clear picture).
  SDL_Rect filled() const;
  /// Every pixel is opaque.
  bool opaque() const { return bands_.size() == 1 && bands_[0].opaque && bands_[0].y0 == 0 && bands_[0].y1 == height_; }

 private:
  std::vector<Band> bands_;
  std::vector<Run> runs_;
  std::vector<uint32_t> rowStart_;  // row y's runs are [rowStart_[y], rowStart_[y + 1])
  size_t packed_ = 0;
  int width_ = 0, height_ = 0;
  int opaqueRow0_ = 0, opaqueRow1_ = 0;
  // Sets where each run that is not solid starts in the packed pixels, and the opaque rows.
  void placeRuns();
};

}  // namespace dv
