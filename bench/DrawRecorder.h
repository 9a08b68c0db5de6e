#pragma once
// Records the SDL drawing calls the game's renderer makes for a frame, and draws the same
// textures at the same places again with plain SDL calls. The benchmark binary interposes
// the few SDL functions the renderer draws with (DrawRecorder.cpp); outside a recording
// they pass straight through.
#include <SDL.h>

#include <cstddef>
#include <vector>

namespace dv::bench {

class DrawRecorder {
 public:
  void begin();
  void end();
  /// The recorded frame drawn again on the same renderer, flushed as a frame end would be.
  void replay(SDL_Renderer* renderer) const;
  size_t calls() const { return ops_.size(); }

  struct Op {
    enum Kind { Copy, Geometry, FillRect, Clear, ColorMod, AlphaMod, DrawColor, BlendMode } kind;
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    bool hasSrc = false;
    SDL_FRect dst{};
    double angle = 0;
    SDL_FPoint centre{};
    bool hasCentre = false;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    size_t first = 0, vertices = 0, indexFirst = 0, indices = 0;  // into the shared arrays
  };

 private:
  friend struct DrawHooks;
  std::vector<Op> ops_;
  std::vector<SDL_Vertex> vertexData_;
  std::vector<int> indexData_;
};

}  // namespace dv::bench
