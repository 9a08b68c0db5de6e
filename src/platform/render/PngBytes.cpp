/*
 * Clips the wanted area, blits it into a new RGBA32 surface and has SDL_image encode that through
 * an SDL_RWops whose callbacks append to a string.
 */
#include "platform/render/PngBytes.h"

#include <SDL_image.h>

#include <memory>

namespace dv {

namespace {

size_t appendBytes(SDL_RWops* ops, const void* data, size_t size, size_t count) {
  auto* out = static_cast<std::string*>(ops->hidden.unknown.data1);
  out->append(static_cast<const char*>(data), size * count);
  return count;
}

Sint64 noSeek(SDL_RWops* ops, Sint64 offset, int whence) {
  auto* out = static_cast<std::string*>(ops->hidden.unknown.data1);
  // The encoder asks where it is; it never moves back.
  return whence == RW_SEEK_CUR && offset == 0 ? static_cast<Sint64>(out->size()) : -1;
}

int closeOps(SDL_RWops* ops) {
  SDL_FreeRW(ops);
  return 0;
}

}  // namespace

std::string encodePng(SDL_Surface* surface, const SDL_Rect* part) {
  if (!surface) return {};
  SDL_Rect whole{0, 0, surface->w, surface->h};
  SDL_Rect area = whole;
  // On a 100 x 100 surface a part of {-5, 0, 20, 10} becomes {0, 0, 15, 10}.
  if (part && !SDL_IntersectRect(part, &whole, &area)) return {};
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> copy(
      SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
  if (!copy) return {};
  SDL_BlendMode mode;
  SDL_GetSurfaceBlendMode(surface, &mode);
  // With blending on, the blit would mix the pixels into the empty copy instead of copying their
  // alpha; the surface's own mode is put back before the result is checked.
  SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
  int blit = SDL_BlitSurface(surface, &area, copy.get(), nullptr);
  SDL_SetSurfaceBlendMode(surface, mode);
  if (blit != 0) return {};
  std::string out;
  SDL_RWops* ops = SDL_AllocRW();
  if (!ops) return {};
  ops->type = SDL_RWOPS_UNKNOWN;
  ops->hidden.unknown.data1 = &out;
  ops->write = appendBytes;
  ops->seek = noSeek;
  ops->close = closeOps;
  // The 1 makes this call close ops, which frees it through closeOps.
  if (IMG_SavePNG_RW(copy.get(), ops, 1) != 0) return {};
  return out;
}

}  // namespace dv
