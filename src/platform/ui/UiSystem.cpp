/*
 * Lays out each canvas by one recursive walk and feeds the resulting nodes to drawing, frame
 * digests, raster requests, hit tests and focus lists, so these agree on geometry. The walk passes
 * rectangle, matrix, alpha and clip down from parent to child, in units with y up; pixels have y
 * down, and the conversion happens at the edges. Drawing goes from the lowest canvas to the
 * highest, while hit tests and focus start at the highest. A press is recorded in the holds module
 * under a per-pointer source, and the matching release looks it up there to decide whether it
 * counts as a click.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Slider.h"

namespace dv {

namespace {
// The most recently constructed system wins; a destructor clears this only if it still points to
// the system being destroyed.
UiSystem* currentUi = nullptr;

// The canvas-space box around a rectangle of an object's space.
Rect boundsOf(const Rect& r, const Affine2& m) {
  // All four corners are mapped because the matrix may rotate or flip the rectangle, so no fixed
  // corner is sure to be the minimum.
  Vec2 pts[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.w, r.y}), m.apply({r.x + r.w, r.y + r.h}),
                 m.apply({r.x, r.y + r.h})};
  float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (auto& p : pts) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rectangles that do not overlap give a zero size, never a negative one, which is what
  // showsThroughClip tests for.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Whether any of a node's rectangle shows through its masks.
bool showsThroughClip(const UiNode& n) {
  if (!n.clipped) return true;
  Rect b = boundsOf(n.rect, n.toCanvas);
  Rect i = intersect(b, n.clip);
  return i.w > 0 && i.h > 0;
}

// Fn is called with each UiNode (a template, so drawing a frame wraps no callable on the heap).
template <class Fn>
void visit(GameObject& o, bool root, const Rect& canvasR, const Rect& parentRect, const Affine2& parentM, float alpha,
           bool blocks, bool clipped, const Rect& clip, Fn& fn) {
  if (!o.activeInHierarchy() || o.destroying()) return;
  if (!root && o.getComponent<Canvas>()) return;  // a nested canvas draws in its own order
  if (auto* g = o.getComponent<CanvasGroup>(); g && g->enabled()) {
    // Alpha and blocks are by-value parameters, so a group affects its own object and descendants
    // but not its siblings. Nested groups multiply: 0.5 inside 0.5 gives 0.25.
    alpha *= g->alpha;
    blocks = blocks && g->blocksRaycasts;
  }
  auto* rt = root ? nullptr : o.getComponent<RectTransform>();
  // The canvas root and objects without a RectTransform start from the whole canvas and an
  // identity matrix, and isUi stays false so callers pass them over.
  UiNode n{&o, canvasR, Affine2{}, alpha, blocks, rt != nullptr, clipped, clip};
  if (rt) {
    // The rectangle must come first, since localMatrix is computed from it.
    n.rect = rt->rectIn(parentRect);
    n.toCanvas = parentM * rt->localMatrix(n.rect);
  }
  // Visiting a node before its children puts children on top of their parent, and later siblings
  // on top of earlier ones.
  fn(n);
  // A mask cuts its children (not itself) to its rectangle.
  Rect childClip = clip;
  bool childClipped = clipped;
  if (auto* mask = o.getComponent<RectMask>(); rt && mask && mask->enabled()) {
    Rect own = boundsOf(n.rect, n.toCanvas);
    // Nested masks can only narrow the area. A rotated mask cuts to its upright bounding box,
    // because the clip is an axis-aligned rectangle.
    childClip = clipped ? intersect(clip, own) : own;
    childClipped = true;
  }
  // Children of a plain object are laid out on the canvas again.
  for (GameObject* ch : o.children())
    visit(*ch, false, canvasR, n.rect, n.toCanvas, alpha, blocks, childClipped, childClip, fn);
}

// Flips y and scales. With scale 2 and height 1080, canvas point (100, 50) lands on pixel (200,
// 980).
Affine2 canvasToPixels(float scale, float screenHeight) { return {scale, 0, 0, -scale, 0, screenHeight}; }

void drawFrame(Graphics& g, const Rect& r, const Affine2& toPixels) {
  Rect px = boundsOf(r, toPixels);
  float x0 = px.x, x1 = px.x + px.w, y0 = px.y, y1 = px.y + px.h;
  // The border grows with the output: 4 pixels at height 1080, and never less than 2.
  float t = std::max(2.0f, static_cast<float>(g.height()) / 270.0f);
  Color c{1.0f, 0.85f, 0.2f, 0.95f};
  // The two horizontal strips reach t past both sides to fill the corners; the vertical ones span
  // only the height between, so the translucent colour is not laid twice.
  g.fillRect({x0 - t, y0 - t, x1 - x0 + 2 * t, t}, c);
  g.fillRect({x0 - t, y1, x1 - x0 + 2 * t, t}, c);
  g.fillRect({x0 - t, y0, t, y1 - y0}, c);
  g.fillRect({x1, y0, t, y1 - y0}, c);
}
}  // namespace

UiSystem::UiSystem() { currentUi = this; }

UiSystem::UiSystem(RenderSystem& render, int overlayOrder) : render_(&render) {
  currentUi = this;
  // Both callbacks capture this, so the destructor has to remove the hook before the object goes
  // away.
  overlayId_ = render.addOverlay(overlayOrder, [this](Graphics& g) { draw(g); },
                                 [this](Graphics& g, FrameFingerprint& f) { fingerprint(g, f); });
}

UiSystem::~UiSystem() {
  if (render_ && overlayId_) render_->removeHook(overlayId_);
  if (currentUi == this) currentUi = nullptr;
}

UiSystem* UiSystem::current() { return currentUi; }

template <class Fn>
void walkCanvas(Canvas& c, Fn& fn) {
  Rect r = canvasRect(c);
  visit(c.gameObject(), true, r, r, Affine2{}, 1.0f, true, false, Rect{}, fn);
}

void UiSystem::walk(Canvas& c, const std::function<void(const UiNode&)>& fn) { walkCanvas(c, fn); }

void UiSystem::rasterRequests(const Scene& scene, int width, int height, std::vector<Sprite::RasterRequest>& out,
                              std::span<GameObject* const> hidden) {
  // Climbs through the parents, so hiding a panel also hides everything below it, including a
  // canvas nested inside.
  auto isHidden = [&](const GameObject* o) {
    for (; o; o = o->parent())
      if (std::find(hidden.begin(), hidden.end(), o) != hidden.end()) return true;
    return false;
  };
  for (const auto& o : scene.objects()) {
    auto* c = o->getComponent<Canvas>();
    if (!c || !c->enabled() || o->destroyed() || !o->activeInHierarchy() || isHidden(o.get())) continue;
    Affine2 toPixels = canvasToPixels(c->scaleFactor(width, height), static_cast<float>(height));
    auto request = [&](const UiNode& n) {
      if (!n.isUi || n.alpha <= 0.01f || !showsThroughClip(n) || isHidden(n.object)) return;
      Affine2 m = toPixels * n.toCanvas;
      for (auto& comp : n.object->components())
        if (auto* gr = dynamic_cast<Graphic*>(comp.get())) gr->rasterRequest(n.rect, m, out);
    };
    walkCanvas(*c, request);
  }
}

void UiSystem::draw(Graphics& g) {
  Button* focus = focused();
  Canvas::activeCanvases(canvases_);
  for (Canvas* c : canvases_) {
    float s = c->scaleFactor(g.width(), g.height());
    Affine2 toPixels = canvasToPixels(s, static_cast<float>(g.height()));
    auto drawNode = [&](const UiNode& n) {
      if (!n.isUi) return;
      // Runs before the clip test and before the slider's children are visited, so changes it
      // makes to them show in this same frame.
      if (auto* sl = n.object->getComponent<Slider>()) sl->syncFill();
      if (!showsThroughClip(n)) return;
      setClip(g, n, toPixels);
      UiDraw d{g, n.alpha, Color{}};
      Button* b = n.object->getComponent<Button>();
      // The tint reaches the graphics on the button's own object only; children are drawn with
      // their own tint.
      if (b && b->enabled()) d.tint = b->currentTint();
      Affine2 m = toPixels * n.toCanvas;
      for (auto& comp : n.object->components())
        if (auto* gr = dynamic_cast<Graphic*>(comp.get()); gr && gr->enabled()) gr->draw(d, n.rect, m);
      if (b && b == focus && n.alpha > 0.01f) drawFrame(g, n.rect, m);
    };
    walkCanvas(*c, drawNode);
  }
  // The clip is renderer state, so it is lifted here or it would also cut whatever is drawn after
  // the interface.
  if (clipOn_) SDL_RenderSetClipRect(g.sdl(), nullptr);
  clipOn_ = false;
}

// Follows the same walk as draw and adds the inputs draw uses. Anything new that alters the
// picture must be added here too, or two different frames could give the same digest.
void UiSystem::fingerprint(Graphics& g, FrameFingerprint& f) {
  Button* focus = focused();
  Canvas::activeCanvases(canvases_);
  f.add(static_cast<uint64_t>(canvases_.size()));
  for (Canvas* c : canvases_) {
    f.add(c);
    f.add(c->scaleFactor(g.width(), g.height()));
    auto addNode = [&](const UiNode& n) {
      if (!n.isUi) return;
      if (auto* sl = n.object->getComponent<Slider>()) sl->syncFill();
      f.add(n.object);
      f.add(n.rect);
      f.add(n.toCanvas.a);
      f.add(n.toCanvas.b);
      f.add(n.toCanvas.c);
      f.add(n.toCanvas.d);
      f.add(n.toCanvas.tx);
      f.add(n.toCanvas.ty);
      f.add(n.alpha);
      f.add(n.clipped);
      if (n.clipped) f.add(n.clip);
      Button* b = n.object->getComponent<Button>();
      if (b && b->enabled()) f.add(b->currentTint());
      f.add(b && b == focus);
      for (auto& comp : n.object->components())
        if (auto* gr = dynamic_cast<Graphic*>(comp.get()); gr && gr->enabled()) {
          f.add(static_cast<const void*>(gr));
          gr->fingerprint(f);
        }
    };
    walkCanvas(*c, addNode);
  }
}

void UiSystem::setClip(Graphics& g, const UiNode& n, const Affine2& toPixels) {
  if (!n.clipped) {
    if (clipOn_) SDL_RenderSetClipRect(g.sdl(), nullptr);
    clipOn_ = false;
    return;
  }
  Rect px = boundsOf(n.clip, toPixels);
  // Edges are rounded, not the width, so masks sharing an edge meet without a gap or overlap. A
  // span from 10.4 to 20.6 becomes 10 to 21, 11 wide, where rounding the width of 10.2 would give
  // 10.
  SDL_Rect r{static_cast<int>(std::lround(px.x)), static_cast<int>(std::lround(px.y)),
             static_cast<int>(std::lround(px.x + px.w)) - static_cast<int>(std::lround(px.x)),
             static_cast<int>(std::lround(px.y + px.h)) - static_cast<int>(std::lround(px.y))};
  if (clipOn_ && r.x == clipPx_.x && r.y == clipPx_.y && r.w == clipPx_.w && r.h == clipPx_.h) return;
  SDL_RenderSetClipRect(g.sdl(), &r);
  clipPx_ = r;
  clipOn_ = true;
}

// The inverse of canvasToPixels for the current screen: at scale 2 and height 1080, pixel (200,
// 980) goes back to (100, 50).
Vec2 UiSystem::toCanvas(const Canvas& c, Vec2 pixel) {
  float s = c.scaleFactor();
  return {pixel.x / s, (static_cast<float>(Screen::height()) - pixel.y) / s};
}

UiSystem::Hit UiSystem::hitAt(Vec2 pixel) const {
  auto canvases = Canvas::activeCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    Vec2 p = toCanvas(*c, pixel);
    GameObject* top = nullptr;
    walk(*c, [&](const UiNode& n) {
      if (!n.isUi || !n.blocksRaycasts) return;
      bool target = false;
      for (auto& comp : n.object->components()) {
        if (auto* gr = dynamic_cast<Graphic*>(comp.get()); gr && gr->enabled() && gr->raycastTarget) target = true;
        if (auto* b = dynamic_cast<Button*>(comp.get()); b && b->enabled()) target = true;
      }
      // The clip is in canvas units and is tested with p directly; the rectangle is in the
      // object's own space, so p is first taken back through the inverse matrix.
      if (n.clipped && !n.clip.contains(p)) return;
      // Later nodes overwrite earlier ones, so the last match, the one drawn on top, remains.
      if (target && n.rect.contains(n.toCanvas.inverse().apply(p))) top = n.object;
    });
    if (!top) continue;
    // What is on top takes the pointer; it reaches the nearest button or slider above it.
    Hit h{top, nullptr, nullptr};
    for (GameObject* o = top; o; o = o->parent()) {
      if (auto* b = o->getComponent<Button>(); b && b->enabled()) {
        // An enabled but unusable button still ends the climb: the press is swallowed instead of
        // reaching a button or slider further up.
        if (b->usable()) h.button = b;
        break;
      }
      if (auto* s = o->getComponent<Slider>(); s && s->enabled() && s->interactable) {
        h.slider = s;
        break;
      }
      if (o == &c->gameObject()) break;
    }
    return h;
  }
  return {};
}

Button* UiSystem::buttonAt(Vec2 pixel) const { return hitAt(pixel).button; }

void UiSystem::dragSlider(Slider& s, Vec2 pixel) {
  auto* rt = s.gameObject().getComponent<RectTransform>();
  Canvas* c = rt ? rt->canvas() : nullptr;
  if (!c) return;
  Rect r = rt->rect();
  Vec2 local = rt->canvasMatrix().inverse().apply(toCanvas(*c, pixel));
  // The value is the fraction of the width left of the pointer: with r.x = -100 and r.w = 200,
  // local.x = 50 gives 0.75. Past the ends it falls below 0 or above 1 and is passed on as it is.
  if (r.w > 0) s.setNormalizedValue((local.x - r.x) / r.w);
}

void UiSystem::pointerDown(int pointer, Vec2 pixel) {
  uint64_t src = holds::source(holds::kPointer, static_cast<uint64_t>(pointer));
  Hit h = hitAt(pixel);
  if (h.button) {
    holds::press(src, *h.button);
  } else if (h.slider) {
    // Held as a Ref and checked on each move, since the slider may go away in mid-drag. Moves do
    // no hit test, so a drag continues outside the slider.
    dragging_[pointer] = Ref<Slider>(h.slider);
    dragSlider(*h.slider, pixel);
  }
}

void UiSystem::pointerMove(int pointer, Vec2 pixel) {
  auto it = dragging_.find(pointer);
  if (it != dragging_.end() && it->second) dragSlider(*it->second, pixel);
}

void UiSystem::pointerUp(int pointer, Vec2 pixel) {
  dragging_.erase(pointer);
  uint64_t src = holds::source(holds::kPointer, static_cast<uint64_t>(pointer));
  // Must be read before the release, which gives up the hold. Only lifting over the same button
  // counts as a click; sliding off it cancels.
  Button* held = holds::heldBy(src);
  if (!held) {
    holds::release(src, false);
    return;
  }
  holds::release(src, buttonAt(pixel) == held);
}

void UiSystem::releaseAllPointers() {
  dragging_.clear();
  // Mouse and up to a generous number of fingers; sources that hold nothing are skipped.
  for (int p = 0; p < 64; ++p) holds::release(holds::source(holds::kPointer, static_cast<uint64_t>(p)), false);
}

bool UiSystem::reachable(const Button& b) const {
  auto* rt = b.gameObject().getComponent<RectTransform>();
  Canvas* c = rt ? rt->canvas() : nullptr;
  if (!c || !b.usable()) return false;
  Rect r = rt->rect();
  Vec2 at = rt->canvasMatrix().apply({r.x + 0.5f * r.w, r.y + 0.5f * r.h});
  float s = c->scaleFactor();
  Vec2 px{at.x * s, static_cast<float>(Screen::height()) - at.y * s};
  // A button waiting off screen (the next car's price in the strip) is out of a finger's reach.
  if (px.x < 0 || px.y < 0 || px.x >= static_cast<float>(Screen::width()) ||
      px.y >= static_cast<float>(Screen::height()))
    return false;
  // Only the centre is probed, so a button covered just there counts as unreachable even if its
  // edges show.
  return buttonAt(px) == &b;
}

std::vector<Button*> UiSystem::focusableButtons() const {
  auto canvases = Canvas::activeCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    std::vector<Button*> out;
    walk(**it, [&](const UiNode& n) {
      if (!n.isUi || n.alpha <= 0.01f || !showsThroughClip(n)) return;
      if (auto* b = n.object->getComponent<Button>(); b && b->usable()) out.push_back(b);
    });
    std::erase_if(out, [this](Button* b) { return !reachable(*b); });
    // A canvas whose buttons are all out of reach is passed over, and the search goes on to the
    // one below.
    if (!out.empty()) return out;
  }
  return {};
}

Button* UiSystem::focused() const {
  Button* b = focus_.get();
  return b && b->usable() ? b : nullptr;
}

void UiSystem::setFocus(Button* b) { focus_.reset(b); }

bool UiSystem::moveFocus(int step) {
  auto list = focusableButtons();
  if (list.empty()) {
    focus_.reset(nullptr);
    return false;
  }
  // With no usable focus this searches for null, which the list never holds, so the move starts at
  // the first or last button.
  auto it = std::find(list.begin(), list.end(), focused());
  int n = static_cast<int>(list.size());
  int i;
  if (it == list.end()) {
    i = step >= 0 ? 0 : n - 1;
  } else {
    i = static_cast<int>(it - list.begin()) + (step >= 0 ? 1 : -1);
    // The second modulo handles the negative remainder: with 4 buttons, -1 becomes 3 and 4 becomes
    // 0.
    i = ((i % n) + n) % n;
  }
  focus_.reset(list[static_cast<size_t>(i)]);
  return true;
}

bool UiSystem::clickFocused() {
  Button* b = focused();
  if (!b) return false;
  b->click();
  return true;
}

// focused() merely hides an unusable button; clearing the reference here keeps the focus from
// coming back if that button becomes usable in a later frame.
void UiSystem::endFrame(float) {
  // A focus left on a button of a canvas that went away would trap the keys.
  if (focus_.get() && !focused()) focus_.reset(nullptr);
}

}  // namespace dv
