#include "platform/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <thread>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Graphics.h"

namespace dv {

namespace {

enum class Kind { Svg, Png, White, Dot, Missing };

constexpr int kMaxBuckets = 16;
constexpr int kMaxPixels = 4096;
// Exact rasters kept per sprite, and how many a sprite may make before it counts as drawn
// at too many sizes (its draws then scale one of the size steps).
constexpr int kMaxRasters = 6;
constexpr int kMaxRasterisations = 12;
// A sprite's rows of opaque pixels fewer than this are blended with the rows around them.
constexpr int kMinOpaqueRows = 8;

// The value of an attribute of a start tag, without its quotes; empty when the tag has none
// (or an unquoted one).
std::string_view attributeValue(std::string_view tag, std::string_view name) {
  size_t at = 0;
  while ((at = tag.find(name, at)) != std::string_view::npos) {
    bool wordStart = at == 0 || std::isspace(static_cast<unsigned char>(tag[at - 1]));
    size_t p = at + name.size();
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
    if (wordStart && p < tag.size() && tag[p] == '=') {
      ++p;
      while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
      if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return {};
      char quote = tag[p++];
      size_t end = tag.find(quote, p);
      if (end == std::string_view::npos) return {};
      return tag.substr(p, end - p);
    }
    at = p;
  }
  return {};
}

// Reads a length attribute ("120", "120px", "90pt"); percentages and missing ones give 0.
float lengthAttribute(const std::string& tag, const std::string& name) {
  std::string value(attributeValue(tag, name));
  if (value.empty()) return 0;
  char* rest = nullptr;
  float v = std::strtof(value.c_str(), &rest);
  std::string unit = rest ? std::string(rest) : std::string();
  if (unit.find('%') != std::string::npos) return 0;
  if (unit.rfind("pt", 0) == 0) v *= 4.0f / 3.0f;
  return v > 0 ? v : 0;
}

// The picture's own size from the root element: width/height, else the viewBox.
bool svgSize(const std::string& text, float& w, float& h) {
  size_t start = text.find("<svg");
  if (start == std::string::npos) return false;
  size_t end = text.find('>', start);
  if (end == std::string::npos) return false;
  std::string tag = text.substr(start, end - start);
  w = lengthAttribute(tag, "width");
  h = lengthAttribute(tag, "height");
  if (w > 0 && h > 0) return true;
  size_t vb = tag.find("viewBox");
  if (vb == std::string::npos) return false;
  size_t q = tag.find_first_of("\"'", vb);
  if (q == std::string::npos) return false;
  std::string nums = tag.substr(q + 1, tag.find(tag[q], q + 1) - q - 1);
  for (char& c : nums)
    if (c == ',') c = ' ';
  std::istringstream in(nums);
  float x = 0, y = 0, vw = 0, vh = 0;
  if (!(in >> x >> y >> vw >> vh) || vw <= 0 || vh <= 0) return false;
  w = vw;
  h = vh;
  return true;
}

// The root element without one attribute (left as it is when it has none such).
std::string withoutAttribute(std::string tag, const std::string& name) {
  size_t at = 0;
  while ((at = tag.find(name, at)) != std::string::npos) {
    bool wordStart = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
    size_t p = at + name.size();
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
    if (!wordStart || p >= tag.size() || tag[p] != '=') {
      at = p;
      continue;
    }
    ++p;
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
    if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return tag;
    size_t end = tag.find(tag[p], p + 1);
    if (end == std::string::npos) return tag;
    tag.erase(at - 1, end + 1 - (at - 1));
    at = at > 1 ? at - 1 : 0;
  }
  return tag;
}

// What makes a shape's reach other than its own extent (or one the shape tag does not say).
constexpr std::string_view kNotPlain[] = {"transform", "stroke", "style", "%", "class"};

// The extent from top to bottom, in the picture's own units, of an element drawn by a plain
// shape tag (a rectangle, circle, ellipse or polygon filled without a stroke, a transform or
// a style), so a band of rows can leave out what lies wholly above or below it. False for
// anything else, which every band keeps.
bool plainShapeRows(std::string_view element, float& top, float& bottom) {
  size_t nameEnd = element.find_first_of(" \t\r\n/>", 1);
  if (nameEnd == std::string_view::npos || element.size() < 3 || element.substr(element.size() - 2) != "/>") return false;
  std::string_view name = element.substr(1, nameEnd - 1);
  for (std::string_view unsafe : kNotPlain)
    if (element.find(unsafe) != std::string_view::npos) return false;
  auto number = [&](std::string_view attribute, float& out) {
    std::string value(attributeValue(element, attribute));
    if (value.empty()) return false;
    char* rest = nullptr;
    out = std::strtof(value.c_str(), &rest);
    return rest != value.c_str() && std::isfinite(out);
  };
  float y = 0, extent = 0;
  if (name == "rect") {
    if (!number("height", extent)) return false;
    number("y", y);  // 0 when left out
    top = y;
    bottom = y + extent;
  } else if (name == "circle" || name == "ellipse") {
    if (!number(name == "circle" ? "r" : "ry", extent)) return false;
    number("cy", y);
    top = y - extent;
    bottom = y + extent;
  } else if (name == "polygon") {
    std::string points(attributeValue(element, "points"));
    for (char& c : points)
      if (c == ',') c = ' ';
    std::istringstream in(points);
    float px = 0, py = 0;
    top = std::numeric_limits<float>::max();
    bottom = std::numeric_limits<float>::lowest();
    while (in >> px >> py) {
      top = std::min(top, py);
      bottom = std::max(bottom, py);
    }
    if (!in.eof() || top > bottom) return false;
  } else {
    return false;
  }
  return top <= bottom;
}

}  // namespace

// An SVG whose root can be given any size and any part of its picture: drawn at exactly
// the pixels asked for (stretched when their aspect differs, as the picture's own size
// would be), and a band of its rows at a time, so several cores can share one large picture.
struct SvgFrame {
  std::string before;  // the file up to the root element's attributes, with "<svg"
  std::string rootAttributes;  // the root's attributes other than its size and view box
  std::string after;   // from the end of the root's start tag to the end of the file
  float viewX = 0, viewY = 0, viewW = 0, viewH = 0;
  /// The root's children, in order, each with the text after it: a band hands the
  /// rasteriser only those that can touch its rows (each shape is parsed, flattened and
  /// swept over every row of the band, whether it covers any or not). Empty when the
  /// children could not be told apart (then every band gets them all).
  struct Child {
    size_t from, to;  // in `after`
    bool plain;  // a plain shape between the rows [top, bottom] of the picture's units
    float top, bottom;
  };
  std::vector<Child> children;
  size_t childrenFrom = 0, childrenTo = 0;  // the children's stretch of `after`

