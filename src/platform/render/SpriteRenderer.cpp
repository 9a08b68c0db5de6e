#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"

namespace dv {

Rect SpriteRenderer::bounds() const {
  const Transform& t = transform();
  Vec3 p = t.position();
  if (!sprite) return Rect{p.x, p.y, 0, 0};
  Vec3 s = t.lossyScale();
  if (flipX) s.x = -s.x;  // a flip mirrors about the pivot, like a negative scale
  if (flipY) s.y = -s.y;
  Vec2 size = sprite->size();
  Vec2 piv = sprite->pivot();
  // Corners in the object's frame, scaled, then rotated into the world.
  float x0 = -piv.x * size.x * s.x, x1 = (1 - piv.x) * size.x * s.x;
  float y0 = -piv.y * size.y * s.y, y1 = (1 - piv.y) * size.y * s.y;
  float rot = t.rotation();
  const Turn& turn = t.worldTurn();  // one cosine and sine for the four corners
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (Vec2 c : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x0, y1}, Vec2{x1, y1}}) {
    Vec2 w = (rot != 0 ? turn(c) : c) + p.xy();
    minX = std::min(minX, w.x);
    maxX = std::max(maxX, w.x);
    minY = std::min(minY, w.y);
    maxY = std::max(maxY, w.y);
  }
  return Rect{minX, minY, maxX - minX, maxY - minY};
}

namespace {
// Rotations this close to upright draw as plain copies.
bool upright(float degrees) {
  float r = std::fmod(std::fabs(degrees), 360.0f);
  return r < 0.01f || r > 359.99f;
}
}  // namespace

bool SpriteRenderer::drawSize(const Camera& cam, float& w, float& h, bool& mirrorX, bool& mirrorY) const {
  if (!sprite || color.a <= 0) return false;
  Vec3 s = transform().lossyScale();
  if (s.x == 0 || s.y == 0) return false;
  float ppu = cam.pixelsPerUnit();
  Vec2 size = sprite->size();
  w = std::fabs(s.x) * size.x * ppu;
  h = std::fabs(s.y) * size.y * ppu;
  if (w < 0.05f || h < 0.05f) return false;
  mirrorX = (s.x < 0) != flipX;
  mirrorY = (s.y < 0) != flipY;
  return true;
}

void SpriteRenderer::rasterRequest(const Camera& cam, std::vector<Sprite::RasterRequest>& out) const {
  float w = 0, h = 0;
  bool mirrorX = false, mirrorY = false;
  if (!drawSize(cam, w, h, mirrorX, mirrorY)) return;
  bool straight = upright(transform().rotation());
  if (changingSize) {
    // Every step up to the full width (the steps are found by the drawn width).
    out.push_back({sprite.get(), static_cast<int>(std::ceil(w)), 0, false, false, true});
    return;
  }
  out.push_back({sprite.get(), std::max(1, static_cast<int>(std::lround(w))), std::max(1, static_cast<int>(std::lround(h))),
                 straight && mirrorX, straight && mirrorY});
}

SDL_Point SpriteRenderer::copyCorner(const Camera& cam, const Sprite::Raster& r, bool mirrorX, bool mirrorY) const {
  // The pivot mirrors with the picture; pixel y runs down, the pivot's y runs up.
  Vec2 piv = sprite->pivot();
  float px = (mirrorX ? 1 - piv.x : piv.x) * static_cast<float>(r.width);
  float py = (mirrorY ? piv.y : 1 - piv.y) * static_cast<float>(r.height);
  Vec2 at = cam.worldToPixel(transform().position().xy());
  return SDL_Point{static_cast<int>(std::lround(at.x - px)), static_cast<int>(std::lround(at.y - py))};
}

