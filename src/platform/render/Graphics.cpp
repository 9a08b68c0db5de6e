#include "platform/render/Graphics.h"

#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/CanvasGeometry.h"

namespace dv {

namespace {
Graphics* g_current = nullptr;
uint32_t g_generation = 0;

// The index of SDL's render driver of this name, or -1.
int driverIndex(const char* name) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string_view(info.name) == name) return i;
  }
  return -1;
}

// The GL_RENDERER string of the current OpenGL context.
std::string glRendererString() {
  using GetString = const unsigned char* (*)(unsigned int);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* s = get ? get(0x1F01 /* GL_RENDERER */) : nullptr;
  return s ? reinterpret_cast<const char*>(s) : "";
}

std::string fontsDir() {
  if (const char* env = std::getenv("DRAVOLT_FONTS_DIR"); env && *env) return env;
  return "/usr/share/fonts/truetype/dejavu";
}
}  // namespace

Graphics::Graphics() : generation_(++g_generation) {}

Graphics* Graphics::current() { return g_current; }

std::unique_ptr<Graphics> Graphics::createHeadless(int width, int height) {
  std::unique_ptr<Graphics> g(new Graphics());
  g->width_ = std::max(1, width);
  g->height_ = std::max(1, height);
  g->target_ = SDL_CreateRGBSurfaceWithFormat(0, g->width_, g->height_, 32, SDL_PIXELFORMAT_RGBA32);
  if (!g->target_) {
    log::error("render: cannot make a {}x{} drawing surface: {}", g->width_, g->height_, SDL_GetError());
    return nullptr;
  }
  g->renderer_ = SDL_CreateSoftwareRenderer(g->target_);
  if (!g->renderer_) {
    log::error("render: cannot make the software renderer: {}", SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(g->renderer_, SDL_BLENDMODE_BLEND);
  g->rendererName_ = "software";
  // Every frame is drawn on the processor into the target: pictures made before the first
  // frame premultiply their pixels for it already.
  g->processorLayout_ = SoftwareFrame::layoutOf(g->target_->format->format);
  g->startBands();
  g_current = g.get();
  return g;
}

std::unique_ptr<Graphics> Graphics::createWindow(const std::string& title, const WindowPlacement& placement,
                                                 RendererChoice choice) {
  const int width = placement.width, height = placement.height;
  const bool fullscreen = placement.fullscreen;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::error("render: no video device: {}", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<Graphics> g(new Graphics());
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  g->window_ = SDL_CreateWindow(title.c_str(), placement.x.value_or(SDL_WINDOWPOS_CENTERED),
                                placement.y.value_or(SDL_WINDOWPOS_CENTERED), width, height, flags);
  if (!g->window_) {
    log::error("render: cannot open a window: {}", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  g->fullscreen_ = fullscreen;
  g->windowed_ = placement;
  g->windowed_.fullscreen = false;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  std::string why;
  if (choice != RendererChoice::Software) {
    int gl = driverIndex("opengl");
    g->renderer_ = gl >= 0 ? SDL_CreateRenderer(g->window_, gl, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!g->renderer_) {
      why = gl >= 0 ? std::string("no OpenGL renderer: ") + SDL_GetError() : "no OpenGL driver";
    } else if (choice == RendererChoice::Auto) {
      std::string name = glRendererString();
      if (softwareRasteriser(name)) {
        why = "OpenGL is drawn on the processor (" + name + ")";
        SDL_DestroyRenderer(g->renderer_);
        g->renderer_ = nullptr;
      } else {
        why = "OpenGL on " + (name.empty() ? std::string("an unnamed device") : name);
      }
    } else {
      why = "asked for OpenGL (" + glRendererString() + ")";
    }
  } else {
    why = "asked for software";
  }
  if (!g->renderer_) {
    // The software renderer draws into the window's surface. Without this SDL backs that
    // surface with a texture of a hardware renderer, which is the OpenGL drawn on the
    // processor that was just turned down: every frame shown would go through it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    g->renderer_ = SDL_CreateRenderer(g->window_, driverIndex("software"), SDL_RENDERER_SOFTWARE);
  }
  if (!g->renderer_) g->renderer_ = SDL_CreateRenderer(g->window_, -1, 0);
  if (!g->renderer_) {
    log::error("render: cannot make a renderer: {}", SDL_GetError());
    SDL_DestroyWindow(g->window_);
    g->window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(g->renderer_, SDL_BLENDMODE_BLEND);
  SDL_GetRendererOutputSize(g->renderer_, &g->width_, &g->height_);
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(g->renderer_, &info) == 0) {
    g->rendererName_ = info.name;
    g->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }
  log::info("render: {} renderer ({}), {}x{} pixels, {}", g->rendererName_, why, g->width_, g->height_,
            g->vsync_ ? "vsync" : "frames capped at " + std::to_string(g->refreshRate()) + " per second");
  g_current = g.get();
  return g;
}

bool Graphics::softwareRasteriser(const std::string& glRendererName) {
  std::string n = glRendererName;
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* word : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
    if (n.find(word) != std::string::npos) return true;
  return false;
}

int Graphics::refreshRate() const {
  SDL_DisplayMode mode;
  int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

Graphics::~Graphics() {
  bands_.reset();
  pool_.reset();  // its threads joined
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
  if (ttfStarted_) TTF_Quit();
  if (renderer_) SDL_DestroyRenderer(renderer_);  // frees every texture made for it
  if (target_) SDL_FreeSurface(target_);
  if (kept_) SDL_FreeSurface(kept_);
  if (whitePicture_) SDL_FreeSurface(whitePicture_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  if (g_current == this) g_current = nullptr;
}

WindowPlacement Graphics::placement() const {
  WindowPlacement p = windowed_;
  if (window_ && !fullscreen_) {
    int x = 0, y = 0;
    SDL_GetWindowSize(window_, &p.width, &p.height);
    SDL_GetWindowPosition(window_, &x, &y);
    p.x = x;
    p.y = y;
  }
  p.fullscreen = fullscreen_;
  return p;
}

void Graphics::toggleFullscreen() {
  if (window_ && !fullscreen_) windowed_ = placement();
  if (!window_) return;
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_GetRendererOutputSize(renderer_, &width_, &height_);
  redrawRequested_ = true;
}

bool Graphics::handleWindowEvent(const SDL_Event& e) {
  if (!window_) return false;
  if (e.type == SDL_QUIT) {
    if (Engine::exists()) Engine::get().quit();
    return true;
  }
  if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(window_)) return false;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      SDL_GetRendererOutputSize(renderer_, &width_, &height_);
      redrawRequested_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      redrawRequested_ = true;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      if (Engine::exists()) Engine::get().quit();
      break;
    default:
      break;
  }
  return true;
}

SDL_Surface* Graphics::frameSurface() {
  drawRecorded();
  if (target_) {
    SDL_RenderFlush(renderer_);
    return target_;
  }
  return kept_;
}

namespace {
// An SDL stream that appends whatever is written to a string.
SDL_RWops* stringWriter(std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* c) -> Sint64 { return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size()); };
  rw->seek = [](SDL_RWops* c, Sint64, int) -> Sint64 { return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size()); };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
    static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
    return n;
  };
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}
}  // namespace

bool Graphics::encodePng(std::string& out) {
  out.clear();
  SDL_Surface* s = frameSurface();
  bool temporary = false;
  if (!s && renderer_) {
    s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
      SDL_FreeSurface(s);
      s = nullptr;
    }
    temporary = s != nullptr;
  }
  if (!s) {
    log::warn("render: no frame to encode");
    return false;
  }
  SDL_RWops* rw = stringWriter(out);
  bool ok = rw && IMG_SavePNG_RW(s, rw, 1) == 0;
  if (!ok) log::warn("render: cannot encode the frame: {}", IMG_GetError());
  if (temporary) SDL_FreeSurface(s);
  return ok;
}