  /// False when the root has no readable view box (such pictures are drawn the plain way).
  bool read(const std::string& text) {
    size_t start = text.find("<svg");
    if (start == std::string::npos) return false;
    size_t end = text.find('>', start);
    if (end == std::string::npos || end == start + 4) return false;
    std::string tag = text.substr(start + 4, end - start - 4);
    if (!tag.empty() && tag.back() == '/') return false;
    size_t vb = tag.find("viewBox");
    if (vb == std::string::npos) return false;
    size_t q = tag.find_first_of("\"'", vb);
    if (q == std::string::npos) return false;
    size_t qe = tag.find(tag[q], q + 1);
    if (qe == std::string::npos) return false;
    std::string nums = tag.substr(q + 1, qe - q - 1);
    for (char& c : nums)
      if (c == ',') c = ' ';
    std::istringstream in(nums);
    if (!(in >> viewX >> viewY >> viewW >> viewH) || viewW <= 0 || viewH <= 0) return false;
    for (const char* name : {"width", "height", "viewBox", "preserveAspectRatio"}) tag = withoutAttribute(tag, name);
    before = text.substr(0, start + 4);
    rootAttributes = std::move(tag);
    after = text.substr(end);
    // What the root sets its children inherit (a stroke widens every shape): then every
    // band keeps them all.
    bool inherits = false;
    for (std::string_view passedOn : kNotPlain) inherits = inherits || rootAttributes.find(passedOn) != std::string::npos;
    if (inherits || !readChildren()) children.clear();
    return true;
  }

  /// The '>' that ends the tag starting at `from` (one inside a quoted value does not).
  size_t tagEnd(size_t from) const {
    char quote = 0;
    for (size_t i = from; i < after.size(); ++i) {
      char c = after[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        return i;
      }
    }
    return std::string::npos;
  }

  /// Splits the root's content into its children (each up to the start of the next);
  /// false on anything it does not follow (comments, text, character data, an unclosed tag).
  bool readChildren() {
    size_t p = after.find('<', 1);
    if (p == std::string::npos) return false;
    childrenFrom = p;
    while (true) {
      if (after.compare(p, 2, "</") == 0) {  // the root's end
        childrenTo = p;
        return after.compare(p, 6, "</svg>") == 0;
      }
      if (after.compare(p, 2, "<!") == 0 || after.compare(p, 2, "<?") == 0) return false;
      // The element with everything inside it: tags opened and closed until the depth is back.
      size_t q = p;
      int depth = 0;
      do {
        size_t close = tagEnd(q);
        if (close == std::string::npos || after.compare(q, 2, "<!") == 0 || after.compare(q, 2, "<?") == 0) return false;
        if (after.compare(q, 2, "</") == 0)
          --depth;
        else if (after[close - 1] != '/')
          ++depth;
        q = close + 1;
        if (depth > 0) {
          q = after.find('<', q);
          if (q == std::string::npos) return false;
        }
      } while (depth > 0);
      size_t next = after.find('<', q);
      if (next == std::string::npos) return false;
      for (size_t i = q; i < next; ++i)
        if (!std::isspace(static_cast<unsigned char>(after[i]))) return false;
      Child c{p, next, false, 0, 0};
      c.plain = plainShapeRows(std::string_view(after).substr(p, q - p), c.top, c.bottom);
      children.push_back(c);
      p = next;
    }
  }

  /// Rows [y0, y1) of the picture drawn at w x h: a surface of those rows and `pad` more on
  /// each side where the picture has them (the edges a band cuts through are smoothed as in
  /// one whole drawing), and the row of the surface where y0 lies. Null when it cannot be drawn.
  SDL_Surface* rows(int w, int h, int y0, int y1, int pad, int& firstRow) const {
    int top = std::max(0, y0 - pad), bottom = std::min(h, y1 + pad);
    double unitsPerRow = static_cast<double>(viewH) / h;
    std::string content;
    if (children.empty()) {
      content = after;
    } else {
      // A shape lying wholly above or below the drawn rows adds nothing to them: the
      // rasteriser fills a row only from edges that cross it. Two rows of margin.
      constexpr double kMarginRows = 2;
      content.reserve(after.size());
      content.append(after, 0, childrenFrom);
      for (const Child& c : children) {
        if (c.plain) {
          double first = (c.top - viewY) / unitsPerRow - top, last = (c.bottom - viewY) / unitsPerRow - top;
          if (last < -kMarginRows || first > (bottom - top) + kMarginRows) continue;
        }
        content.append(after, c.from, c.to - c.from);
      }
      content.append(after, childrenTo, std::string::npos);
    }
    std::string text = fmt::format("{}{} width=\"{}\" height=\"{}\" viewBox=\"{} {} {} {}\" preserveAspectRatio=\"none\"{}",
                                   before, rootAttributes, w, bottom - top, viewX, viewY + top * unitsPerRow, viewW,
                                   (bottom - top) * unitsPerRow, content);
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* s = rw ? toRgbaSurface(IMG_LoadSizedSVG_RW(rw, w, bottom - top)) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (s && (s->w != w || s->h < bottom - top)) {
      SDL_FreeSurface(s);
      s = nullptr;
    }
    firstRow = y0 - top;
    return s;
  }

