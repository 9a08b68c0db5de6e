#pragma once
// The pixels of a frame drawn on the processor (the headless surface, or a window's surface
// under SDL's software renderer), for the copies the frame does itself. Pictures are kept
// premultiplied by their alpha in the frame's byte order and blended four pixels at a time,
// a fraction of what SDL's per-pixel blit with colour and alpha modulation costs.
//
// It also knows what is hidden: before a frame is drawn, every draw that paints part of the
// frame fully opaque marks that part with its depth (its place in the draw order, later
// draws deeper). A draw at a lower depth then leaves out the pixels a later one paints over
// anyway. The marks are kept per row in strips of kStrip pixels; a strip counts as hidden
// only when it is hidden all across. A band marks the rows it draws (in the whole frame's
// marks, which only that band reads), so marks are made by the cores that draw.
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "platform/render/PixelBands.h"

namespace dv {

class SoftwareFrame {
 public:
  /// Byte order of a frame pixel: red in the lowest byte (RGBA32 on a little-endian
  /// machine) or blue (ARGB8888, XRGB8888). Alpha, or nothing, is the highest byte.
  enum class Layout : uint8_t { None, RedFirst, BlueFirst };
  static Layout layoutOf(Uint32 sdlFormat);
  static constexpr int kStrip = 16;
  /// Above every depth: draws at it are never left out.
  static constexpr int kTop = 0xffff;

  /// Draws into a surface's pixels from now on; false (and nothing attached) when its format
  /// is not one the frame draws or it is wider than 65536 pixels. The surface must outlive
  /// the attachment.
  bool attach(SDL_Surface* s);
  void detach();
  bool attached() const { return pixels_ != nullptr; }
  Layout layout() const { return layout_; }
  int width() const { return width_; }
  int height() const { return height_; }

  /// From now on this frame draws rows [y0, y1) of another's pixels (attached), and reads and
  /// makes the cover marks of those rows in the other's marks: one band of a frame drawn by
  /// several cores at once, each band into its own rows (every draw keeps its scratch on its
  /// own stack). Makes no heap call.
  void viewBand(SoftwareFrame& whole, int y0, int y1);
  /// The surface drawn into (a band's whole frame's), or null.
  SDL_Surface* surface() const { return surface_; }
  /// The rows this frame draws into (all of them, unless it is a band).
  int firstRow() const { return rowLo_; }
  int endRow() const { return rowHi_; }

  /// The premultiplied pixels of an RGBA32 picture in a layout, one row of s.w pixels after
  /// the other.
  static void premultiply(const SDL_Surface& rgba, Layout layout, std::vector<Uint32>& out);
  /// The same for rows [y0, y1) only, into out (room for the whole picture), so the cores
  /// that draw a picture's bands can each premultiply their own.
  static void premultiplyRows(const SDL_Surface& rgba, Layout layout, Uint32* out, int y0, int y1);
  /// One RGBA32 pixel (bytes R, G, B, A) premultiplied in a layout.
  static Uint32 premultiplied(const Uint8* rgba, Layout layout) {
    const int redShift = layout == Layout::BlueFirst ? 16 : 0, blueShift = 16 - redShift;
    const Uint32 a = rgba[3];
    auto pm = [a](Uint8 c) { return (static_cast<Uint32>(c) * a + 127) / 255; };
    return pm(rgba[0]) << redShift | pm(rgba[1]) << 8 | pm(rgba[2]) << blueShift | a << 24;
  }
  /// The same for a pixel read from an RGBA32 picture as one 32-bit value.
  static Uint32 premultiplied(Uint32 rgba32, Layout layout) {
    Uint8 bytes[4];
    std::memcpy(bytes, &rgba32, 4);
    return premultiplied(bytes, layout);
  }

  /// Nothing hidden (the start of a frame).
  void resetCover();
  /// The pixels [x0, x1) x [y0, y1) are painted fully opaque by the draw at this depth (a
  /// band marks only its own rows).
  void cover(int x0, int y0, int x1, int y1, int depth);
  /// Its bands are about to make cover marks: called on the whole frame before they draw, so
  /// no band writes what the others read besides its own rows.
  void expectCover() { anyCover_ = true; }
  /// Draws from now on are at this depth: they leave out what a deeper draw hides.
  void setDepth(int depth) { depth_ = depth; }
  int depth() const { return depth_; }
  /// Marks the opaque runs of a picture drawn by drawPicture at (x, y), at the current depth
  /// (a band marks only its own rows).
  void coverPicture(const PixelBands& bands, int x, int y, bool mirroredX, bool mirroredY);

