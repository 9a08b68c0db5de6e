#pragma once
// The draws of a frame drawn on the processor, kept in order instead of drawn at once, so
// the frame can be drawn when it is shown: in bands of rows, each band running the whole
// list clipped to its rows (FrameBands). A band's rows come out the same, byte for byte,
// as the whole frame's drawn a draw at a time.
//
// The cover marks of the frame are kept in it too, ahead of the draws they hide from, so
// each band marks its own rows before drawing them.
//
// What a draw reads (a picture's premultiplied pixels and its bands) must stay as it is
// until the list is drawn; the corners and indices of triangles are copied into the list.
// The list's room is made ahead: recording makes no heap call, and a draw that would not
// fit says so, so its owner draws the list first and starts it again.
#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/PixelBands.h"
#include "platform/render/SoftwareFrame.h"

namespace dv {

class FrameDrawList {
 public:
  /// Room for this many draws, and corners and indices of their triangles.
  FrameDrawList(size_t draws = 4096, size_t vertices = 32768, size_t indices = 49152);

  /// SoftwareFrame::drawPicture at a depth of the draw order.
  bool picture(const Uint32* pixels, bool packed, const PixelBands& bands, int x, int y, bool mirroredX, bool mirroredY,
               const SDL_Rect& visible, SDL_Color tint, int depth);
  /// SoftwareFrame::drawTriangles (triangles of one tint) at a depth.
  bool triangles(const Uint32* tex, int texW, int texH, std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                 const SDL_Rect& clip, int depth);
  /// SoftwareFrame::fill at a depth.
  bool fill(const SDL_Rect& r, SDL_Color colour, int depth);
  /// SoftwareFrame::blendFill at a depth: a rectangle filled as SDL's software renderer
  /// blends it.
  bool blendFill(const SDL_Rect& r, SDL_Color colour, int depth);
  /// SoftwareFrame::cover: the rectangle is painted fully opaque by the draw at this depth.
  bool cover(const SDL_Rect& r, int depth);
  /// SoftwareFrame::coverPicture at a depth: the opaque runs of a picture drawn at (x, y).
  bool coverPicture(const PixelBands& bands, int x, int y, bool mirroredX, bool mirroredY, int depth);
  /// Whether any cover mark is kept (SoftwareFrame::expectCover before the bands draw).
  bool covers() const { return covers_; }
  /// canvas_geometry::draw of triangles into the frame's surface (RGBA32), as SDL's software
  /// renderer draws them: a trail's corners of different colours over a white picture.
  bool geometry(const SDL_Surface* picture, std::span<const SDL_Vertex> vertices, std::span<const int> indices);

  bool empty() const { return draws_.empty(); }
  size_t size() const { return draws_.size(); }
  /// Draws every draw in order into a frame (the whole frame, or one band of it).
  void draw(SoftwareFrame& frame) const;
  /// Forgets the draws (their room is kept).
  void clear();

 private:
  enum class Kind : uint8_t { Picture, Triangles, Fill, BlendFill, Geometry, Cover, CoverPicture };
  struct Draw {
    Kind kind = Kind::Fill;
    bool packed = false, mirroredX = false, mirroredY = false;
    SDL_Color colour{};
    int depth = 0;
    const Uint32* pixels = nullptr;
    const PixelBands* bands = nullptr;
    const SDL_Surface* picture = nullptr;
    int x = 0, y = 0, texW = 0, texH = 0;
    SDL_Rect rect{};  // a picture's visible part, the triangles' clip, the filled rectangle
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    // The frame rows it can touch, [rowLo, rowHi) (a few more for triangles): a band of
    // other rows passes it by without working anything out.
    int rowLo = 0, rowHi = 0;
  };
  // The rows triangles through these corners can touch, inside [clipLo, clipHi).
  static void rowsOf(Draw& d, std::span<const SDL_Vertex> vertices, int clipLo, int clipHi);
  bool room(size_t vertices, size_t indices) const;
  // Keeps a draw of no corners; false when the list is full.
  bool add(const Draw& d);
  // A rectangle of one colour, filled as it is or blended.
  bool addFill(Kind kind, const SDL_Rect& r, SDL_Color colour, int depth);
  // Copies corners and indices into the list's room, for the draw.
  void keep(Draw& d, std::span<const SDL_Vertex> vertices, std::span<const int> indices);

  std::vector<Draw> draws_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  bool covers_ = false;
};

}  // namespace dv
