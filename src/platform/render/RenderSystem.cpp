#include "platform/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"

namespace dv {

namespace {
RenderSystem* g_current = nullptr;
}

RenderSystem::RenderSystem(Graphics& g, Engine& engine) : g_(g), engine_(engine), skipUnchanged_(!g.headless()) {
  engine_.addSystem(this);
  g_current = this;
  list_.reserve(256);
  std::weak_ptr<int> loaded = scenesLoaded_;
  engine_.scenes().onSceneLoaded([loaded](Scene&) {
    if (auto n = loaded.lock()) ++*n;
    // The old scene is gone and the new one holds its pictures: those of the old alone go.
    Sprite::releaseUnused();
  });
}

RenderSystem::~RenderSystem() {
  engine_.removeSystem(this);
  if (g_current == this) g_current = nullptr;
}

RenderSystem* RenderSystem::current() { return g_current; }

int RenderSystem::addOverlay(int order, Overlay fn, OverlayFingerprint fingerprint) {
  int id = nextId_++;
  overlays_.push_back({id, order, std::move(fn), std::move(fingerprint)});
  std::stable_sort(overlays_.begin(), overlays_.end(),
                   [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
  return id;
}

int RenderSystem::addPreRenderHook(Hook fn) {
  int id = nextId_++;
  pre_.push_back({id, std::move(fn)});
  return id;
}

int RenderSystem::addPostRenderHook(Hook fn) {
  int id = nextId_++;
  post_.push_back({id, std::move(fn)});
  return id;
}

void RenderSystem::removeHook(int id) {
  std::erase_if(overlays_, [id](const OverlayEntry& e) { return e.id == id; });
  std::erase_if(pre_, [id](const HookEntry& e) { return e.id == id; });
  std::erase_if(post_, [id](const HookEntry& e) { return e.id == id; });
}

void RenderSystem::prepare() {
  Camera* cam = Camera::main();
  if (!cam || cam->orthographicSize <= 0) return;
  requests_.clear();
  for (Renderer* r : Renderer::enabledRenderers())
    if (!r->gameObject().destroyed() && r->isActiveAndEnabled()) r->rasterRequest(*cam, requests_);
  Sprite::prepareRasters(g_, requests_);
  Rect view = cam->viewRect();
  for (Renderer* r : Renderer::enabledRenderers()) {
    if (r->gameObject().destroyed() || !r->isActiveAndEnabled()) continue;
    Rect b = r->bounds();
    if (b.x <= view.x + view.w && view.x <= b.x + b.w && b.y <= view.y + view.h && view.y <= b.y + b.h) r->prepare(g_, *cam);
  }
  prepareDraws();
}

void RenderSystem::prepareDraws() {
  // Room for every renderer that can be switched on at once (the pools' clones made at
  // load count), and for the trails' draws.
  list_.reserve(Renderer::enabledRenderers().capacity());
  g_.prepareDrawQueue();
}

std::vector<Renderer*> RenderSystem::renderersOf(const Scene& scene) {
  std::vector<Renderer*> renderers;
  for (const auto& o : scene.objects()) {
    if (o->destroyed() || !o->activeInHierarchy()) continue;
    for (Renderer* r : o->getComponents<Renderer>())
      if (r->enabled()) renderers.push_back(r);
  }
  return renderers;
}

namespace {
bool inView(const Renderer& r, const Rect& view) {
  Rect b = r.bounds();
  return b.x <= view.x + view.w && view.x <= b.x + b.w && b.y <= view.y + view.h && view.y <= b.y + b.h;
}
}  // namespace

void RenderSystem::prepareOwnPictures(const Scene& scene, const Camera& cam) {
  if (cam.orthographicSize <= 0) return;
  Rect view = cam.viewRect();
  for (Renderer* r : renderersOf(scene))
    if (r->preparesOnItsOwn() && inView(*r, view)) r->prepare(g_, cam);
}

void RenderSystem::startPictures(const GameObject& root) {
  Camera* cam = Camera::main();
  if (!enabled_ || !cam || cam->orthographicSize <= 0) return;
  std::vector<Renderer*> renderers;
  root.getComponentsInChildren(renderers);
  for (Renderer* r : renderers)
    if (r->isActiveAndEnabled()) r->rasterRequest(*cam, aheadRequests_);
  ahead_ = Sprite::startRasters(g_, aheadRequests_);
}

void RenderSystem::prepareScene(const Scene& scene, const Camera& cam, std::span<const Sprite::RasterRequest> extra,
                                Sprite::RastersAhead* ahead) {
  if (cam.orthographicSize <= 0) return;
  requests_.clear();
  std::vector<Renderer*> renderers = renderersOf(scene);
  for (Renderer* r : renderers) r->rasterRequest(cam, requests_);
  requests_.insert(requests_.end(), extra.begin(), extra.end());
  Rect view = cam.viewRect();
  // What needs none of the requested pictures (the ground's pieces) is made while the other
  // cores draw them; the rest once they are drawn.
  Sprite::prepareRasters(g_, requests_, [&] { prepareOwnPictures(scene, cam); }, ahead);
  for (Renderer* r : renderers)
    if (!r->preparesOnItsOwn() && inView(*r, view)) r->prepare(g_, cam);
  prepareDraws();
}

uint64_t RenderSystem::fingerprint() {
  FrameFingerprint f;
  f.add(g_.width());
  f.add(g_.height());
  f.add(static_cast<int>(g_.generation()));
  Camera* cam = Camera::main();
  f.add(cam);
  if (cam) {
    f.add(cam->transform().position().xy());
    f.add(cam->orthographicSize);
    f.add(cam->backgroundColor);
    if (cam->orthographicSize > 0) {
      Rect view = cam->viewRect();
      for (Renderer* r : Renderer::enabledRenderers()) {
        if (r->gameObject().destroyed() || !r->isActiveAndEnabled()) continue;
        Rect b = r->bounds();
        if (!(b.x <= view.x + view.w && view.x <= b.x + b.w && b.y <= view.y + view.h && view.y <= b.y + b.h)) continue;
        r->fingerprint(f);
      }
    }
  }
  for (const OverlayEntry& o : overlays_) {
    f.add(o.id);
    if (!o.fingerprint) {
      f.add(static_cast<uint64_t>(framesDrawn_ + framesSkipped_));  // changes every frame
      continue;
    }
    o.fingerprint(g_, f);
  }
  return f.value();
}

void RenderSystem::render() {
  if (!enabled_) return;
  for (size_t i = 0; i < pre_.size(); ++i) pre_[i].fn();

  if (*scenesLoaded_ != preparedFor_) {
    preparedFor_ = *scenesLoaded_;
    prepareFrames_ = 3;
  }
  if (skipUnchanged_) {
    // The picture on screen stays when nothing it shows has changed; one frame a second is
    // drawn all the same, and a window that was uncovered or resized is drawn again.
    uint64_t digest = fingerprint();
    uint64_t now = SDL_GetTicks64();
    bool redraw = g_.takeRedrawRequest();
    if (haveShown_ && !redraw && prepareFrames_ == 0 && digest == shownFingerprint_ && now - shownAtMs_ < 1000) {
      ++framesSkipped_;
      for (size_t i = 0; i < post_.size(); ++i) post_[i].fn();
      return;
    }
    haveShown_ = true;
    shownFingerprint_ = digest;
    shownAtMs_ = now;
  }
  ++framesDrawn_;
  g_.beginFrame();
  if (ahead_) {
    Sprite::prepareRasters(g_, aheadRequests_, {}, ahead_.get());
    ahead_.reset();
    aheadRequests_.clear();
  }
  if (prepareFrames_ > 0) {
    --prepareFrames_;
    prepare();
  }
  Camera* cam = Camera::main();
  list_.clear();
  // As many as can be switched on: grows only after more renderers were made than ever.
  list_.reserve(Renderer::enabledRenderers().capacity());
  if (cam && cam->orthographicSize > 0) {
    Rect view = cam->viewRect();
    for (Renderer* r : Renderer::enabledRenderers()) {
      if (r->gameObject().destroyed() || !r->isActiveAndEnabled()) continue;
      Rect b = r->bounds();
      if (!(b.x <= view.x + view.w && view.x <= b.x + b.w && b.y <= view.y + view.h && view.y <= b.y + b.h)) continue;
      list_.push_back({r->layerIndex(), r->sortingOrder, r->transform().position().z, r->serial(), r});
    }
    std::sort(list_.begin(), list_.end(), [](const Entry& a, const Entry& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      if (a.z != b.z) return a.z > b.z;  // farther first
      return a.serial < b.serial;
    });
    // What each renderer paints opaque hides what the ones before it would draw there (the
    // sky hides the clear, the near hills the far ones, the ground the hills behind it).
    if (g_.softwareFrame())
      for (size_t i = 0; i < list_.size(); ++i) {
        g_.setDrawDepth(static_cast<int>(i) + 1);
        list_[i].r->cover(g_, *cam);
      }
  }
  g_.setDrawDepth(0);
  g_.clear(cam ? cam->backgroundColor : Color{0, 0, 0, 1});
  for (size_t i = 0; i < list_.size(); ++i) {
    g_.setDrawDepth(static_cast<int>(i) + 1);
    list_[i].r->draw(g_, *cam);
  }
  g_.setDrawDepth(SoftwareFrame::kTop);
  drawnLastFrame_ = static_cast<int>(list_.size());

  for (size_t i = 0; i < overlays_.size(); ++i) overlays_[i].fn(g_);
  for (size_t i = 0; i < post_.size(); ++i) post_[i].fn();
  g_.present();
}

}  // namespace dv