bool Graphics::savePng(const std::string& path) {
  std::string png;
  if (!encodePng(png)) return false;
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(png.data(), static_cast<std::streamsize>(png.size()));
  f.flush();
  if (!f) {
    log::warn("render: cannot write {}", path);
    return false;
  }
  return true;
}

bool Graphics::initFonts() {
  if (ttfStarted_) return true;
  if (fontFailed_) return false;
  if (TTF_Init() != 0) {
    log::error("render: text is off, the font library did not start: {}", TTF_GetError());
    fontFailed_ = true;
    return false;
  }
  ttfStarted_ = true;
  return true;
}

TTF_Font* Graphics::font(int pixelSize, bool bold) {
  pixelSize = std::max(1, pixelSize);
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (!initFonts()) return nullptr;
  std::string file = fontsDir() + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
  TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
  if (!f) log::error("render: cannot open the font {}: {}", file, TTF_GetError());
  fonts_[key] = f;  // a failure is cached too, so it is reported once per size
  return f;
}

void Graphics::clear(Color c) {
  SDL_Color k = toSdlColor(c);
  if (frame_.attached()) {
    // What the frame hides is left out (the draw depth says what hides it).
    SDL_RenderFlush(renderer_);
    const SDL_Rect all{0, 0, frame_.width(), frame_.height()};
    keepDraw([&] { return drawList_.fill(all, k, frame_.depth()); });
    return;
  }
  SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
  SDL_RenderClear(renderer_);
}

