#pragma once
// The root of an interface: everything below it is laid out in canvas units, a 1920 x 1080
// reference screen scaled to the real one. Canvases draw over the world, lower
// sortingOrder first (level controls, then the pause overlay, the loading overlay and the
// toasts on top).
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dv {

class Canvas : public Component {
 public:
  DV_CLONEABLE(Canvas)
  Canvas() = default;
  Canvas(const Canvas& o) : Component(o), sortingOrder(o.sortingOrder), referenceResolution(o.referenceResolution), matchWidthOrHeight(o.matchWidthOrHeight) {}
  ~Canvas() override;

  int sortingOrder = 0;
  Vec2 referenceResolution{1920, 1080};
  /// 0 scales with the width only, 1 with the height only; 0.5 weighs both equally.
  float matchWidthOrHeight = 0.5f;

  /// Canvas units to pixels for a screen of this size.
  float scaleFactor(int pixelWidth, int pixelHeight) const;
  /// For the current screen.
  float scaleFactor() const;
  /// The canvas size in canvas units (the screen size / scale factor).
  Vec2 size() const;
  Vec2 size(int pixelWidth, int pixelHeight) const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  /// Active canvases in drawing order (sortingOrder, then the order they came up in).
  static std::vector<Canvas*> activeCanvases();
  /// The same into out (cleared first), which keeps its memory from frame to frame.
  static void activeCanvases(std::vector<Canvas*>& out);

 private:
  unsigned serial_ = 0;
};

}  // namespace dv
