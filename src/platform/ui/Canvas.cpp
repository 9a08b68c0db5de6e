#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Screen.h"

namespace dv {

namespace {
struct Registered {
  Canvas* canvas;
  unsigned serial;
};
std::vector<Registered>& registry() {
  static std::vector<Registered> r;
  return r;
}
unsigned nextSerial = 1;
void unregister(Canvas* c) {
  std::erase_if(registry(), [c](const Registered& r) { return r.canvas == c; });
}
}  // namespace

float Canvas::scaleFactor(int w, int h) const {
  if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // Blend in log space: with 0.5 this is sqrt((w / 1920) * (h / 1080)).
  float lw = std::log(static_cast<float>(w) / referenceResolution.x);
  float lh = std::log(static_cast<float>(h) / referenceResolution.y);
  return std::exp(lerp(lw, lh, clamp01(matchWidthOrHeight)));
}

float Canvas::scaleFactor() const { return scaleFactor(Screen::width(), Screen::height()); }

Vec2 Canvas::size(int w, int h) const {
  float s = scaleFactor(w, h);
  return {static_cast<float>(w) / s, static_cast<float>(h) / s};
}

Vec2 Canvas::size() const { return size(Screen::width(), Screen::height()); }

void Canvas::onEnable() {
  unregister(this);
  serial_ = nextSerial++;
  registry().push_back({this, serial_});
}

Canvas::~Canvas() { unregister(this); }

void Canvas::onDisable() { unregister(this); }
void Canvas::onDestroy() { unregister(this); }

std::vector<Canvas*> Canvas::activeCanvases() {
  std::vector<Registered> sorted = registry();
  std::stable_sort(sorted.begin(), sorted.end(), [](const Registered& a, const Registered& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
    return a.serial < b.serial;
  });
  std::vector<Canvas*> out;
  out.reserve(sorted.size());
  for (auto& r : sorted)
    if (r.canvas->isActiveAndEnabled()) out.push_back(r.canvas);
  return out;
}

}  // namespace dv