void Graphics::drawTexture(SDL_Texture* tex, SDL_FRect dst, float angleDegrees, SDL_FPoint centre, bool flipX,
                           bool flipY, Color tint) {
  if (!tex) return;
  drawRecorded();
  SDL_Color k = toSdlColor(tint);
  SDL_SetTextureColorMod(tex, k.r, k.g, k.b);
  SDL_SetTextureAlphaMod(tex, k.a);
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, angleDegrees, &centre, static_cast<SDL_RendererFlip>(flip));
}

void Graphics::startBands() {
  if (bands_) return;
  pool_ = std::make_unique<WorkerPool>(WorkerPool::threadsFor(std::thread::hardware_concurrency(), kMostFrameThreads));
  bands_ = std::make_unique<FrameBands>(pool_.get(), FrameBands::bandsFor(pool_.get()));
}

void Graphics::drawFramesOn(int threads) {
  drawRecorded();
  bands_.reset();
  pool_ = std::make_unique<WorkerPool>(std::max(0, threads));
  bands_ = std::make_unique<FrameBands>(pool_.get(), FrameBands::bandsFor(pool_.get()));
}

void Graphics::drawRecorded() {
  if (drawList_.empty()) return;
  if (frame_.attached() && bands_) bands_->draw(frame_, drawList_);
  drawList_.clear();
}

void Graphics::beginFrame() {
  drawRecorded();  // a frame begun again before it was shown
  if (window_) {
    // SDL's software renderer draws into the window's surface; so does the frame itself.
    // The surface is fetched again each frame: a resize replaces it.
    if (rendererName_ == "software") frame_.attach(SDL_GetWindowSurface(window_));
  } else if (!frame_.attached() && target_) {
    frame_.attach(target_);
  }
  if (frame_.attached()) {
    processorLayout_ = frame_.layout();
    startBands();
  }
  frame_.resetCover();
}

void Graphics::setDrawDepth(int depth) { frame_.setDepth(depth); }

void Graphics::coverPicture(const PixelBands& bands, int x, int y, bool mirroredX, bool mirroredY, Color tint) {
  if (!frame_.attached() || toSdlColor(tint).a != 255) return;
  // Kept in order with the draws, so the draws kept before it see the marks as they were;
  // each band marks its own rows.
  keepDraw([&] { return drawList_.coverPicture(bands, x, y, mirroredX, mirroredY, frame_.depth()); });
}