  static SDL_Surface* toRgbaSurface(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
  }
};

namespace {

// Rows of smoothing context drawn past each end of a band of rows (the rasteriser's edges
// reach a little beyond the pixel they cover).
constexpr int kBandOverlap = 3;
// Pictures larger than this many pixels are drawn in bands of about this size on several cores.
constexpr int kBandPixels = 1 << 17;

SDL_Surface* solidSurface(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
  return s;
}

SDL_Surface* dotSurface(int size) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  SDL_LockSurface(s);
  auto* px = static_cast<Uint8*>(s->pixels);
  float c = (size - 1) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / (size * 0.5f);
      float a = clamp01(1.0f - d);
      a = a * a * (3 - 2 * a);  // smooth rim
      Uint8* p = px + y * s->pitch + x * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<Uint8>(std::lround(a * 255));
    }
  SDL_UnlockSurface(s);
  return s;
}

SDL_Texture* upload(Graphics& g, SDL_Surface* s) {
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(g.sdl(), s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// A copy of an RGBA32 surface at another size (the same surface when the size matches).
SDL_Surface* resized(SDL_Surface* s, int w, int h) {
  if (!s) return nullptr;
  if (s->w == w && s->h == h) return s;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (out && SDL_SoftStretchLinear(s, nullptr, out, nullptr) != 0) {
    // Very small pictures can refuse the smooth stretch; a plain one will do.
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(s, nullptr, out, nullptr);
  }
  return out;
}

SDL_Surface* toRgba(SDL_Surface* s) {
  if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return c;
}

std::mutex g_cacheMutex;
std::atomic<long> g_rasterised{0};
std::unordered_map<std::string, std::shared_ptr<Sprite>>& spriteCache() {
  static std::unordered_map<std::string, std::shared_ptr<Sprite>> cache;
  return cache;
}

}  // namespace

namespace {
// A raster of a drawn picture, with its bands of pixels (read now unless already read).
std::unique_ptr<Sprite::Raster> rasterOf(SDL_Surface* s, PixelBands* bands = nullptr) {
  if (!s) return nullptr;
  auto r = std::make_unique<Sprite::Raster>();
  r->width = s->w;
  r->height = s->h;
  r->surface = s;
  if (bands)
    r->bands = std::move(*bands);
  else
    r->bands.analyse(*s, kMinOpaqueRows, PixelBands::SolidRuns::Cut);
  return r;
}
}  // namespace

struct Sprite::Cache {
  Kind kind = Kind::Missing;
  std::string svgText;          // the file, rasterised again for each size step
  std::unique_ptr<SvgFrame> frame;  // set when the picture can be drawn at any exact size
  SDL_Surface* image = nullptr; // PNG and generated pictures, uploaded per renderer
  uint32_t generation = 0;
  SDL_Texture* single = nullptr;  // PNG and generated pictures
  struct Bucket { int width; SDL_Texture* tex; unsigned lastUse; };
  std::vector<Bucket> buckets;
  unsigned uses = 0;
  bool svgFailed = false;
  std::vector<std::unique_ptr<Raster>> rasters;
  std::vector<std::unique_ptr<Raster>> steps;  // by step number
  int rasterisations = 0;
  bool manySizes = false;
  int stepsPrepared = 0;    // steps [0, stepsPrepared) are made
  int stepKindsPrepared = 0;  // the kinds of copy their textures were made for (a bit each)

  ~Cache() {
    if (image) SDL_FreeSurface(image);
    // Textures belong to their renderer; destroy them only while it is the live one.
    Graphics* g = Graphics::current();
    bool live = g && g->generation() == generation;
    if (live) {
      if (single) SDL_DestroyTexture(single);
      for (auto& b : buckets) SDL_DestroyTexture(b.tex);
    }
    for (auto& r : rasters) release(*r, live);
    for (auto& r : steps)
      if (r) release(*r, live);
  }
  static void release(Raster& r, bool live) {
    for (PictureTextures& t : r.textures) {
      if (live)
        t.destroy();
      else
        t.forget();
    }
    if (r.surface) SDL_FreeSurface(r.surface);
    r.surface = nullptr;
  }
  void resetFor(Graphics& g) {
    if (generation == g.generation()) return;
    generation = g.generation();
    single = nullptr;  // the old renderer took them with it
    buckets.clear();
    for (auto& r : rasters)
      for (PictureTextures& t : r->textures) t.forget();
    for (auto& r : steps)
      if (r)
        for (PictureTextures& t : r->textures) t.forget();
  }
  Raster* find(int w, int h) {
    for (auto& r : rasters)
      if (std::abs(r->width - w) <= 1 && std::abs(r->height - h) <= 1) return r.get();
    return nullptr;
  }
  // The pixels at exactly w x h. Reads only what loading set, so workers may call it at once
  // (with whether the SVG had failed when their work was planned).
  SDL_Surface* makeSurface(int w, int h, float aspect, bool& failed) const { return makeSurface(w, h, aspect, failed, svgFailed); }
  SDL_Surface* makeSurface(int w, int h, float aspect, bool& failed, bool svgFailed) const {
    failed = false;
    g_rasterised.fetch_add(1, std::memory_order_relaxed);
    if (kind == Kind::Svg && !svgFailed && frame) {
      int first = 0;
      SDL_Surface* s = frame->rows(w, h, 0, h, 0, first);
      if (s) return s;
      failed = true;
      SDL_Surface* magenta = solidSurface(2, 2, 255, 0, 255);
      SDL_Surface* out = resized(magenta, w, h);
      if (out != magenta) SDL_FreeSurface(magenta);
      return out;
    }
    if (kind == Kind::Svg && !svgFailed) {
      int need = std::max(w, static_cast<int>(std::ceil(static_cast<float>(h) * aspect)));
      SDL_RWops* rw = SDL_RWFromConstMem(svgText.data(), static_cast<int>(svgText.size()));
      SDL_Surface* s = rw ? toRgba(IMG_LoadSizedSVG_RW(rw, std::clamp(need, 1, kMaxPixels), 0)) : nullptr;
      if (rw) SDL_RWclose(rw);
      if (s) {
        SDL_Surface* out = resized(s, w, h);
        if (out != s) SDL_FreeSurface(s);
        return out;
      }
      failed = true;
      SDL_Surface* magenta = solidSurface(2, 2, 255, 0, 255);
      SDL_Surface* out = resized(magenta, w, h);
      if (out != magenta) SDL_FreeSurface(magenta);
      return out;
    }
    if (!image) return nullptr;
    SDL_Surface* out = resized(image, w, h);
    if (out == image) out = SDL_DuplicateSurface(image);
    return out;
  }
  // Takes a surface made for w x h into the cache, dropping the raster used longest ago.
  Raster* insert(SDL_Surface* s, PixelBands* bands = nullptr) {
    if (!s) return nullptr;
    if (static_cast<int>(rasters.size()) >= kMaxRasters) {
      auto oldest = std::min_element(rasters.begin(), rasters.end(),
                                     [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
      Graphics* g = Graphics::current();
      release(**oldest, g && g->generation() == generation);
      rasters.erase(oldest);
    }
    rasters.push_back(rasterOf(s, bands));
    return rasters.back().get();
  }
};

Sprite::Sprite(std::string path, Vec2 size, float aspect, bool svg)
    : cache_(std::make_unique<Cache>()), path_(std::move(path)), size_(size), aspect_(aspect), svg_(svg) {}

Sprite::~Sprite() = default;

bool Sprite::valid() const { return cache_->kind != Kind::Missing && !cache_->svgFailed; }

int Sprite::bucketWidth(int pixelWidth) {
  int p = std::clamp(pixelWidth, 1, kMaxPixels);
  int k = static_cast<int>(std::ceil(std::log(static_cast<double>(p)) / std::log(1.25) - 1e-9));
  int w = static_cast<int>(std::ceil(std::pow(1.25, k) - 1e-6));
  return std::clamp(std::max(w, p), 1, kMaxPixels);
}

namespace {

std::shared_ptr<Sprite> makeMissing(const std::string& path, Vec2 size) {
  auto s = std::make_shared<Sprite>(path, size, size.y > 0 ? size.x / size.y : 1.0f, false);
  s->cache_->kind = Kind::Missing;
  s->cache_->image = solidSurface(2, 2, 255, 0, 255);
  return s;
}

std::shared_ptr<Sprite> loadFile(const std::string& path, float pixelsPerUnit, Vec2 worldSize) {
  std::string full = resources::assetPath(path);
  bool explicitSize = worldSize.x > 0 && worldSize.y > 0;
  Vec2 fallback = explicitSize ? worldSize : Vec2{1, 1};
  if (pixelsPerUnit <= 0) pixelsPerUnit = 100;
  std::string lower = path;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool isSvg = lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".svg") == 0;

  if (isSvg) {
    std::ifstream in(full, std::ios::binary);
    if (!in) {
      log::warn("render: sprite {} not found, drawing a placeholder", path);
      return makeMissing(path, fallback);
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    float w = 0, h = 0;
    if (!svgSize(text, w, h)) {
      // No readable size on the root: let the rasteriser tell (this also checks the file).
      SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
      SDL_Surface* probe = rw ? IMG_LoadSVG_RW(rw) : nullptr;
      if (rw) SDL_RWclose(rw);
      if (!probe) {
        log::warn("render: sprite {} is not a readable SVG, drawing a placeholder", path);
        return makeMissing(path, fallback);
      }
      w = static_cast<float>(probe->w);
      h = static_cast<float>(probe->h);
      SDL_FreeSurface(probe);
    }
    Vec2 size = explicitSize ? worldSize : Vec2{w / pixelsPerUnit, h / pixelsPerUnit};
    auto s = std::make_shared<Sprite>(path, size, w / h, true);
    s->cache_->kind = Kind::Svg;
    auto frame = std::make_unique<SvgFrame>();
    if (frame->read(text)) s->cache_->frame = std::move(frame);
    s->cache_->svgText = std::move(text);
    return s;
  }

  SDL_Surface* img = IMG_Load(full.c_str());
  if (!img) {
    log::warn("render: sprite {} cannot be loaded ({}), drawing a placeholder", path, IMG_GetError());
    return makeMissing(path, fallback);
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(img);
  if (!rgba) {
    log::warn("render: sprite {} cannot be converted, drawing a placeholder", path);
    return makeMissing(path, fallback);
  }
  float w = static_cast<float>(rgba->w), h = static_cast<float>(rgba->h);
  Vec2 size = explicitSize ? worldSize : Vec2{w / pixelsPerUnit, h / pixelsPerUnit};
  auto s = std::make_shared<Sprite>(path, size, w / h, false);
  s->cache_->kind = Kind::Png;
  s->cache_->image = rgba;
  return s;
}

std::shared_ptr<Sprite> cached(const std::string& key, const std::function<std::shared_ptr<Sprite>()>& make) {
  std::lock_guard lock(g_cacheMutex);
  auto& cache = spriteCache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto s = make();
  cache.emplace(key, s);
  return s;
}

}  // namespace

namespace {
// Sprites already loaded, found by the path as asked and its size without building the
// full key (objects made from templates at each death ask for their sprites again).
struct LoadedEntry {
  std::string assetsDir;  // the assets folder the path was found in
  float pixelsPerUnit = 0;
  Vec2 worldSize{};
  std::shared_ptr<Sprite> sprite;
};
struct PathHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
std::unordered_map<std::string, std::vector<LoadedEntry>, PathHash, std::equal_to<>>& loadedByPath() {
  static std::unordered_map<std::string, std::vector<LoadedEntry>, PathHash, std::equal_to<>> loaded;
  return loaded;
}

std::shared_ptr<Sprite> findLoaded(const std::string& path, float pixelsPerUnit, Vec2 worldSize) {
  std::lock_guard lock(g_cacheMutex);
  auto& loaded = loadedByPath();
  auto it = loaded.find(std::string_view(path));
  if (it == loaded.end()) return nullptr;
  const std::string& dir = resources::assetsDir();
  for (const LoadedEntry& e : it->second)
    if (e.pixelsPerUnit == pixelsPerUnit && e.worldSize.x == worldSize.x && e.worldSize.y == worldSize.y && e.assetsDir == dir)
      return e.sprite;
  return nullptr;
}

void rememberLoaded(const std::string& path, float pixelsPerUnit, Vec2 worldSize, const std::shared_ptr<Sprite>& sprite) {
  std::lock_guard lock(g_cacheMutex);
  loadedByPath()[path].push_back({resources::assetsDir(), pixelsPerUnit, worldSize, sprite});
}
}  // namespace

std::shared_ptr<Sprite> Sprite::load(const std::string& path, float pixelsPerUnit) {
  if (auto s = findLoaded(path, pixelsPerUnit, {})) return s;
  std::string key = resources::assetPath(path) + "|ppu" + std::to_string(pixelsPerUnit);
  auto s = cached(key, [&] { return loadFile(path, pixelsPerUnit, {}); });
  rememberLoaded(path, pixelsPerUnit, {}, s);
  return s;
}

std::shared_ptr<Sprite> Sprite::load(const std::string& path, Vec2 worldSize) {
  if (auto s = findLoaded(path, 0, worldSize)) return s;
  std::string key = resources::assetPath(path) + "|" + std::to_string(worldSize.x) + "x" + std::to_string(worldSize.y);
  auto s = cached(key, [&] { return loadFile(path, 100.0f, worldSize); });
  rememberLoaded(path, 0, worldSize, s);
  return s;
}

std::shared_ptr<Sprite> Sprite::white() {
  return cached("|white", [] {
    auto s = std::make_shared<Sprite>("", Vec2{1, 1}, 1.0f, false);
    s->cache_->kind = Kind::White;
    s->cache_->image = solidSurface(4, 4, 255, 255, 255);
    return s;
  });
}

std::shared_ptr<Sprite> Sprite::softDot() {
  return cached("|dot", [] {
    auto s = std::make_shared<Sprite>("", Vec2{1, 1}, 1.0f, false);
    s->cache_->kind = Kind::Dot;
    s->cache_->image = dotSurface(64);
    return s;
  });
}

long Sprite::rasterised() { return g_rasterised.load(std::memory_order_relaxed); }

void Sprite::clearCache() {
  std::lock_guard lock(g_cacheMutex);
  spriteCache().clear();
  loadedByPath().clear();
}

size_t Sprite::releaseUnused() {
  std::lock_guard lock(g_cacheMutex);
  // A sprite is unused when the cache's own entries are all that hold it.
  std::unordered_map<const Sprite*, long> cacheHolds;
  auto& byKey = spriteCache();
  auto& byPath = loadedByPath();
  for (const auto& [key, sprite] : byKey) ++cacheHolds[sprite.get()];
  for (const auto& [path, entries] : byPath)
    for (const LoadedEntry& e : entries) ++cacheHolds[e.sprite.get()];
  auto unused = [&](const std::shared_ptr<Sprite>& s) { return s.use_count() <= cacheHolds[s.get()]; };
  size_t released = 0;
  for (auto it = byPath.begin(); it != byPath.end();) {
    std::erase_if(it->second, [&](const LoadedEntry& e) { return unused(e.sprite); });
    it = it->second.empty() ? byPath.erase(it) : std::next(it);
  }
  for (auto it = byKey.begin(); it != byKey.end();) {
    if (unused(it->second)) {
      it = byKey.erase(it);
      ++released;
    } else {
      ++it;
    }
  }
  return released;
}

SDL_Texture* Sprite::texture(Graphics& g, int pixelWidth, int pixelHeight) {
  Cache& c = *cache_;
  c.resetFor(g);
  if (c.kind != Kind::Svg || c.svgFailed) {
    if (!c.single) {
      if (c.svgFailed && !c.image) c.image = solidSurface(2, 2, 255, 0, 255);
      c.single = upload(g, c.image);
    }
    return c.single;
  }
  // Size step from the larger need of the two sides (a stretched sprite may need more height).
  float need = std::max(static_cast<float>(pixelWidth), static_cast<float>(pixelHeight) * aspect_);
  int bw = bucketWidth(static_cast<int>(std::ceil(need)));
  ++c.uses;
  for (auto& b : c.buckets)
    if (b.width == bw) {
      b.lastUse = c.uses;
      return b.tex;
    }
  g_rasterised.fetch_add(1, std::memory_order_relaxed);
  SDL_RWops* rw = SDL_RWFromConstMem(c.svgText.data(), static_cast<int>(c.svgText.size()));
  SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, bw, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  SDL_Texture* tex = upload(g, s);
  if (s) SDL_FreeSurface(s);
  if (!tex) {
    log::warn("render: sprite {} could not be drawn as SVG ({}), drawing a placeholder", path_, IMG_GetError());
    c.svgFailed = true;
    return texture(g, pixelWidth, pixelHeight);
  }
  if (static_cast<int>(c.buckets.size()) >= kMaxBuckets) {
    auto oldest = std::min_element(c.buckets.begin(), c.buckets.end(),
                                   [](const Cache::Bucket& a, const Cache::Bucket& b) { return a.lastUse < b.lastUse; });
    SDL_DestroyTexture(oldest->tex);
    c.buckets.erase(oldest);
  }
  c.buckets.push_back({bw, tex, c.uses});
  return tex;
}

const Sprite::Raster* Sprite::raster(Graphics& g, int pixelWidth, int pixelHeight, bool mirrorX, bool mirrorY) {
  Cache& c = *cache_;
  c.resetFor(g);
  if (c.manySizes) return nullptr;
  int w = std::clamp(pixelWidth, 1, kMaxPixels), h = std::clamp(pixelHeight, 1, kMaxPixels);
  Raster* r = c.find(w, h);
  if (!r) {
    if (++c.rasterisations > kMaxRasterisations) {
      c.manySizes = true;
      return nullptr;
    }
    bool failed = false;
    SDL_Surface* s = c.makeSurface(w, h, aspect_, failed);
    if (failed && !c.svgFailed) {
      log::warn("render: sprite {} could not be drawn as SVG ({}), drawing a placeholder", path_, IMG_GetError());
      c.svgFailed = true;
    }
    r = c.insert(s);
    if (!r) return nullptr;
  }
  r->lastUse = ++c.uses;
  return readyToDraw(g, *r, mirrorX, mirrorY) ? r : nullptr;
}

bool Sprite::readyToDraw(Graphics& g, const Raster& r, bool mirrorX, bool mirrorY) {
  PictureTextures& t = r.textures[(mirrorX ? 1 : 0) | (mirrorY ? 2 : 0)];
  if (t.any()) return true;
  if (!r.surface) return false;
  t.source = r.surface;
  t.mirrorX = mirrorX;
  t.mirrorY = mirrorY;
  // A software frame reads the upright pixels mirrored.
  r.textures[0].source = r.surface;
  t.upright = &r.textures[0];
  // It copies them premultiplied and makes no texture (a draw that needs one makes it).
  if (SoftwareFrame::Layout layout = g.processorLayout(); layout != SoftwareFrame::Layout::None)
    return t.prepareFramePixels(r.bands, layout);
  // The untinted kinds its bands need; tinted kinds and the blended one of an opaque
  // picture (for a rotated or faded draw) are made when first drawn. A large picture's
  // textures hold only the rows of their bands (as mirrored).
  int from[2] = {r.height, r.height}, to[2] = {0, 0};  // [opaque, blended]
  for (const PixelBands::Band& b : r.bands.bands()) {
    int y0 = mirrorY ? r.height - b.y1 : b.y0, y1 = mirrorY ? r.height - b.y0 : b.y1;
    int i = b.opaque ? 0 : 1;
    from[i] = std::min(from[i], y0);
    to[i] = std::max(to[i], y1);
  }
  bool large = r.width * r.height > kBandPixels;
  const int kinds[2] = {0, PictureTextures::kBlended};
  for (int i = 0; i < 2; ++i) {
    if (from[i] >= to[i]) continue;
    if (large && (to[i] - from[i]) * 4 < r.height * 3)
      t.rowsOnly(g.sdl(), kinds[i], from[i], to[i]);
    else
      t.get(g.sdl(), kinds[i]);
  }
  if (!t.any()) t.get(g.sdl(), PictureTextures::kBlended);
  return t.any() != nullptr;
}

namespace {
int stepIndex(float pixelWidth) {
  float p = std::clamp(pixelWidth, 1.0f, static_cast<float>(kMaxPixels));
  return static_cast<int>(std::lround(std::log(p) / std::log(1.25f)));
}

int stepWidth(int k) { return std::clamp(static_cast<int>(std::lround(std::pow(1.25, k))), 1, kMaxPixels); }

}  // namespace

const Sprite::Raster* Sprite::stepRaster(Graphics& g, float pixelWidth) {
  Cache& c = *cache_;
  c.resetFor(g);
  int k = stepIndex(pixelWidth);
  if (k >= static_cast<int>(c.steps.size())) c.steps.resize(static_cast<size_t>(k) + 1);
  auto& slot = c.steps[static_cast<size_t>(k)];
  if (!slot) {
    int w = stepWidth(k);
    int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) / aspect_)));
    bool failed = false;
    slot = rasterOf(c.makeSurface(w, h, aspect_, failed));
    if (!slot) return nullptr;
  }
  return readyToDraw(g, *slot, false, false) ? slot.get() : nullptr;
}

