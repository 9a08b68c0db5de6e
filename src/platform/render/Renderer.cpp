/*
 * Keeps one list of the switched-on renderers and works out their layer, visibility and digest.
 * Each renderer remembers its index in the list, so switching it off needs no search but changes
 * the order of the others.
 */
#include "platform/render/Renderer.h"

#include <array>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace dv {

namespace {
std::vector<Renderer*>& registry() {
  static std::vector<Renderer*> list;
  return list;
}
uint64_t g_nextSerial = 0;
constexpr std::array<std::string_view, 5> kLayers{"Background", "Default", "Foreground", "Effects", "ui"};
}  // namespace

Renderer::Serial::Serial() : value(++g_nextSerial) {}

int Renderer::sortingLayerIndex(std::string_view name) {
  for (size_t i = 0; i < kLayers.size(); ++i)
    if (kLayers[i] == name) return static_cast<int>(i);
  return 1;
}

int Renderer::layerIndex() const {
  // sortingLayer is a public string that can change at any time, so it is compared on each call
  // and looked up again only when it differs.
  if (sortingLayer != cachedLayerName_) {
    cachedLayerName_ = sortingLayer;
    cachedLayerIndex_ = sortingLayerIndex(sortingLayer);
  }
  return cachedLayerIndex_;
}

bool Renderer::isVisible() const {
  const Camera* cam = Camera::main();
  if (!cam || !isActiveAndEnabled()) return false;
  Rect b = bounds();
  Rect v = cam->viewRect();
  // Touching counts: a zero-size bounds on the view's edge is still seen.
  return b.x <= v.x + v.w && v.x <= b.x + b.w && b.y <= v.y + v.h && v.y <= b.y + b.h;
}

const std::vector<Renderer*>& Renderer::enabledRenderers() { return registry(); }

void Renderer::onEnable() {
  if (slot_.index >= 0) return;
  auto& r = registry();
  slot_.index = static_cast<int>(r.size());
  r.push_back(this);
}

void Renderer::onDisable() {
  if (slot_.index < 0) return;
  auto& r = registry();
  // With [A, B, C], switching off A puts C in slot 0 and leaves [C, B]. The last renderer swaps
  // with itself, so its index is reset only at the end.
  Renderer* last = r.back();
  r[slot_.index] = last;
  last->slot_.index = slot_.index;
  r.pop_back();
  slot_.index = -1;
}

// A renderer destroyed while still listed would leave a dangling pointer behind.
Renderer::~Renderer() { Renderer::onDisable(); }

void Renderer::fingerprint(FrameFingerprint& f) const {
  f.add(serial());
  f.add(bounds());
  f.add(layerIndex());
  f.add(sortingOrder);
  f.add(transform().rotation());
}

}  // namespace dv