  /// Copies a picture (its upright premultiplied pixels and their runs) 1:1 with its top-left
  /// corner at (x, y), mirrored as asked, inside visible (in the picture's pixels as drawn,
  /// within the frame). The pixels are the whole picture's, or only those of its runs that
  /// are not solid when packed (PixelBands::packedPixels). tint multiplies colour and alpha
  /// (255 each: as it is); solid runs are filled, opaque runs under an opaque tint copied,
  /// the rest blended, and what is hidden is left out.
  void drawPicture(const Uint32* pixels, bool packed, const PixelBands& bands, int x, int y, bool mirroredX,
                   bool mirroredY, const SDL_Rect& visible, SDL_Color tint);
  /// Sets a rectangle of the frame to a colour (not blended), leaving out what is hidden.
  void fill(int x0, int y0, int x1, int y1, SDL_Color colour);
  /// Blends a colour over a rectangle as SDL's software renderer fills one in its blend mode,
  /// to the byte: each byte becomes dst x (255 - a) / 255 + c x a / 255 (the alpha byte
  /// dst x (255 - a) / 255 + a), both divisions truncated; a frame without alpha gets 0 in
  /// its unused byte. What is hidden is left out.
  void blendFill(int x0, int y0, int x1, int y1, SDL_Color colour);
  /// Blends triangles of a premultiplied picture (texW x texH pixels, texture coordinates
  /// 0..1) inside clip, each frame pixel taking the picture's pixel under its centre. The
  /// vertices' colour tints the picture; false (nothing drawn) when they differ. Pixels on
  /// an edge two triangles share are drawn once.
  bool drawTriangles(const Uint32* tex, int texW, int texH, std::span<const SDL_Vertex> vertices,
                     std::span<const int> indices, const SDL_Rect& clip);
  /// Whether every vertex has the same colour: the triangles drawTriangles draws.
  static bool oneTint(std::span<const SDL_Vertex> vertices);

 private:
  // The frame whose cover marks this one reads and makes: its own, or the whole frame's for
  // a band.
  const SoftwareFrame& marks() const { return marks_ ? *marks_ : *this; }
  SoftwareFrame& marks() { return marks_ ? *marks_ : *this; }
  // Marks the strips of row y hidden all across by [x0, x1) at depth d.
  void coverRow(int y, int x0, int x1, uint16_t d);
  // Whether a deeper draw hides any part of row y.
  bool rowCovered(int y) const {
    const SoftwareFrame& m = marks();
    return m.anyCover_ && m.rowTop_[static_cast<size_t>(y)] > depth_;
  }
  // The widest frame drawn here: its strips' bits fit in a row's ShownStrips.
  static constexpr int kMaxWidth = 65536;
  // A bit per strip of one row: shown at the current depth. Each draw keeps its own (on
  // its stack), so draws of different rows may run side by side.
  struct ShownStrips {
    uint64_t words[kMaxWidth / kStrip / 64];
  };
  // Marks in shown which strips of row y over [x0, x1) are shown at the current depth;
  // false when none is.
  bool rowShown(int y, int x0, int x1, ShownStrips& shown) const;
  // The first strip in [from, limit) that is shown (or hidden), by shown; limit when none.
  static int nextStrip(const ShownStrips& shown, int from, int limit, bool isShown);
  // Calls span(a, b) for the stretches of [x0, x1) shown by shown.
  template <typename Span>
  static void shownSpans(const ShownStrips& shown, int x0, int x1, Span&& span);
  // Calls span(a, b) for the stretches of row y in [x0, x1) shown at the current depth.
  template <typename Span>
  void shownRuns(int y, int x0, int x1, Span&& span) const;
  Uint32 pack(SDL_Color c) const;
  // A draw's tint as its pixels meet it: the multiplier of each byte of a premultiplied
  // pixel in the frame's layout, worked out once a draw; plain leaves the pixels as they are.
  struct Tint {
    Uint16 m[4] = {255, 255, 255, 255};
    bool plain = true;
  };
  Tint tintOf(SDL_Color tint) const;
  static void blendRun(Uint32* d, const Uint32* s, int n, const Tint& tint);
  // n frame pixels from d on under one premultiplied colour, tinted and blended.
  static void fillRun(Uint32* d, Uint32 colour, int n, const Tint& tint);
  // A run of n frame pixels from d on taken from s on, or from s backwards when reversed.
  static void copyRun(Uint32* d, const Uint32* s, int n, bool reversed, bool copy, const Tint& tint);

  Uint32* pixels_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  int pitch_ = 0;  // pixels
  int width_ = 0, height_ = 0;
  Layout layout_ = Layout::None;
  int strips_ = 0;
  int rowCells_ = 0;  // cells of one row: strips_ and room up to a whole sixteen
  int depth_ = kTop;
  bool anyCover_ = false;
  bool alpha_ = false;                    // the surface keeps alpha in its highest byte
  SoftwareFrame* marks_ = nullptr;        // a band's whole frame
  int rowLo_ = 0, rowHi_ = 0;             // the rows drawn into
  std::vector<uint16_t> cells_;   // [row * rowCells_ + strip]: depth of the deepest draw hiding it
  std::vector<uint16_t> rowTop_;  // [row]: the deepest of its cells
};

}  // namespace dv