void Sprite::prepareSteps(Graphics& g, float largestPixelWidth, std::span<const int> kinds) {
  Cache& c = *cache_;
  c.resetFor(g);
  int top = stepIndex(largestPixelWidth);
  int kindBits = 0;
  for (int kind : kinds) kindBits |= 1 << (kind & (PictureTextures::kKinds - 1));
  if (top < c.stepsPrepared && (c.stepKindsPrepared | kindBits) == c.stepKindsPrepared) return;
  if (top >= static_cast<int>(c.steps.size())) c.steps.resize(static_cast<size_t>(top) + 1);
  // From the top down, each step scaled from the one above it (the top one rasterised).
  for (int k = top; k >= 0; --k) {
    auto& slot = c.steps[static_cast<size_t>(k)];
    if (!slot) {
      int w = stepWidth(k);
      int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) / aspect_)));
      const Raster* above = k < top ? c.steps[static_cast<size_t>(k) + 1].get() : nullptr;
      SDL_Surface* s = nullptr;
      if (above && above->surface) {
        s = resized(above->surface, w, h);
        if (s == above->surface) s = SDL_DuplicateSurface(above->surface);
      } else {
        bool failed = false;
        s = c.makeSurface(w, h, aspect_, failed);
      }
      slot = rasterOf(s);
      if (!slot) continue;
    }
    if (!readyToDraw(g, *slot, false, false)) continue;
    for (int kind : kinds) slot->textures[0].get(g.sdl(), kind);
  }
  c.stepsPrepared = std::max(c.stepsPrepared, top + 1);
  c.stepKindsPrepared |= kindBits;
}

