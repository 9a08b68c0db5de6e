#include "platform/render/PictureTextures.h"

#include "platform/render/Graphics.h"

#include <algorithm>
#include <cstddef>

namespace dv {

namespace {
// Copies rows [y0, y1) of an RGBA32 picture mirrored about its middle column and/or row
// into pixels of that format.
void copyMirrored(const SDL_Surface& s, bool mx, bool my, int y0, int y1, Uint8* to, int pitch) {
  for (int y = y0; y < y1; ++y) {
    // y counts rows of the mirrored picture, and output starts at row 0 of the target. With a
    // height of 10 and my set, rows [3, 5) read source rows 6 and 5. Pitches are in bytes, so the
    // offsets are added before the cast to pixels.
    const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + (my ? s.h - 1 - y : y) * s.pitch);
    auto* row = reinterpret_cast<Uint32*>(to + static_cast<ptrdiff_t>(y - y0) * pitch);
    if (mx)
      for (int x = 0; x < s.w; ++x) row[x] = from[s.w - 1 - x];
    else
      std::copy(from, from + s.w, row);
  }
}

// Whether the renderer keeps RGBA32 textures that can be written in place: SDL's software
// renderer hands out the texture's own pixels, so the picture is copied once, straight in.
bool writesInPlace(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // A failed query counts as no, which sends the picture through uploaded().
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return false;
  for (Uint32 i = 0; i < info.num_texture_formats; ++i)
    if (info.texture_formats[i] == SDL_PIXELFORMAT_RGBA32) return true;
  return false;
}

// SDL_LockTexture needs streaming access. Locked memory need not hold earlier content, so each row
// is written in full. Null means that nothing is left allocated, and the caller can try uploaded()
// instead.
SDL_Texture* writtenInPlace(SDL_Renderer* renderer, const SDL_Surface& s, bool mx, bool my, int y0, int y1) {
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, s.w, y1 - y0);
  if (!t) return nullptr;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  copyMirrored(s, mx, my, y0, y1, static_cast<Uint8*>(pixels), pitch);
  SDL_UnlockTexture(t);
  return t;
}

SDL_Texture* uploaded(SDL_Renderer* renderer, const SDL_Surface& s, bool mx, bool my, int y0, int y1) {
  // The whole upright picture needs no temporary copy. SDL takes a non-const surface but only
  // reads it here, hence the cast.
  if (!mx && !my && y0 == 0 && y1 == s.h) return SDL_CreateTextureFromSurface(renderer, const_cast<SDL_Surface*>(&s));
  SDL_Surface* flipped = SDL_CreateRGBSurfaceWithFormat(0, s.w, y1 - y0, 32, SDL_PIXELFORMAT_RGBA32);
  if (!flipped) return nullptr;
  copyMirrored(s, mx, my, y0, y1, static_cast<Uint8*>(flipped->pixels), flipped->pitch);
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, flipped);
  SDL_FreeSurface(flipped);
  return t;
}
}  // namespace

SDL_Texture* PictureTextures::get(SDL_Renderer* renderer, int kind) {
  // Masking keeps the index within 0 to 7, which works because kKinds is a power of two.
  kind &= kKinds - 1;
  if (kinds[kind] && !partial[kind]) return kinds[kind];
  if (!source || !renderer) return any();
  // rowsOnly() returns whatever the kind already holds, so the partial texture has to go first.
  // Pointers to it obtained earlier are invalid from here on. The source check comes before this,
  // so a partial texture that cannot be remade is kept.
  if (kinds[kind]) {
    SDL_DestroyTexture(kinds[kind]);
    kinds[kind] = nullptr;
    partial[kind] = false;
    firstRow[kind] = 0;
  }
  return rowsOnly(renderer, kind, 0, source->h);
}

SDL_Texture* PictureTextures::forBands(SDL_Renderer* renderer, int kind) {
  kind &= kKinds - 1;
  // A partial texture is returned as it is; its row 0 is row firstRow[kind] of the picture, so the
  // caller has to offset its source rows by that.
  return kinds[kind] ? kinds[kind] : get(renderer, kind);
}