void Graphics::drawPicture(PictureTextures& textures, const PixelBands& bands, int x, int y, bool mirroredX,
                           bool mirroredY, Color tint, const SDL_Rect* part) {
  SDL_Color k = toSdlColor(tint);
  if (k.a == 0) return;
  const int w = bands.width(), h = bands.height();
  // A frame on the processor reads the packed pixels of the picture's runs (or the whole
  // picture's, for pixels its owner sets).
  const Uint32* pixels = frame_.attached() ? textures.runPixels(bands, frame_.layout()) : nullptr;
  const bool packed = pixels != nullptr;
  if (frame_.attached() && !pixels) pixels = textures.framePixels(frame_.layout());
  // The visible part of the picture, in its own pixels: inside the frame, the clip and part.
  SDL_Rect clip = pixels ? frameClip() : SDL_Rect{0, 0, width_, height_};
  int fx0 = clip.x, fy0 = clip.y, fx1 = clip.x + clip.w, fy1 = clip.y + clip.h;
  int vx0 = std::max(0, fx0 - x), vy0 = std::max(0, fy0 - y);
  int vx1 = std::min(w, fx1 - x), vy1 = std::min(h, fy1 - y);
  if (part) {
    vx0 = std::max(vx0, part->x);
    vy0 = std::max(vy0, part->y);
    vx1 = std::min(vx1, part->x + part->w);
    vy1 = std::min(vy1, part->y + part->h);
  }
  if (vx0 >= vx1 || vy0 >= vy1) return;
  if (pixels) {
    // Draws SDL has queued land first.
    SDL_RenderFlush(renderer_);
    const SDL_Rect visible{vx0, vy0, vx1 - vx0, vy1 - vy0};
    keepDraw([&] { return drawList_.picture(pixels, packed, bands, x, y, mirroredX, mirroredY, visible, k, frame_.depth()); });
    return;
  }
  drawRecorded();
  // Opaque bands and the others are copied from textures of their own kind, so no copy
  // switches a texture's blending (which would rebuild its blit mapping).
  int kind = -1;
  SDL_Texture* tex = nullptr;
  for (const PixelBands::Band& b : bands.bands()) {
    int by0 = mirroredY ? h - b.y1 : b.y0, by1 = mirroredY ? h - b.y0 : b.y1;
    int bx0 = mirroredX ? w - b.x1 : b.x0, bx1 = mirroredX ? w - b.x0 : b.x1;
    bx0 = std::max(bx0, vx0);
    bx1 = std::min(bx1, vx1);
    by0 = std::max(by0, vy0);
    by1 = std::min(by1, vy1);
    if (bx0 >= bx1 || by0 >= by1) continue;
    int want = PictureTextures::kindOf(k, !(b.opaque && k.a == 255));
    if (want != kind) {
      kind = want;
      tex = textures.forBands(renderer_, kind);
      if (tex) {
        SDL_SetTextureColorMod(tex, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(tex, k.a);
      }
    }
    if (!tex) continue;
    SDL_Rect src{bx0, by0 - textures.firstRow[kind], bx1 - bx0, by1 - by0};  // a texture may hold only its bands' rows
    SDL_Rect dst{x + bx0, y + by0, src.w, src.h};
    SDL_RenderCopy(renderer_, tex, &src, &dst);
  }
}

SDL_Rect Graphics::frameClip() const {
  SDL_Rect r{0, 0, frame_.width(), frame_.height()};
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect c;
    SDL_RenderGetClipRect(renderer_, &c);
    SDL_Rect both;
    if (!SDL_IntersectRect(&r, &c, &both)) return SDL_Rect{0, 0, 0, 0};
    r = both;
  }
  return r;
}