SDL_Surface* Sprite::rasterSurface(Graphics& g, int pixelWidth, int pixelHeight) {
  const Raster* r = raster(g, pixelWidth, pixelHeight, false, false);
  if (r) return r->surface;
  // Drawn at many sizes: the nearest raster kept will do.
  Cache& c = *cache_;
  if (c.rasters.empty()) return nullptr;
  return c.rasters.back()->surface;
}

// Pictures being drawn on the other cores: large ones in bands of rows, each band by
// whichever core is free, straight into the picture's own pixels. The thread that made it
// takes the pictures as they are done (their textures belong to the renderer's thread).
class Sprite::RastersAhead {
 public:
  struct Job {
    std::shared_ptr<Sprite> hold;  // keeps the sprite while the cores read it
    Sprite* sprite = nullptr;
    int w = 0, h = 0;
    int step = -1;  // the size step it makes, or -1 for a raster
    bool drawable = true;  // the sprite's SVG had not failed when the job was made
    bool whole = false;  // drawn in one piece (RasterRequest::whole)
    std::vector<size_t> requests;  // the requests of the current call it serves
    SDL_Surface* surface = nullptr;
    bool failed = false;
    bool placed = false;  // its pixels went into the sprite's cache
    int bands = 1;
    std::atomic<int> bandsLeft{0};
    std::atomic<bool> bandFailed{false};
    std::once_flag made;
    PixelBands pixelBands;
    std::vector<Uint32> framePixels;  // premultiplied for a frame on the processor
  };

