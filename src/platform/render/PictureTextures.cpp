#include "platform/render/PictureTextures.h"

#include <algorithm>

namespace dv {

namespace {
// A copy of an RGBA32 surface mirrored about its middle column and/or row.
SDL_Surface* mirroredCopy(const SDL_Surface& s, bool mx, bool my) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s.w, s.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  for (int y = 0; y < s.h; ++y) {
    const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + (my ? s.h - 1 - y : y) * s.pitch);
    auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    if (mx)
      for (int x = 0; x < s.w; ++x) to[x] = from[s.w - 1 - x];
    else
      std::copy(from, from + s.w, to);
  }
  return out;
}
}  // namespace

SDL_Texture* PictureTextures::get(SDL_Renderer* renderer, int kind) {
  kind &= kKinds - 1;
  if (kinds[kind]) return kinds[kind];
  if (!source || !renderer) return any();
  SDL_Surface* pixels = const_cast<SDL_Surface*>(source);
  SDL_Surface* flipped = nullptr;
  if (mirrorX || mirrorY) {
    flipped = mirroredCopy(*source, mirrorX, mirrorY);
    if (!flipped) return any();
    pixels = flipped;
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, pixels);
  if (flipped) SDL_FreeSurface(flipped);
  if (!t) return any();
  SDL_SetTextureBlendMode(t, kind & kBlended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  kinds[kind] = t;
  return t;
}

SDL_Texture* PictureTextures::any() const {
  // The plain blended kind first: it draws every picture right.
  if (kinds[kBlended]) return kinds[kBlended];
  for (SDL_Texture* t : kinds)
    if (t) return t;
  return nullptr;
}

const Uint32* PictureTextures::framePixels(SoftwareFrame::Layout layout) {
  if (upright && upright != this) return upright->framePixels(layout);
  if (framePixelsLayout_ != layout) {
    if (!source || layout == SoftwareFrame::Layout::None) return nullptr;
    SoftwareFrame::premultiply(*source, layout, framePixels_);
    framePixelsLayout_ = layout;
  }
  return framePixels_.data();
}

void PictureTextures::setFramePixels(const SDL_Surface& rgba, SoftwareFrame::Layout layout) {
  SoftwareFrame::premultiply(rgba, layout, framePixels_);
  framePixelsLayout_ = layout;
}

void PictureTextures::destroy() {
  framePixelsLayout_ = SoftwareFrame::Layout::None;
  for (SDL_Texture*& t : kinds) {
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
  }
}

void PictureTextures::forget() {
  framePixelsLayout_ = SoftwareFrame::Layout::None;
  for (SDL_Texture*& t : kinds) t = nullptr;
}

}  // namespace dv
