#pragma once
// The textures of one picture, one for each kind of copy it is drawn with. SDL's software
// renderer rebuilds a texture's blit mapping, with a heap call, whenever a copy switches its
// blending or turns colour or alpha modulation on or off; a texture that always meets the
// same kind of copy keeps its mapping, while the tint's values may change freely. Kinds are
// made from the picture's pixels the first time they are drawn. A frame drawn on the
// processor copies from the upright picture's premultiplied pixels instead (SoftwareFrame),
// whatever the tint, reading them mirrored where the picture is drawn mirrored.
#include <SDL.h>

#include <vector>

#include "platform/render/SoftwareFrame.h"

namespace dv {

struct PictureTextures {
  enum Kind : int { kBlended = 1, kColourTinted = 2, kAlphaTinted = 4 };
  static constexpr int kKinds = 8;
  /// The kind of a copy with this tint, blended or copied as it is.
  static int kindOf(SDL_Color tint, bool blended) {
    return (blended ? kBlended : 0) | (tint.r != 255 || tint.g != 255 || tint.b != 255 ? kColourTinted : 0) |
           (tint.a != 255 ? kAlphaTinted : 0);
  }

  SDL_Texture* kinds[kKinds] = {};
  /// The upright pixels the kinds are made from (not owned), or null when every kind needed
  /// is put in kinds by its owner.
  const SDL_Surface* source = nullptr;
  bool mirrorX = false, mirrorY = false;

  /// The first row of the picture (as mirrored) that each kind's texture holds, and whether
  /// it holds only some rows: a large picture copied band by band keeps, for the plain
  /// opaque and the plain blended kind, only the rows from its first to its last band of
  /// that kind (the clear sky above a skyline is never copied, so it is never made).
  int firstRow[kKinds] = {};
  bool partial[kKinds] = {};

  /// The whole picture's texture for a kind, made from source on first use (one holding
  /// only some rows is replaced). Without a source, another kind's texture (its copies then
  /// rebuild the mapping), or null when there is none.
  SDL_Texture* get(SDL_Renderer* renderer, int kind);
  /// The texture for copying bands of a kind: the one holding rows [y0, y1) of the picture
  /// (as mirrored) when rowsOnly made it, else the whole picture's (see firstRow).
  SDL_Texture* forBands(SDL_Renderer* renderer, int kind);
  /// Makes the texture of a kind from rows [y0, y1) of the picture (as mirrored) only, for
  /// the bands that lie there. Returns the kind's texture when it has one already.
  SDL_Texture* rowsOnly(SDL_Renderer* renderer, int kind, int y0, int y1);
  /// Any texture made so far (whole ones first), or null.
  SDL_Texture* any() const;

  /// The textures of the same picture upright, whose premultiplied pixels these share (set
  /// for a mirrored version), or null.
  PictureTextures* upright = nullptr;

  /// The upright picture premultiplied in a software frame's layout (the upright textures'
  /// when set), made from source on first use; null without a source or pixels set by the owner.
  const Uint32* framePixels(SoftwareFrame::Layout layout);
  /// The pixels of the upright picture's runs that are not solid, packed as its bands say
  /// (PixelBands::packedPixels) and premultiplied in a layout (the upright textures' when
  /// set), made from source on first use; null without a source. A copy 1:1 reads only
  /// these, so a picture that is mostly one colour (the sky, a silhouette) is a few rows of
  /// memory to the frame, and its whole premultiplied pixels are made only for a turned draw.
  const Uint32* runPixels(const PixelBands& bands, SoftwareFrame::Layout layout);
  /// Makes both now, so neither is made at the first draw: the packed pixels of the runs
  /// (what an upright copy reads) and the whole picture (what a turned draw maps). False
  /// when there is no picture to draw.
  bool prepareFramePixels(const PixelBands& bands, SoftwareFrame::Layout layout) {
    runPixels(bands, layout);
    return framePixels(layout) != nullptr;
  }
  /// Takes the pixels of an upright RGBA32 surface of the picture's size (owners without a source).
  void setFramePixels(const SDL_Surface& rgba, SoftwareFrame::Layout layout);
  /// The same for a picture that no kept draw of the frame reads (a piece of ground made on
  /// another thread while it is out of view): calls nothing of the frame, so any thread may.
  void setUnreadFramePixels(const SDL_Surface& rgba, SoftwareFrame::Layout layout);
  /// Takes the upright picture already premultiplied in a layout (by the cores that drew it).
  void adoptFramePixels(std::vector<Uint32>&& pixels, SoftwareFrame::Layout layout);
  /// Room for a picture of `pixels` pixels, so that setting them later makes no heap call.
  void reserveFramePixels(size_t pixels) { framePixels_.reserve(pixels); }
  /// Destroys the textures (their renderer is still alive). The premultiplied pixels are
  /// made again from the source when next drawn.
  void destroy();
  /// Drops the textures without destroying them (their renderer took them along), and the
  /// premultiplied pixels like destroy().
  void forget();

 private:
  std::vector<Uint32> framePixels_;
  SoftwareFrame::Layout framePixelsLayout_ = SoftwareFrame::Layout::None;
  std::vector<Uint32> runPixels_;
  SoftwareFrame::Layout runPixelsLayout_ = SoftwareFrame::Layout::None;
};

}  // namespace dv