  explicit RastersAhead(SoftwareFrame::Layout layout) : layout_(layout) {}
  RastersAhead(const RastersAhead&) = delete;
  RastersAhead& operator=(const RastersAhead&) = delete;
  /// Stops handing out bands, waits for the cores and frees every picture not taken.
  ~RastersAhead() {
    cancelled_ = true;
    for (auto& t : threads_) t.join();
    for (auto& j : jobs_)
      if (j->surface) SDL_FreeSurface(j->surface);
  }

  SoftwareFrame::Layout layout() const { return layout_; }
  std::vector<std::unique_ptr<Job>>& jobs() { return jobs_; }
  Job* find(const Sprite* sprite, int w, int h, int step) const {
    for (const auto& j : jobs_)
      if (j->sprite == sprite && j->step == step && (step >= 0 || (std::abs(j->w - w) <= 1 && std::abs(j->h - h) <= 1)))
        return j.get();
    return nullptr;
  }
  Job& add(Sprite* sprite, int w, int h, int step) {
    auto job = std::make_unique<Job>();
    job->sprite = sprite;
    job->w = w;
    job->h = h;
    job->step = step;
    job->drawable = !sprite->cache_->svgFailed;
    jobs_.push_back(std::move(job));
    return *jobs_.back();
  }
  /// Cuts the jobs into bands and starts every other core on them.
  void start() {
    for (auto& j : jobs_) {
      const Cache& c = *j->sprite->cache_;
      bool banded = c.kind == Kind::Svg && j->drawable && !j->whole && c.frame && j->w * j->h > kBandPixels;
      int rows = banded ? std::max(16, kBandPixels / j->w) : j->h;
      j->bands = (j->h + rows - 1) / rows;
      j->bandsLeft = j->bands;
      for (int y = 0, i = 0; y < j->h; y += rows, ++i) work_.push_back({j.get(), y, std::min(j->h, y + rows), i});
    }
    // The bands of pictures drawn in bands first, so no core is left with a large one at the
    // end: the first band of each, largest first, then the second of each, and so on, so the
    // cores that take a picture's first band make its pixels' room side by side instead of
    // waiting for one another; then the pictures drawn whole, largest first.
    std::stable_sort(work_.begin(), work_.end(), [](const Band& a, const Band& b) {
      const bool aBanded = a.job->bands > 1, bBanded = b.job->bands > 1;
      if (aBanded != bBanded) return aBanded;
      if (a.index != b.index) return a.index < b.index;
      return a.job->w * a.job->h > b.job->w * b.job->h;
    });
    if (work_.empty()) return;
    const unsigned hardware = std::thread::hardware_concurrency();
    const unsigned cores = hardware > 1 ? hardware - 1 : 1;
    size_t helpers = std::max<size_t>(1, std::min<size_t>(cores, work_.size()));
    threads_.reserve(helpers);
    for (size_t t = 0; t < helpers; ++t) threads_.emplace_back([this] { run(); });
  }
  /// The jobs finished since the last call, waiting for one when none is; empty once every
  /// job has been handed out.
  std::vector<Job*> finished() {
    std::vector<Job*> batch;
    if (received_ >= jobs_.size()) return batch;
    std::unique_lock lock(doneMutex_);
    doneSignal_.wait(lock, [&] { return !done_.empty(); });
    batch.swap(done_);
    received_ += batch.size();
    return batch;
  }
  /// Waits for the cores once every job has been handed out.
  void join() {
    for (auto& t : threads_) t.join();
    threads_.clear();
  }