void Graphics::drawQuad(PictureTextures& textures, const PixelBands& bands, const SDL_FPoint (&corners)[4], bool flipX,
                        bool flipY, Color tint) {
  const Uint32* pixels = frame_.attached() ? textures.framePixels(frame_.layout()) : nullptr;
  if (!pixels) {
    drawQuad(textures.get(renderer_, PictureTextures::kBlended), corners, flipX, flipY, tint);
    return;
  }
  SDL_Color k = toSdlColor(tint);
  if (k.a == 0) return;
  // Only the part of the quad over pixels that are not clear (a gauge's needle fills a
  // sliver of its square): corners and texture coordinates of that part of the picture.
  const SDL_Rect f = bands.filled();
  if (f.w <= 0 || f.h <= 0) return;
  const float w = static_cast<float>(bands.width()), h = static_cast<float>(bands.height());
  const float s0 = static_cast<float>(f.x) / w, s1 = static_cast<float>(f.x + f.w) / w;
  const float t0 = static_cast<float>(f.y) / h, t1 = static_cast<float>(f.y + f.h) / h;
  // The frame point of picture point (s, t), each 0..1 from the picture's top-left.
  auto point = [&](float s, float t) {
    float a = flipX ? 1 - s : s, b = flipY ? 1 - t : t;  // along corners 0->1 and 0->3
    return SDL_FPoint{corners[0].x + (corners[1].x - corners[0].x) * a + (corners[3].x - corners[0].x) * b,
                      corners[0].y + (corners[1].y - corners[0].y) * a + (corners[3].y - corners[0].y) * b};
  };
  const SDL_Vertex v[4] = {{point(s0, t0), k, {s0, t0}}, {point(s1, t0), k, {s1, t0}}, {point(s1, t1), k, {s1, t1}},
                           {point(s0, t1), k, {s0, t1}}};
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderFlush(renderer_);
  recordTriangles(pixels, bands.width(), bands.height(), v, kIndices);
}

void Graphics::recordTriangles(const Uint32* pixels, int width, int height, std::span<const SDL_Vertex> vertices,
                               std::span<const int> indices) {
  const SDL_Rect clip = frameClip();
  // More corners than the list holds: drawn at once, after the ones kept.
  if (!keepDraw([&] { return drawList_.triangles(pixels, width, height, vertices, indices, clip, frame_.depth()); }))
    frame_.drawTriangles(pixels, width, height, vertices, indices, clip);
}

void Graphics::drawGeometry(PictureTextures& textures, const PixelBands& bands, std::span<const SDL_Vertex> vertices,
                            std::span<const int> indices) {
  const Uint32* pixels = frame_.attached() ? textures.framePixels(frame_.layout()) : nullptr;
  if (pixels && SoftwareFrame::oneTint(vertices)) {
    SDL_RenderFlush(renderer_);
    recordTriangles(pixels, bands.width(), bands.height(), vertices, indices);
    return;
  }
  drawGeometry(textures.get(renderer_, PictureTextures::kBlended), vertices, indices);
}

void Graphics::drawQuad(SDL_Texture* tex, const SDL_FPoint (&corners)[4], bool flipX, bool flipY, Color tint) {
  if (!tex) return;
  drawRecorded();
  SDL_Color k = toSdlColor(tint);
  if (k.a == 0) return;
  float u0 = flipX ? 1.0f : 0.0f, u1 = 1 - u0, v0 = flipY ? 1.0f : 0.0f, v1 = 1 - v0;
  const SDL_Vertex v[4] = {{corners[0], k, {u0, v0}}, {corners[1], k, {u1, v0}}, {corners[2], k, {u1, v1}},
                           {corners[3], k, {u0, v1}}};
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_RenderGeometry(renderer_, tex, v, 4, kIndices, 6);
}

