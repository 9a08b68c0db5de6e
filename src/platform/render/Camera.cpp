/*
 * Keeps a list of enabled cameras and maps points between world units and pixels. onEnable and
 * onDisable maintain the list that main() scans, and the point mappings start from viewRect(), so
 * a moved camera or resized screen counts at the next call.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"

namespace dv {

namespace {
std::vector<Camera*>& cameras() {
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : cameras()) {
    if (!c->isActiveAndEnabled() || c->gameObject().destroying()) continue;
    if (c->gameObject().tag == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

void Camera::onEnable() {
  if (!listed_.on) cameras().push_back(this);
  listed_.on = true;
}

void Camera::onDisable() {
  // The flag makes a second call harmless, which the destructor needs after an ordinary disable.
  if (!listed_.on) return;
  auto& v = cameras();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  listed_.on = false;
}

// Unlists a camera destroyed while enabled, so main() meets no dangling pointer.
Camera::~Camera() { onDisable(); }

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Rect Camera::viewRect() const {
  Vec3 p = transform().position();
  // Size 5 on a 1920 x 1080 screen gives h = 10 and w about 17.8.
  float h = orthographicSize * 2;
  float w = h * aspect();
  return Rect{p.x - w * 0.5f, p.y - orthographicSize, w, h};
}

float Camera::pixelsPerUnit() const {
  return orthographicSize > 0 ? static_cast<float>(Screen::height()) / (2 * orthographicSize) : 0.0f;
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  Rect v = viewRect();
  float camZ = transform().position().z;
  return Vec3{(world.x - v.x) / v.w * Screen::width(), (world.y - v.y) / v.h * Screen::height(), world.z - camZ};
}

Vec3 Camera::screenToWorldPoint(Vec3 pixel) const {
  Rect v = viewRect();
  float camZ = transform().position().z;
  return Vec3{v.x + pixel.x / Screen::width() * v.w, v.y + pixel.y / Screen::height() * v.h, camZ + pixel.z};
}

Vec2 Camera::worldToPixel(Vec2 world) const {
  Rect v = viewRect();
  float ppu = pixelsPerUnit();
  // The y axis flips here: with the view's top at 5, world y 5 lands on pixel row 0.
  return Vec2{(world.x - v.x) * ppu, (v.y + v.h - world.y) * ppu};
}

}  // namespace dv