 private:
  struct Band {
    Job* job;
    int y0, y1;
    int index;  // of the job's bands, from the top
  };

  void finish(Job* j) {
    {
      std::lock_guard lock(doneMutex_);
      done_.push_back(j);
    }
    doneSignal_.notify_one();
  }

  void run() {
    for (size_t i; !cancelled_ && (i = next_.fetch_add(1)) < work_.size();) {
      Band& b = work_[i];
      Job& j = *b.job;
      const Cache& c = *j.sprite->cache_;
      if (j.bands == 1) {
        j.surface = c.makeSurface(j.w, j.h, j.sprite->aspect(), j.failed, !j.drawable);
        if (j.surface) {
          j.pixelBands.analyse(*j.surface, kMinOpaqueRows, PixelBands::SolidRuns::Cut);
          if (layout_ != SoftwareFrame::Layout::None && !j.failed) SoftwareFrame::premultiply(*j.surface, layout_, j.framePixels);
        }
        finish(&j);
        continue;
      }
      std::call_once(j.made, [&] {
        j.surface = SDL_CreateRGBSurfaceWithFormat(0, j.w, j.h, 32, SDL_PIXELFORMAT_RGBA32);
        if (j.surface && layout_ != SoftwareFrame::Layout::None) j.framePixels.resize(static_cast<size_t>(j.w) * static_cast<size_t>(j.h));
        g_rasterised.fetch_add(1, std::memory_order_relaxed);
      });
      int first = 0;
      SDL_Surface* rows = j.surface ? c.frame->rows(j.w, j.h, b.y0, b.y1, kBandOverlap, first) : nullptr;
      if (!rows) {
        j.bandFailed = true;
      } else {
        for (int y = b.y0; y < b.y1; ++y)
          std::memcpy(static_cast<Uint8*>(j.surface->pixels) + y * j.surface->pitch,
                      static_cast<const Uint8*>(rows->pixels) + (first + y - b.y0) * rows->pitch, static_cast<size_t>(j.w) * 4);
        SDL_FreeSurface(rows);
        if (!j.framePixels.empty()) SoftwareFrame::premultiplyRows(*j.surface, layout_, j.framePixels.data(), b.y0, b.y1);
      }
      // The core that finishes a picture's last band reads its bands of pixels.
      if (j.bandsLeft.fetch_sub(1) == 1) {
        if (!j.bandFailed && j.surface) j.pixelBands.analyse(*j.surface, kMinOpaqueRows, PixelBands::SolidRuns::Cut);
        finish(&j);
      }
    }
  }

  const SoftwareFrame::Layout layout_;
  std::vector<std::unique_ptr<Job>> jobs_;
  std::vector<Band> work_;
  std::atomic<size_t> next_{0};
  std::atomic<bool> cancelled_{false};
  std::vector<std::thread> threads_;
  std::mutex doneMutex_;
  std::condition_variable doneSignal_;
  std::vector<Job*> done_;
  size_t received_ = 0;
};