void Graphics::fillRect(SDL_FRect r, Color c) {
  SDL_Color k = toSdlColor(c);
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(renderer_, &mode);
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  SDL_Rect view;
  SDL_RenderGetViewport(renderer_, &view);
  if (frame_.attached() && mode == SDL_BLENDMODE_BLEND && scaleX == 1 && scaleY == 1 && view.x == 0 && view.y == 0) {
    // The rectangle as SDL's software renderer takes it (corner and size truncated, at least
    // a pixel each way), clipped as it clips, and blended by its sums.
    const SDL_Rect px{static_cast<int>(r.x), static_cast<int>(r.y), std::max(static_cast<int>(r.w), 1),
                      std::max(static_cast<int>(r.h), 1)};
    const SDL_Rect clip = frameClip();
    SDL_Rect shown;
    if (!SDL_IntersectRect(&px, &clip, &shown)) return;
    SDL_RenderFlush(renderer_);
    keepDraw([&] { return drawList_.blendFill(shown, k, frame_.depth()); });
    return;
  }
  drawRecorded();
  SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
  SDL_RenderFillRectF(renderer_, &r);
}

void Graphics::drawGeometry(SDL_Texture* tex, std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
  if (vertices.empty()) return;
  // The white texture tinted by its corners (trails) into an RGBA32 frame without a clip: the
  // frame's list draws it as SDL's software renderer would, to the byte (canvas_geometry).
  SDL_Surface* surface = frame_.surface();
  if (tex && tex == white_ && whitePicture_ && !indices.empty() && surface &&
      surface->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_RenderIsClipEnabled(renderer_)) {
    SDL_RenderFlush(renderer_);
    // More corners than the list holds: drawn at once, after the ones kept.
    if (!keepDraw([&] { return drawList_.geometry(whitePicture_, vertices, indices); }))
      canvas_geometry::draw(*surface, whitePicture_, vertices, indices);
    return;
  }
  drawRecorded();
  if (tex) {
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
  }
  if (SDL_RenderGeometry(renderer_, tex, vertices.data(), static_cast<int>(vertices.size()),
                         indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size())) != 0)
    if (!geometryWarned_) {
      geometryWarned_ = true;
      log::warn("render: geometry not drawn: {}", SDL_GetError());
    }
}

void Graphics::present() {
  drawRecorded();
  frame_.setDepth(SoftwareFrame::kTop);
  if (target_) {
    SDL_RenderFlush(renderer_);
    return;
  }
  if (keepFrames_) {
    if (kept_ && (kept_->w != width_ || kept_->h != height_)) {
      SDL_FreeSurface(kept_);
      kept_ = nullptr;
    }
    if (!kept_) kept_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (kept_) SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, kept_->pixels, kept_->pitch);
  }
  SDL_RenderPresent(renderer_);
  frame_.detach();  // the window's surface may be replaced before the next frame
}

void Graphics::prepareDrawQueue() {
  SDL_Texture* white = whiteTexture();
  if (!white) return;
  // Triangles of no area (every corner on one point) are queued like any other and fill
  // nothing: one batch of many corners, then many batches of one triangle each.
  constexpr int kCorners = 3 * 1365, kBatches = 64;
  std::vector<SDL_Vertex> corners(kCorners, SDL_Vertex{SDL_FPoint{0, 0}, SDL_Color{255, 255, 255, 0}, SDL_FPoint{0, 0}});
  SDL_RenderFlush(renderer_);
  SDL_RenderGeometry(renderer_, white, corners.data(), kCorners, nullptr, 0);
  for (int i = 0; i < kBatches; ++i) SDL_RenderGeometry(renderer_, white, corners.data(), 3, nullptr, 0);
  SDL_RenderFlush(renderer_);
}

SDL_Texture* Graphics::whiteTexture() {
  if (white_) return white_;
  if (!whitePicture_) whitePicture_ = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* s = whitePicture_;
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
  white_ = SDL_CreateTextureFromSurface(renderer_, s);
  if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
  return white_;
}

}  // namespace dv
