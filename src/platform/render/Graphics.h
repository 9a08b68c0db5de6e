#pragma once
// The output target: one SDL renderer, either in a resizable window or on a software
// surface for headless runs. Pixel coordinates here are SDL's (origin top-left, y down);
// everything outside Graphics speaks world units with y up.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "platform/render/WindowPlacement.h"

#include "platform/core/Math.h"
#include "platform/core/WorkerPool.h"
#include "platform/render/FrameBands.h"
#include "platform/render/FrameDrawList.h"
#include "platform/render/PictureTextures.h"
#include "platform/render/PixelBands.h"
#include "platform/render/SoftwareFrame.h"

namespace dv {

inline SDL_Color toSdlColor(Color c) {
  auto ch = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); };
  return SDL_Color{ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

/// Which SDL renderer a window draws with. Auto takes a hardware OpenGL renderer and falls
/// back to SDL's software renderer when OpenGL is itself drawn on the processor (Mesa's
/// llvmpipe, softpipe or swrast), which is slower than SDL's own software drawing.
enum class RendererChoice { Auto, Software, OpenGL };

class Graphics {
 public:
  /// A headless target of the given pixel size (software renderer on an RGBA surface).
  static std::unique_ptr<Graphics> createHeadless(int width = 1280, int height = 720);
  /// A window; returns null (with a log line) when no display or renderer can be had.
  static std::unique_ptr<Graphics> createWindow(const std::string& title, const WindowPlacement& placement,
                                                RendererChoice choice = RendererChoice::Auto);
  /// Name of an OpenGL implementation that rasterises on the processor, for the auto choice.
  static bool softwareRasteriser(const std::string& glRendererName);
  /// The target made last and still alive, or null.
  static Graphics* current();

  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Renderer* sdl() const { return renderer_; }
  SDL_Window* window() const { return window_; }
  bool headless() const { return window_ == nullptr; }
  /// The SDL renderer's name ("software", "opengl", ...).
  const std::string& rendererName() const { return rendererName_; }
  /// Presenting waits for the display's vertical sync.
  bool vsync() const { return vsync_; }
  /// Refresh rate of the window's display, 60 when it is not known.
  int refreshRate() const;
  /// Changes every time a target is made: textures made for an older renderer are gone.
  uint32_t generation() const { return generation_; }

  void toggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  /// Where the window stands now: its last windowed size and position, and fullscreen.
  WindowPlacement placement() const;
  /// Window events from the input system: size changes update the pixel size, a close
  /// request asks the engine to quit. Returns true when the event was for this window.
  bool handleWindowEvent(const SDL_Event& e);
  /// Whether the window asked to be drawn again (uncovered, resized, shown) since the last
  /// call; clears the request.
  bool takeRedrawRequest() {
    bool r = redrawRequested_;
    redrawRequested_ = false;
    return r;
  }

  /// Keep a copy of every finished window frame for savePng (on by default; headless
  /// targets always have their frame in memory).
  void setKeepFrames(bool on) { keepFrames_ = on; }
  bool keepFrames() const { return keepFrames_; }
  /// Writes the last finished frame (or the one being drawn, before any frame finished).
  bool savePng(const std::string& path);
  /// The last frame as PNG bytes in `out`; false (logged) when there is no frame.
  bool encodePng(std::string& out);
  /// The last finished frame as RGBA pixels (owned by Graphics), or null.
  SDL_Surface* frameSurface();

  /// DejaVu Sans (or Sans Bold) at a pixel size, opened once and cached.
  TTF_Font* font(int pixelSize, bool bold = false);

  // Drawing, in pixels.
  /// Starts a frame. A software frame (headless, or a window under SDL's software renderer)
  /// is then drawn by Graphics itself where it can: see SoftwareFrame.
  void beginFrame();
  /// The frame Graphics draws into itself this frame, or null (a hardware renderer).
  const SoftwareFrame* softwareFrame() const { return frame_.attached() ? &frame_ : nullptr; }
  /// The byte order of the frames drawn on the processor, known between frames too (a
  /// window's frame lets its surface go after each; a headless target's from the start);
  /// None before a window's first frame or with a hardware renderer. Pictures made ahead
  /// premultiply their pixels in it.
  SoftwareFrame::Layout processorLayout() const { return frame_.attached() ? frame_.layout() : processorLayout_; }
  /// Draws from now on are at this depth of the frame's draw order (deeper is drawn later);
  /// before drawing, each draw that paints pixels fully opaque marks them at its depth with
  /// the cover calls, and then draws at lower depths leave those pixels out. Only a software
  /// frame leaves anything out; the depth returns to the top when the frame is presented.
  void setDrawDepth(int depth);
  /// Marks the opaque runs of a picture drawn by drawPicture at (x, y) with this tint. A
  /// software frame keeps the mark in its list of draws, and each band makes it in its rows.
  void coverPicture(const PixelBands& bands, int x, int y, bool mirroredX, bool mirroredY, Color tint);
  /// Sets the whole frame to a colour, leaving out what the draw depth hides.
  void clear(Color c);
  void drawTexture(SDL_Texture* tex, SDL_FRect dst, float angleDegrees, SDL_FPoint centre, bool flipX, bool flipY,
                   Color tint);
  void drawTexture(SDL_Texture* tex, SDL_FRect dst, Color tint = {}) {
    drawTexture(tex, dst, 0, SDL_FPoint{dst.w * 0.5f, dst.h * 0.5f}, false, false, tint);
  }
  /// A picture copied 1:1 with its top-left corner at whole pixel (x, y), clipped to the
  /// frame and to part (in the picture's pixels, null for all of it). Band by band: clear
  /// rows are skipped, opaque ones copied without blending when the tint is opaque. The
  /// textures hold the picture as drawn (mirrored already), each band is copied from the
  /// one of its kind; bands describe the upright picture. A software frame copies run by
  /// run from the premultiplied pixels, leaving out what the draw depth hides.
  void drawPicture(PictureTextures& textures, const PixelBands& bands, int x, int y, bool mirroredX, bool mirroredY,
                   Color tint, const SDL_Rect* part = nullptr);
  /// A texture on the quad with corners a, b, c, d (pixels, clockwise from the picture's
  /// top-left), for rotated pictures: drawn straight into the frame, no temporary surface.
  void drawQuad(SDL_Texture* tex, const SDL_FPoint (&corners)[4], bool flipX, bool flipY, Color tint);
  /// The same for a picture of a raster (its upright textures and bands): a software frame
  /// maps it from its premultiplied pixels itself.
  void drawQuad(PictureTextures& textures, const PixelBands& bands, const SDL_FPoint (&corners)[4], bool flipX, bool flipY,
                Color tint);
  /// A rectangle filled in the renderer's draw blend mode; a software frame blends it
  /// itself, to the byte as SDL's software renderer would, in its list of draws.
  void fillRect(SDL_FRect r, Color c);
  void drawGeometry(SDL_Texture* tex, std::span<const SDL_Vertex> vertices, std::span<const int> indices);
  /// Triangles of a picture (texture coordinates 0..1 of the picture as textures holds it);
  /// a software frame draws those of one colour itself.
  void drawGeometry(PictureTextures& textures, const PixelBands& bands, std::span<const SDL_Vertex> vertices,
                    std::span<const int> indices);
  /// Ends a frame: keeps it for savePng and shows it in a window.
  void present();

  /// A software frame keeps its own draws in a list (FrameDrawList) and draws them when it
  /// is shown, in bands of rows on several cores at once (FrameBands). This draws what is
  /// kept so far, so the frame's pixels are as drawn: before a draw through SDL's renderer
  /// (which lands in order after them), before the pixels are read, and before what a kept
  /// draw reads (a picture's pixels or bands) changes. Nothing to do otherwise.
  void drawRecorded();
  /// SDL's renderer for a draw of the caller's own, in order with the frame's draws.
  SDL_Renderer* rendererForDraw() {
    drawRecorded();
    return renderer_;
  }
  /// How many bands of rows a software frame is drawn in (1 before the first one, or with
  /// no core to spare).
  int frameBands() const { return bands_ ? bands_->bands() : 1; }
  /// Software frames are drawn from now on by this many threads besides the calling one
  /// (none: on the calling thread alone), in place of as many as the machine's cores allow.
  void drawFramesOn(int threads);

  /// A white texture of a few pixels, for untextured quads tinted by colour.
  SDL_Texture* whiteTexture();
  /// Makes the white texture and gives the renderer's queue of draws room for a busy
  /// frame's trails (their corners and commands), so a frame full of tracers makes no
  /// heap call. Draws nothing.
  void prepareDrawQueue();

 private:
  Graphics();
  bool initFonts();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* target_ = nullptr;  // headless drawing surface
  SDL_Surface* kept_ = nullptr;    // window: copy of the last finished frame
  SDL_Texture* white_ = nullptr;
  SDL_Surface* whitePicture_ = nullptr;  // the white texture's pixels
  int width_ = 0, height_ = 0;
  bool fullscreen_ = false;
  /// The window's size and corner the last time it was not fullscreen.
  WindowPlacement windowed_;
  bool keepFrames_ = true;
  bool ttfStarted_ = false;
  bool fontFailed_ = false;
  bool geometryWarned_ = false;
  bool vsync_ = false;
  bool redrawRequested_ = true;
  std::string rendererName_;
  uint32_t generation_ = 0;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  SoftwareFrame frame_;
  SoftwareFrame::Layout processorLayout_ = SoftwareFrame::Layout::None;
  /// The software frame's draws, waiting for the frame to be shown.
  FrameDrawList drawList_;
  /// The cores that draw the software frame's bands: started with the first such frame.
  std::unique_ptr<WorkerPool> pool_;
  std::unique_ptr<FrameBands> bands_;
  /// Starts the pool and its bands, once.
  void startBands();
  /// Threads of the pool at most: past them the bands' shared memory traffic, not the
  /// cores, holds a frame back.
  static constexpr int kMostFrameThreads = 7;
  /// Keeps a draw in the frame's list (`keep` adds it, false when the list is full): when
  /// the list is full it draws what the list holds and tries once more. False when the draw
  /// does not fit an empty list either.
  template <typename Keep>
  bool keepDraw(Keep&& keep) {
    if (keep()) return true;
    drawRecorded();
    return keep();
  }
  /// Keeps triangles of one tint in the frame's list, clipped as SDL's renderer is now.
  void recordTriangles(const Uint32* pixels, int width, int height, std::span<const SDL_Vertex> vertices,
                       std::span<const int> indices);
  /// The frame inside SDL's clip rectangle, for the software frame's own draws.
  SDL_Rect frameClip() const;
};

}  // namespace dv
