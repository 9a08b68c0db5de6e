#pragma once
// Draws the world of the live scenes through the main camera, then the overlays (the UI),
// and shows the frame. Physics and UI hook in around the world drawing.
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/FrameFingerprint.h"
#include "platform/render/Sprite.h"

namespace dv {

class Camera;
class Graphics;
class Renderer;
class Scene;

class RenderSystem : public EngineSystem {
 public:
  /// Draws into g and hooks itself into the engine's frame until destroyed.
  explicit RenderSystem(Graphics& g, Engine& engine = Engine::get());
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  /// The render system in use, or null.
  static RenderSystem* current();

  Graphics& graphics() { return g_; }
  /// Turns drawing off (headless runs that only need the logic); visibility tests still work.
  void setEnabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }

  using Hook = std::function<void()>;
  using Overlay = std::function<void(Graphics&)>;
  using OverlayFingerprint = std::function<void(Graphics&, FrameFingerprint&)>;
  /// Drawn after the world, lower order first. Returns an id for removeHook. An overlay
  /// without a fingerprint counts as changing every frame.
  int addOverlay(int order, Overlay fn, OverlayFingerprint fingerprint = {});
  /// Before the world is gathered (e.g. bodies moved to their pose between physics steps)
  /// and after everything is drawn (moved back).
  int addPreRenderHook(Hook fn);
  int addPostRenderHook(Hook fn);
  void removeHook(int id);

  void render() override;

  /// Frames that would show the same picture as the one on screen are not drawn (at least
  /// one is drawn a second all the same). On for windows; headless targets draw every
  /// frame they are enabled for.
  void setSkipUnchanged(bool on) { skipUnchanged_ = on; }
  bool skipUnchanged() const { return skipUnchanged_; }
  /// Frames drawn and frames left out because nothing changed, since the start.
  long framesDrawn() const { return framesDrawn_; }
  long framesSkipped() const { return framesSkipped_; }
  /// The digest of what the next frame would show (world and overlays).
  uint64_t fingerprint();
  /// Renderers drawn in the last frame (after the view test).
  int drawnLastFrame() const { return drawnLastFrame_; }
  /// Makes every sprite raster the live scenes' renderers will need, on all cores, and
  /// the pieces the visible ones draw from. Runs by itself in the first frames drawn after
  /// a scene loads (objects made by the scene's start join in the frame after it).
  void prepare();
  /// The same for a scene that is still being built (its objects not awake yet), drawn
  /// through its camera: the rasters its renderers and the extra requests need, and the
  /// pieces of the renderers in view. A scene's load runs it as one of its steps, so that
  /// its first frame draws from pictures already made. Pictures started ahead for it
  /// (Sprite::startRasters) are taken from `ahead`.
  void prepareScene(const Scene& scene, const Camera& cam, std::span<const Sprite::RasterRequest> extra = {},
                    Sprite::RastersAhead* ahead = nullptr);
  /// Of a scene being built, the pieces of the renderers in view that draw from pictures of
  /// their own (the ground), which no raster request asks for: a load makes them on this
  /// thread while the other cores draw its pictures. prepareScene makes what is left of them.
  void prepareOwnPictures(const Scene& scene, const Camera& cam);
  /// Starts the other cores on the pictures of a tree made during a frame (a level's car,
  /// made by the level's start): they draw while the frame's steps run, and the frame's
  /// drawing takes them, waiting for what is not done. Nothing when nothing is drawn.
  void startPictures(const GameObject& root);

 private:
  struct Entry {
    int layer;
    int order;
    float z;
    uint64_t serial;
    Renderer* r;
  };
  struct OverlayEntry { int id; int order; Overlay fn; OverlayFingerprint fingerprint; };
  struct HookEntry { int id; Hook fn; };

  Graphics& g_;
  Engine& engine_;
  bool enabled_ = true;
  int nextId_ = 1;
  int drawnLastFrame_ = 0;
  /// What any frame's draws need ahead: room in the draw list and the renderer's queue.
  void prepareDraws();
  /// The enabled renderers of a scene's active objects.
  static std::vector<Renderer*> renderersOf(const Scene& scene);
  std::vector<Entry> list_;  // reused every frame
  std::vector<Sprite::RasterRequest> requests_;
  /// Pictures started by startPictures, taken by the next drawn frame.
  std::vector<Sprite::RasterRequest> aheadRequests_;
  std::shared_ptr<Sprite::RastersAhead> ahead_;
  std::shared_ptr<int> scenesLoaded_ = std::make_shared<int>(0);
  int preparedFor_ = 0;
  int prepareFrames_ = 0;
  std::vector<OverlayEntry> overlays_;
  bool skipUnchanged_ = false;
  bool haveShown_ = false;
  uint64_t shownFingerprint_ = 0;
  uint64_t shownAtMs_ = 0;
  long framesDrawn_ = 0, framesSkipped_ = 0;
  std::vector<HookEntry> pre_, post_;
};

}  // namespace dv