SDL_Texture* PictureTextures::rowsOnly(SDL_Renderer* renderer, int kind, int y0, int y1) {
  kind &= kKinds - 1;
  // An existing texture is returned even when it holds other rows than those asked for.
  if (kinds[kind]) return kinds[kind];
  if (!source || !renderer) return any();
  // For a height of 100, rows [90, 120) become [90, 100), stored with firstRow 90 and partial set.
  // A reversed range or one outside the picture becomes empty and yields null, not a substitute.
  y0 = std::clamp(y0, 0, source->h);
  y1 = std::clamp(y1, y0, source->h);
  if (y0 == y1) return nullptr;
  SDL_Texture* t = nullptr;
  if (source->format->format == SDL_PIXELFORMAT_RGBA32 && writesInPlace(renderer))
    t = writtenInPlace(renderer, *source, mirrorX, mirrorY, y0, y1);
  if (!t) t = uploaded(renderer, *source, mirrorX, mirrorY, y0, y1);
  if (!t) return any();
  // The blend mode is set once here, from the kind, so that copies of this kind need not switch
  // it.
  SDL_SetTextureBlendMode(t, kind & kBlended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  kinds[kind] = t;
  firstRow[kind] = y0;
  partial[kind] = y0 != 0 || y1 != source->h;
  return t;
}

SDL_Texture* PictureTextures::any() const {
  // The plain blended kind first: it draws every picture right.
  if (kinds[kBlended] && !partial[kBlended]) return kinds[kBlended];
  // Partial textures come last because they lack some of the picture's rows.
  for (int k = 0; k < kKinds; ++k)
    if (kinds[k] && !partial[k]) return kinds[k];
  for (SDL_Texture* t : kinds)
    if (t) return t;
  return nullptr;
}

const Uint32* PictureTextures::framePixels(SoftwareFrame::Layout layout) {
  // Mirrored versions share the upright picture's buffer. The comparison with this stops endless
  // recursion when upright points to the object itself.
  if (upright && upright != this) return upright->framePixels(layout);
  // Only the layout is compared, so changed source pixels go unnoticed until destroy() or forget()
  // resets it. One layout is held at a time, and asking for another overwrites the buffer.
  if (framePixelsLayout_ != layout) {
    if (!source || layout == SoftwareFrame::Layout::None) return nullptr;
    SoftwareFrame::premultiply(*source, layout, framePixels_);
    framePixelsLayout_ = layout;
  }
  return framePixels_.data();
}

const Uint32* PictureTextures::runPixels(const PixelBands& bands, SoftwareFrame::Layout layout) {
  if (upright && upright != this) return upright->runPixels(bands, layout);
  if (runPixelsLayout_ != layout) {
    // The bands describe runs by position, so they must come from a picture of the same size as
    // the source.
    if (!source || layout == SoftwareFrame::Layout::None || source->w != bands.width() || source->h != bands.height())
      return nullptr;
    // At least one element keeps data() from being null for a picture whose runs are all solid,
    // since null tells the caller that there are no pixels.
    runPixels_.resize(std::max<size_t>(1, bands.packedPixels()));
    bands.pack(*source, runPixels_.data(), [layout](Uint32 p) { return SoftwareFrame::premultiplied(p, layout); });
    runPixelsLayout_ = layout;
  }
  return runPixels_.data();
}

namespace {
// A software frame may still hold draws that read the pixels about to change.
void drawKeptDraws() {
  // Without a current Graphics there is nothing recorded to finish.
  if (Graphics* g = Graphics::current()) g->drawRecorded();
}
}  // namespace

void PictureTextures::setFramePixels(const SDL_Surface& rgba, SoftwareFrame::Layout layout) {
  drawKeptDraws();
  setUnreadFramePixels(rgba, layout);
}

void PictureTextures::setUnreadFramePixels(const SDL_Surface& rgba, SoftwareFrame::Layout layout) {
  SoftwareFrame::premultiply(rgba, layout, framePixels_);
  framePixelsLayout_ = layout;
}

void PictureTextures::adoptFramePixels(std::vector<Uint32>&& pixels, SoftwareFrame::Layout layout) {
  // This must come before the move, which releases the old buffer that recorded draws may point
  // into. The layout is taken on trust, so it has to be the one the pixels were premultiplied in.
  drawKeptDraws();
  framePixels_ = std::move(pixels);
  framePixelsLayout_ = layout;
}

void PictureTextures::destroy() {
  drawKeptDraws();
  // The loop takes references so that each slot is cleared as its texture goes; forget() then
  // resets the rows and the pixel layouts.
  for (SDL_Texture*& t : kinds) {
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
  }
  forget();
}

void PictureTextures::forget() {
  drawKeptDraws();
  // Resetting the layouts is enough to have the pixels remade, and the vectors keep their memory
  // for that. Pixels set by an owner without a source cannot be remade, so framePixels() returns
  // null until they are set again.
  framePixelsLayout_ = SoftwareFrame::Layout::None;
  runPixelsLayout_ = SoftwareFrame::Layout::None;
  for (int k = 0; k < kKinds; ++k) {
    kinds[k] = nullptr;
    firstRow[k] = 0;
    partial[k] = false;
  }
}

}  // namespace dv
