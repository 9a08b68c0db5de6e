#include "platform/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Graphics.h"

namespace dv {

namespace {

enum class Kind { Svg, Png, White, Dot, Missing };

constexpr int kMaxBuckets = 4;
constexpr int kMaxPixels = 4096;

// Reads a length attribute ("120", "120px", "90pt"); percentages and missing ones give 0.
float lengthAttribute(const std::string& tag, const std::string& name) {
  size_t at = 0;
  while ((at = tag.find(name, at)) != std::string::npos) {
    bool wordStart = at == 0 || std::isspace(static_cast<unsigned char>(tag[at - 1]));
    size_t p = at + name.size();
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
    if (wordStart && p < tag.size() && tag[p] == '=') {
      ++p;
      while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
      if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return 0;
      char quote = tag[p++];
      size_t end = tag.find(quote, p);
      if (end == std::string::npos) return 0;
      std::string value = tag.substr(p, end - p);
      char* rest = nullptr;
      float v = std::strtof(value.c_str(), &rest);
      std::string unit = rest ? std::string(rest) : std::string();
      if (unit.find('%') != std::string::npos) return 0;
      if (unit.rfind("pt", 0) == 0) v *= 4.0f / 3.0f;
      return v > 0 ? v : 0;
    }
    at = p;
  }
  return 0;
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

std::mutex g_cacheMutex;
std::unordered_map<std::string, std::shared_ptr<Sprite>>& spriteCache() {
  static std::unordered_map<std::string, std::shared_ptr<Sprite>> cache;
  return cache;
}

}  // namespace

struct Sprite::Cache {
  Kind kind = Kind::Missing;
  std::string svgText;          // the file, rasterised again for each size step
  SDL_Surface* image = nullptr; // PNG and generated pictures, uploaded per renderer
  uint32_t generation = 0;
  SDL_Texture* single = nullptr;  // PNG and generated pictures
  struct Bucket { int width; SDL_Texture* tex; unsigned lastUse; };
  std::vector<Bucket> buckets;
  unsigned uses = 0;
  bool svgFailed = false;

  ~Cache() {
    if (image) SDL_FreeSurface(image);
    // Textures belong to their renderer; destroy them only while it is the live one.
    Graphics* g = Graphics::current();
    if (g && g->generation() == generation) {
      if (single) SDL_DestroyTexture(single);
      for (auto& b : buckets) SDL_DestroyTexture(b.tex);
    }
  }
  void resetFor(Graphics& g) {
    if (generation == g.generation()) return;
    generation = g.generation();
    single = nullptr;  // the old renderer took them with it
    buckets.clear();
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

std::shared_ptr<Sprite> Sprite::load(const std::string& path, float pixelsPerUnit) {
  std::string key = resources::assetPath(path) + "|ppu" + std::to_string(pixelsPerUnit);
  return cached(key, [&] { return loadFile(path, pixelsPerUnit, {}); });
}

std::shared_ptr<Sprite> Sprite::load(const std::string& path, Vec2 worldSize) {
  std::string key = resources::assetPath(path) + "|" + std::to_string(worldSize.x) + "x" + std::to_string(worldSize.y);
  return cached(key, [&] { return loadFile(path, 100.0f, worldSize); });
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

void Sprite::clearCache() {
  std::lock_guard lock(g_cacheMutex);
  spriteCache().clear();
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

}  // namespace dv
