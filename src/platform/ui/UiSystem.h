#pragma once
// Draws the active canvases over the world (through a render overlay), finds what a pointer
// is over, and turns pointer presses into button presses. Each pointer (the mouse is
// pointer 0, every finger has its own id) holds its own button, so several buttons can be
// held at once. Keyboard and gamepad menus move a focus among the buttons of the topmost
// canvas that has any.
#include <SDL.h>

#include <functional>
#include <span>
#include <unordered_map>
#include <vector>
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/FrameFingerprint.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"

namespace dv {

class Button;
class Canvas;
class GameObject;
class Graphics;
class RenderSystem;
class Scene;
class Slider;

/// One interface object as laid out for drawing and hit tests.
struct UiNode {
  GameObject* object;
  Rect rect;          // in the object's space
  Affine2 toCanvas;   // that space to canvas units
  float alpha;        // product of the canvas groups above
  bool blocksRaycasts;
  bool isUi;          // has a RectTransform
  bool clipped = false;  // a RectMask above cuts it to clip
  Rect clip{};           // in canvas units
};

class UiSystem : public EngineSystem {
 public:
  /// Draws through the render system's overlay hook. Add it to the engine in frame order
  /// (engine.addSystem) like the other systems.
  explicit UiSystem(RenderSystem& render, int overlayOrder = 100);
  /// Without drawing (logic tests, runs without any output).
  UiSystem();
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  static UiSystem* current();

  /// Draws every active canvas, lower sortingOrder first.
  void draw(Graphics& g);
  /// Adds what draw would show to a frame's digest.
  void fingerprint(Graphics& g, FrameFingerprint& f);

  /// The sprite rasters the shown interface of a scene will draw on a target of this size,
  /// also while the scene is still being built (for making them while it loads). The
  /// objects in `hidden` (panels its start hides) and their children are left out.
  static void rasterRequests(const Scene& scene, int width, int height, std::vector<Sprite::RasterRequest>& out,
                             std::span<GameObject* const> hidden = {});
  /// Visits the objects of a canvas in drawing order (parents before children).
  static void walk(Canvas& canvas, const std::function<void(const UiNode&)>& fn);

  /// The usable button a pointer at this pixel would press, or null (nothing there, or
  /// something else on top of it).
  Button* buttonAt(Vec2 pixel) const;
  /// Pixel to canvas units of a canvas, for the current screen.
  static Vec2 toCanvas(const Canvas& c, Vec2 pixel);

  // Pointers, in screen pixels (y down).
  void pointerDown(int pointer, Vec2 pixel);
  void pointerMove(int pointer, Vec2 pixel);
  void pointerUp(int pointer, Vec2 pixel);
  /// Lets go of every pointer without clicks (the window lost focus).
  void releaseAllPointers();

  /// Whether a pointer at the button's centre would press it (it is shown, on screen and
  /// not under a panel).
  bool reachable(const Button& b) const;

  // Focus for keyboard and gamepad menus.
  /// The usable buttons of the topmost canvas that has any, in drawing order, leaving out
  /// those a panel covers or that lie off screen.
  std::vector<Button*> focusableButtons() const;
  Button* focused() const;
  void setFocus(Button* b);
  /// Moves the focus forwards (+1) or backwards (-1), wrapping; focuses the first (or last)
  /// button when none is focused. Returns false when there is nothing to focus.
  bool moveFocus(int step);
  /// Clicks the focused button; false when there is none.
  bool clickFocused();

  void endFrame(float) override;

 private:
  struct Hit {
    GameObject* object = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
  };
  Hit hitAt(Vec2 pixel) const;
  void dragSlider(Slider& s, Vec2 pixel);
  /// Sets the renderer's clip to a node's masks (or clears it), only when it changes.
  void setClip(Graphics& g, const UiNode& n, const Affine2& toPixels);

  RenderSystem* render_ = nullptr;
  int overlayId_ = 0;
  Ref<Button> focus_;
  bool clipOn_ = false;
  SDL_Rect clipPx_{};
  std::unordered_map<int, Ref<Slider>> dragging_;
  std::vector<Canvas*> canvases_;  // reused by every drawn frame
};

}  // namespace dv
