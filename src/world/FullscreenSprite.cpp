/*
 * Recomputes its object's scale each frame from the sprite's size, the camera's orthographic size
 * and the screen's proportions, stretching each axis on its own.
 */
#include "world/FullscreenSprite.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

namespace dv {

void FullscreenSprite::update() {
  auto* sr = gameObject().getComponent<SpriteRenderer>();
  if (!sr) return;
  transform().setLocalScale({1, 1, 1});
  Camera* cam = Camera::main();
  if (!sr->sprite || !cam) return;
  Vec2 size = sr->sprite->size();
  if (size.x <= 0 || size.y <= 0) return;
  float s = cam->orthographicSize;
  float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  // With s = 5, a 1920x1080 screen and a 4 x 2 sprite, x is 17.78 / 4 = 4.44 and y is 10 / 2 = 5.
  transform().setLocalScale({(2 * s / H) * W / size.x, 2 * s / size.y, 1});
}

}  // namespace dv
