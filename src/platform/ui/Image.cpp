#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Graphics.h"

namespace dv {

Rect Image::drawnRect(const Rect& r) const {
  if (!preserveAspect || !sprite || sprite->aspect() <= 0 || r.w <= 0 || r.h <= 0) return r;
  float aspect = sprite->aspect();
  if (r.w / r.h > aspect) {
    float w = r.h * aspect;
    return {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
  }
  float h = r.w / aspect;
  return {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
}

void Image::draw(const UiDraw& d, const Rect& rect, const Affine2& toPixels) {
  Color c = uiColor(color, d);
  if (c.a <= 0.001f) return;
  Rect r = drawnRect(rect);
  if (r.w <= 0 || r.h <= 0) return;
  float fill = type == ImageType::Filled ? clamp01(fillAmount) : 1.0f;
  if (fill <= 0) return;

  // Pixel size of the picture, for the sprite's raster step.
  Vec2 o = toPixels.apply({r.x, r.y});
  Vec2 ex = toPixels.apply({r.x + r.w, r.y}) - o;
  Vec2 ey = toPixels.apply({r.x, r.y + r.h}) - o;
  int pw = std::max(1, static_cast<int>(std::lround(ex.length())));
  int ph = std::max(1, static_cast<int>(std::lround(ey.length())));
  // The picture at the nearest size step: for draws that are not upright 1:1 copies (made
  // only when one is drawn, so a picture copied 1:1 is rasterised once).
  auto stepTexture = [&] { return sprite ? sprite->texture(d.g, pw, ph) : d.g.whiteTexture(); };

  SDL_Color col = toSdlColor(c);
  // Turned or swept pictures are triangles of the picture rasterised at its drawn size.
  auto geometry = [&](std::span<const SDL_Vertex> v, std::span<const int> idx) {
    if (sprite)
      if (const Sprite::Raster* raster = sprite->raster(d.g, pw, ph, false, false)) {
        d.g.drawGeometry(raster->textures[0], raster->bands, v, idx);
        return;
      }
    if (SDL_Texture* tex = stepTexture()) d.g.drawGeometry(tex, v, idx);
  };
  // A point of the rect given as fractions (u right, v up) becomes a vertex; the texture's
  // v runs down.
  auto vertex = [&](float u, float v) {
    Vec2 p = toPixels.apply({r.x + u * r.w, r.y + v * r.h});
    return SDL_Vertex{SDL_FPoint{p.x, p.y}, col, SDL_FPoint{u, 1 - v}};
  };

  if (type == ImageType::Simple || fillMethod == FillMethod::Horizontal) {
    // Upright pictures (nearly all of them) go through a plain copy: the software renderer
    // splits large textured triangles with visible seams and offsets.
    if (std::fabs(toPixels.b) < 1e-6f && std::fabs(toPixels.c) < 1e-6f) {
      Vec2 p0 = toPixels.apply({r.x, r.y});
      Vec2 p1 = toPixels.apply({r.x + fill * r.w, r.y + r.h});
      SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
      // A plain colour panel is a filled rectangle: stretching the few-pixel white texture
      // would lose the whole picture when a mask cuts off most of it.
      if (!sprite) {
        d.g.fillRect(dst, c);
        return;
      }
      // The picture rasterised at the size it is drawn, mirrored once: a 1:1 copy of the
      // part the fill shows.
      Sprite::RasterRequest q;
      const bool copied = uprightRaster(r, toPixels, fill, q);
      // Pictures the image switches to (a pressed pedal) are made with it at the same size.
      if (copied && !alternateSprites.empty() && (q.width != alternatesWidth_ || q.height != alternatesHeight_ ||
                                                  q.mirrorX != alternatesMirrorX_ || q.mirrorY != alternatesMirrorY_)) {
        alternatesWidth_ = q.width;
        alternatesHeight_ = q.height;
        alternatesMirrorX_ = q.mirrorX;
        alternatesMirrorY_ = q.mirrorY;
        for (const auto& alt : alternateSprites)
          if (alt) alt->raster(d.g, q.width, q.height, q.mirrorX, q.mirrorY);
      }
      const Sprite::Raster* raster = copied ? sprite->raster(d.g, q.width, q.height, q.mirrorX, q.mirrorY) : nullptr;
      if (raster) {
        bool mirrorX = q.mirrorX, mirrorY = q.mirrorY;
        int shown = std::max(1, static_cast<int>(std::lround(fill * static_cast<float>(raster->width))));
        SDL_Rect part{mirrorX ? raster->width - shown : 0, 0, shown, raster->height};
        int x = static_cast<int>(std::lround(mirrorX ? dst.x + dst.w - static_cast<float>(raster->width) : dst.x));
        d.g.drawPicture(raster->textures[(mirrorX ? 1 : 0) | (mirrorY ? 2 : 0)], raster->bands, x,
                        static_cast<int>(std::lround(dst.y)), mirrorX, mirrorY, c, &part);
        return;
      }
      SDL_Texture* tex = stepTexture();
      if (!tex) return;
      int tw = 0, th = 0;
      SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
      SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(fill * static_cast<float>(tw)))), th};
      int flip = (p1.x < p0.x ? SDL_FLIP_HORIZONTAL : 0) | (p1.y > p0.y ? SDL_FLIP_VERTICAL : 0);
      SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
      SDL_SetTextureAlphaMod(tex, col.a);
      if (flip == 0)
        SDL_RenderCopyF(d.g.rendererForDraw(), tex, &src, &dst);  // the flipping path makes temporary surfaces
      else
        SDL_RenderCopyExF(d.g.rendererForDraw(), tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
      return;
    }
    // A whole turned picture is a quad (corners from the picture's top-left, clockwise).
    if (fill >= 1 && sprite)
      if (const Sprite::Raster* raster = sprite->raster(d.g, pw, ph, false, false)) {
        auto corner = [&](float u, float v) { return vertex(u, v).position; };
        const SDL_FPoint corners[4] = {corner(0, 1), corner(1, 1), corner(1, 0), corner(0, 0)};
        d.g.drawQuad(raster->textures[0], raster->bands, corners, false, false, c);
        return;
      }
    const SDL_Vertex v[4] = {vertex(0, 0), vertex(fill, 0), vertex(fill, 1), vertex(0, 1)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    geometry(v, idx);
    return;
  }

  // Radial sweep: a fan from the centre through points on the border, with the corners
  // inside the sweep added so each piece of border between two points is straight.
  const float sweep = 360.0f * fill * (fillClockwise ? -1.0f : 1.0f);
  const float start = fillStartAngle;
  const float cornerAngle = std::atan2(r.h, r.w) * kRad2Deg;
  const float corners[4] = {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle};
  std::vector<float> angles{start};
  // Corners in sweep order: offsets from the start along the sweep direction.
  std::vector<float> offsets;
  for (float ca : corners) {
    float off = fillClockwise ? start - ca : ca - start;
    off = std::fmod(off, 360.0f);
    if (off < 0) off += 360.0f;
    if (off > 0 && off < std::fabs(sweep)) offsets.push_back(off);
  }
  std::sort(offsets.begin(), offsets.end());
  for (float off : offsets) angles.push_back(fillClockwise ? start - off : start + off);
  angles.push_back(start + sweep);

  auto border = [&](float deg) {
    float cs = std::cos(deg * kDeg2Rad), sn = std::sin(deg * kDeg2Rad);
    float hw = 0.5f * r.w, hh = 0.5f * r.h;
    float tx = std::fabs(cs) > 1e-6f ? hw / std::fabs(cs) : 1e9f;
    float ty = std::fabs(sn) > 1e-6f ? hh / std::fabs(sn) : 1e9f;
    float t = std::min(tx, ty);
    return vertex(0.5f + cs * t / r.w, 0.5f + sn * t / r.h);
  };
  std::vector<SDL_Vertex> verts{vertex(0.5f, 0.5f)};
  std::vector<int> idx;
  for (float a : angles) verts.push_back(border(a));
  for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
  geometry(verts, idx);
}

bool Image::uprightRaster(const Rect& drawn, const Affine2& toPixels, float fill, Sprite::RasterRequest& q) const {
  if (!sprite || std::fabs(toPixels.b) >= 1e-6f || std::fabs(toPixels.c) >= 1e-6f) return false;
  Vec2 p0 = toPixels.apply({drawn.x, drawn.y});
  Vec2 p1 = toPixels.apply({drawn.x + fill * drawn.w, drawn.y + drawn.h});
  float w = std::fabs(p1.x - p0.x), h = std::fabs(p1.y - p0.y);
  float fullW = fill > 0 ? w / fill : w;
  q = {sprite.get(), std::max(1, static_cast<int>(std::lround(fullW))), std::max(1, static_cast<int>(std::lround(h))),
       p1.x < p0.x, p1.y > p0.y};
  return true;
}

void Image::rasterRequest(const Rect& rect, const Affine2& toPixels, std::vector<Sprite::RasterRequest>& out) const {
  if (!enabled() || color.a <= 0.001f || !(type == ImageType::Simple || fillMethod == FillMethod::Horizontal)) return;
  Rect r = drawnRect(rect);
  float fill = type == ImageType::Filled ? clamp01(fillAmount) : 1.0f;
  if (r.w <= 0 || r.h <= 0 || fill <= 0) return;
  Sprite::RasterRequest q;
  if (uprightRaster(r, toPixels, fill, q)) out.push_back(q);
}

void Image::fingerprint(FrameFingerprint& f) const {
  Graphic::fingerprint(f);
  f.add(sprite.get());
  f.add(preserveAspect);
  f.add(static_cast<int>(type));
  f.add(static_cast<int>(fillMethod));
  f.add(fillAmount);
  f.add(fillStartAngle);
  f.add(fillClockwise);
}

}  // namespace dv
