#pragma once
// Pictures as PNG bytes in memory (a cover to upload, an icon to send).
#include <SDL.h>

#include <string>

namespace dv {

/// The PNG encoding of a surface, or of the part of it inside `part` (clipped to the
/// surface); empty when nothing is left or the encoder fails.
std::string encodePng(SDL_Surface* surface, const SDL_Rect* part = nullptr);

}  // namespace dv
