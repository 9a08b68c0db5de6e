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
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (Vec2 c : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x0, y1}, Vec2{x1, y1}}) {
    Vec2 w = (rot != 0 ? c.rotated(rot) : c) + p.xy();
    minX = std::min(minX, w.x);
    maxX = std::max(maxX, w.x);
    minY = std::min(minY, w.y);
    maxY = std::max(maxY, w.y);
  }
  return Rect{minX, minY, maxX - minX, maxY - minY};
}

void SpriteRenderer::draw(Graphics& g, const Camera& cam) {
  if (!sprite || color.a <= 0) return;
  const Transform& t = transform();
  Vec3 s = t.lossyScale();
  if (s.x == 0 || s.y == 0) return;
  float ppu = cam.pixelsPerUnit();
  Vec2 size = sprite->size();
  float w = std::fabs(s.x) * size.x * ppu;
  float h = std::fabs(s.y) * size.y * ppu;
  if (w < 0.05f || h < 0.05f) return;
  bool mirrorX = (s.x < 0) != flipX;
  bool mirrorY = (s.y < 0) != flipY;
  // The pivot mirrors with the picture (a flip mirrors about the pivot like a negative scale); pixel y runs down, the pivot's y runs up.
  Vec2 piv = sprite->pivot();
  float px = (mirrorX ? 1 - piv.x : piv.x) * w;
  float py = (mirrorY ? piv.y : 1 - piv.y) * h;
  Vec2 at = cam.worldToPixel(t.position().xy());
  SDL_Texture* tex = sprite->texture(g, static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)));
  g.drawTexture(tex, SDL_FRect{at.x - px, at.y - py, w, h}, -t.rotation(), SDL_FPoint{px, py}, mirrorX, mirrorY,
                color);
}

}  // namespace dv