namespace {

// Plans the jobs of the requests that are neither made yet nor already planned in `ahead`
// (whose jobs take the requests they serve); the requests made already go to `ready`.
void planRasters(Sprite::RastersAhead& work, std::span<const Sprite::RasterRequest> requests, Graphics& g,
                 Sprite::RastersAhead* ahead, std::vector<size_t>* ready, bool holdSprites) {
  if (ahead)
    for (auto& j : ahead->jobs()) j->requests.clear();
  for (size_t i = 0; i < requests.size(); ++i) {
    const Sprite::RasterRequest& q = requests[i];
    if (!q.sprite) continue;
    Sprite::Cache& c = *q.sprite->cache_;
    c.resetFor(g);
    auto add = [&](int w, int h, int step) -> Sprite::RastersAhead::Job& {
      auto& job = work.add(q.sprite, w, h, step);
      if (holdSprites) job.hold = q.sprite->shared_from_this();
      return job;
    };
    if (q.steps) {
      // Each step is a picture of its own, made as stepRaster makes it.
      int top = stepIndex(static_cast<float>(q.width));
      if (top >= static_cast<int>(c.steps.size())) c.steps.resize(static_cast<size_t>(top) + 1);
      for (int k = 0; k <= top; ++k) {
        if (c.steps[static_cast<size_t>(k)] || work.find(q.sprite, 0, 0, k) || (ahead && ahead->find(q.sprite, 0, 0, k))) continue;
        int w = stepWidth(k);
        add(w, std::max(1, static_cast<int>(std::lround(static_cast<float>(w) / q.sprite->aspect()))), k);
      }
      continue;
    }
    int w = std::clamp(q.width, 1, kMaxPixels), h = std::clamp(q.height, 1, kMaxPixels);
    if (c.manySizes || c.find(w, h)) {
      if (ready) ready->push_back(i);
      continue;
    }
    Sprite::RastersAhead::Job* queued = work.find(q.sprite, w, h, -1);
    if (!queued && ahead) queued = ahead->find(q.sprite, w, h, -1);
    if (!queued) {
      queued = &add(w, h, -1);
      queued->whole = q.whole;
    }
    queued->requests.push_back(i);
  }
}

}  // namespace

std::shared_ptr<Sprite::RastersAhead> Sprite::startRasters(Graphics& g, std::span<const RasterRequest> requests) {
  auto work = std::make_shared<RastersAhead>(g.processorLayout());
  planRasters(*work, requests, g, nullptr, nullptr, true);
  work->start();
  return work;
}

void Sprite::prepareRasters(Graphics& g, std::span<const RasterRequest> requests, const std::function<void()>& meanwhile,
                            RastersAhead* ahead) {
  // A frame on the processor copies premultiplied pixels: each core makes them for the
  // rows it drew, so the first frame finds them made.
  const SoftwareFrame::Layout layout = g.processorLayout();
  RastersAhead now(layout);
  std::vector<size_t> ready;  // requests whose raster is made already
  planRasters(now, requests, g, ahead, &ready, false);
  auto makeTextures = [&](size_t i) {
    const RasterRequest& q = requests[i];
    q.sprite->raster(g, q.width, q.height, q.mirrorX, q.mirrorY);
  };
  auto adopt = [&](Raster* r, RastersAhead::Job& j, const RastersAhead& from) {
    if (r && from.layout() == layout && !j.framePixels.empty() &&
        j.framePixels.size() == static_cast<size_t>(r->width) * static_cast<size_t>(r->height))
      r->textures[0].adoptFramePixels(std::move(j.framePixels), layout);
  };
  // A size step drawn: into its slot, with its textures.
  auto placeStep = [&](RastersAhead::Job& j, SDL_Surface* s, PixelBands* bands, const RastersAhead& from) {
    if (!s) return;
    auto r = rasterOf(s, bands);
    adopt(r.get(), j, from);
    auto& slot = j.sprite->cache_->steps[static_cast<size_t>(j.step)];
    slot = std::move(r);
    j.sprite->readyToDraw(g, *slot, false, false);
  };
  // Every other core draws; this thread does what the caller has for it meanwhile, then
  // takes each picture as soon as it is drawn, while the others are still drawn.
  now.start();
  for (size_t i : ready) makeTextures(i);
  if (meanwhile) meanwhile();
  std::vector<RastersAhead::Job*> failed;
  for (RastersAhead* work : {ahead, &now}) {
    if (!work) continue;
    for (auto batch = work->finished(); !batch.empty(); batch = work->finished())
      for (RastersAhead::Job* j : batch) {
        Cache& c = *j->sprite->cache_;
        SDL_Surface* surface = std::exchange(j->surface, nullptr);  // the cache owns it from here
        j->placed = surface != nullptr;
        if (j->step < 0) ++c.rasterisations;
        if (j->bands > 1 && (j->bandFailed || !surface)) {
          // A band that could not be drawn: the picture is made whole, the plain way.
          if (surface) SDL_FreeSurface(surface);
          j->placed = false;
          failed.push_back(j);
          continue;
        }
        if (j->step >= 0) {
          // A step that could not be drawn keeps its stand-in, as stepRaster does.
          placeStep(*j, surface, &j->pixelBands, *work);
          continue;
        }
        if (surface) adopt(c.insert(surface, &j->pixelBands), *j, *work);
        if (j->failed) {
          failed.push_back(j);
          continue;
        }
        for (size_t i : j->requests) makeTextures(i);
      }
    work->join();
  }
  // Pictures that could not be drawn, now that no core reads their sprites any more.
  for (RastersAhead::Job* j : failed) {
    Cache& c = *j->sprite->cache_;
    if (j->step >= 0) {
      placeStep(*j, c.makeSurface(j->w, j->h, j->sprite->aspect_, j->failed), nullptr, now);
      continue;
    }
    if (!j->placed)
      if (SDL_Surface* s = c.makeSurface(j->w, j->h, j->sprite->aspect_, j->failed)) c.insert(s);
    if (j->failed && !c.svgFailed) {
      log::warn("render: sprite {} could not be drawn as SVG, drawing a placeholder", j->sprite->path_);
      c.svgFailed = true;
    }
    for (size_t i : j->requests) makeTextures(i);
  }
}

}  // namespace dv
