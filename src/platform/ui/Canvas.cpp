/*
 * Keeps one shared list of the enabled canvases and turns screen sizes into canvas units. Enabling
 * a canvas puts it in the list under a fresh serial; disabling, destroying or deleting it takes it
 * out, so the raw pointers there do not outlive their canvases. Drawing order comes from filtering
 * that list and sorting a copy.
 */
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
  // Averaging logarithms multiplies the ratios: 960 x 1080 at 0.5 gives exp((ln 0.5 + ln 1) / 2),
  // about 0.707.
  return std::exp(lerp(lw, lh, clamp01(matchWidthOrHeight)));
}

float Canvas::scaleFactor() const { return scaleFactor(Screen::width(), Screen::height()); }

Vec2 Canvas::size(int w, int h) const {
  float s = scaleFactor(w, h);
  return {static_cast<float>(w) / s, static_cast<float>(h) / s};
}

Vec2 Canvas::size() const { return size(Screen::width(), Screen::height()); }

void Canvas::onEnable() {
  // Dropping an older entry first keeps one per canvas; the new serial puts a re-enabled canvas
  // after its equals in sortingOrder.
  unregister(this);
  serial_ = nextSerial++;
  registry().push_back({this, serial_});
}

Canvas::~Canvas() { unregister(this); }

void Canvas::onDisable() { unregister(this); }
void Canvas::onDestroy() { unregister(this); }

std::vector<Canvas*> Canvas::activeCanvases() {
  std::vector<Canvas*> out;
  activeCanvases(out);
  return out;
}

void Canvas::activeCanvases(std::vector<Canvas*>& out) {
  out.clear();
  for (const Registered& r : registry())
    if (r.canvas->isActiveAndEnabled()) out.push_back(r.canvas);
  // Serials are unique, so the order is total and a plain sort keeps it.
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->serial_ < b->serial_;
  });
}

}  // namespace dv