void SpriteRenderer::cover(Graphics& g, const Camera& cam) {
  float w = 0, h = 0;
  bool mirrorX = false, mirrorY = false;
  if (changingSize || color.a < 1 || !drawSize(cam, w, h, mirrorX, mirrorY) || !upright(transform().rotation())) return;
  int pw = std::max(1, static_cast<int>(std::lround(w))), ph = std::max(1, static_cast<int>(std::lround(h)));
  const Sprite::Raster* r = sprite->raster(g, pw, ph, mirrorX, mirrorY);
  if (!r) return;
  SDL_Point at = copyCorner(cam, *r, mirrorX, mirrorY);
  g.coverPicture(r->bands, at.x, at.y, mirrorX, mirrorY, color);
}

void SpriteRenderer::draw(Graphics& g, const Camera& cam) {
  float w = 0, h = 0;
  bool mirrorX = false, mirrorY = false;
  if (!drawSize(cam, w, h, mirrorX, mirrorY)) return;
  const Transform& t = transform();
  float rotation = t.rotation();
  bool straight = upright(rotation);
  int pw = std::max(1, static_cast<int>(std::lround(w))), ph = std::max(1, static_cast<int>(std::lround(h)));
  // Upright pictures come mirrored from the raster; rotated ones are mirrored by their quad.
  const Sprite::Raster* r = changingSize ? nullptr : sprite->raster(g, pw, ph, straight && mirrorX, straight && mirrorY);
  if (straight && r) {
    SDL_Point corner = copyCorner(cam, *r, mirrorX, mirrorY);
    g.drawPicture(r->textures[(mirrorX ? 1 : 0) | (mirrorY ? 2 : 0)], r->bands, corner.x, corner.y, mirrorX, mirrorY, color);
    return;
  }
  // A rotated raster is drawn as a quad of its upright picture; a sprite drawn at too many
  // sizes from its size steps.
  if (r) {
    w = static_cast<float>(r->width);
    h = static_cast<float>(r->height);
  }
  // The pivot mirrors with the picture (a flip mirrors about the pivot like a negative scale); pixel y runs down, the pivot's y runs up.
  Vec2 piv = sprite->pivot();
  float px = (mirrorX ? 1 - piv.x : piv.x) * w;
  float py = (mirrorY ? piv.y : 1 - piv.y) * h;
  Vec2 at = cam.worldToPixel(t.position().xy());
  // Turned back (pixel y runs down): the world turn's inverse.
  const Turn back = t.worldTurn().inverse();
  const float c = back.c, s = back.s;
  auto corner = [&](float dx, float dy) { return SDL_FPoint{at.x + dx * c - dy * s, at.y + dx * s + dy * c}; };
  const SDL_FPoint corners[4] = {corner(-px, -py), corner(w - px, -py), corner(w - px, h - py), corner(-px, h - py)};
  // A frame on the processor maps the nearest size step itself (SDL's scaled copies make
  // temporary surfaces); a renderer copies the step's texture. The step is the one as tall
  // as the draw, so a coin turned edge-on is a full picture squeezed, not a sliver stretched.
  if (!r && g.softwareFrame())
    if (const Sprite::Raster* step = sprite->stepRaster(g, std::max(w, h * sprite->aspect()))) {
      g.drawQuad(step->textures[0], step->bands, corners, mirrorX, mirrorY, color);
      return;
    }
  SDL_Texture* tex = r ? nullptr : sprite->texture(g, static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)));
  if (!r && !tex) return;
  if (!r && straight && !mirrorX && !mirrorY) {
    g.drawTexture(tex, SDL_FRect{at.x - px, at.y - py, w, h}, color);
    return;
  }
  if (r)
    g.drawQuad(r->textures[0], r->bands, corners, mirrorX, mirrorY, color);
  else
    g.drawQuad(tex, corners, mirrorX, mirrorY, color);
}

void SpriteRenderer::fingerprint(FrameFingerprint& f) const {
  Renderer::fingerprint(f);
  f.add(sprite.get());
  f.add(color);
  f.add(flipX);
  f.add(flipY);
  f.add(transform().position().xy());
}

}  // namespace dv
