#include "platform/render/TerrainRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/CanvasGeometry.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"

namespace dv {

namespace {
// Pieces kept beyond those in view, so that driving back and forth does not redraw them.
constexpr int kSparePieces = 16;
// Room for the triangles of one piece (a piece of the levels' ground takes a few hundred
// corners), so that drawing a piece makes no heap call.
constexpr size_t kPieceVertices = 4096;
}  // namespace

TerrainRenderer::TerrainRenderer(const TerrainRenderer& o)
    : Renderer(o),
      bottomY(o.bottomY),
      fillSprite(o.fillSprite),
      fillTileSize(o.fillTileSize),
      fillTint(o.fillTint),
      topColor(o.topColor),
      bottomColor(o.bottomColor),
      edgeSprite(o.edgeSprite),
      edgeThickness(o.edgeThickness),
      edgeLift(o.edgeLift),
      edgeTint(o.edgeTint),
      surface_(o.surface_),
      arc_(o.arc_),
      normals_(o.normals_),
      maxY_(o.maxY_) {}

TerrainRenderer::~TerrainRenderer() {
  releasePieces();
  if (fillPicture_) SDL_FreeSurface(fillPicture_);
  if (edgePicture_) SDL_FreeSurface(edgePicture_);
}

TerrainRenderer::Workspace::~Workspace() {
  if (canvas) SDL_FreeSurface(canvas);
}

bool TerrainRenderer::Workspace::make() {
  if (canvas) return true;
  canvas = SDL_CreateRGBSurfaceWithFormat(0, kPiece, kPiece, 32, SDL_PIXELFORMAT_RGBA32);
  if (!canvas) {
    log::error("render: cannot draw the ground: {}", SDL_GetError());
    return false;
  }
  verts.reserve(kPieceVertices);
  indices.reserve(kPieceVertices / 4 * 6);
  cuts.reserve(kPieceVertices / 4);
  return true;
}

void TerrainRenderer::releasePieces() {
  finishAhead();
  Graphics* g = Graphics::current();
  bool live = g && g->generation() == pieceGeneration_;
  for (Piece& p : pieces_) {
    if (live)
      p.textures.destroy();
    else
      p.textures.forget();
  }
  pieces_.clear();
}

void TerrainRenderer::setSurface(std::vector<Vec2> points) {
  finishAhead();
  surface_ = std::move(points);
  for (Piece& p : pieces_) p.ready = false;
  std::sort(surface_.begin(), surface_.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
  arc_.assign(surface_.size(), 0);
  normals_.assign(surface_.size(), Vec2{0, 1});
  maxY_ = bottomY;
  for (size_t i = 0; i < surface_.size(); ++i) {
    maxY_ = std::max(maxY_, surface_[i].y);
    if (i > 0) arc_[i] = arc_[i - 1] + (surface_[i] - surface_[i - 1]).length();
  }
  for (size_t i = 0; i < surface_.size(); ++i) {
    Vec2 n{};
    auto segNormal = [&](size_t a) {
      Vec2 d = (surface_[a + 1] - surface_[a]).normalized();
      return Vec2{-d.y, d.x};
    };
    if (i > 0) n += segNormal(i - 1);
    if (i + 1 < surface_.size()) n += segNormal(i);
    normals_[i] = n.length() > 1e-6f ? n.normalized() : Vec2{0, 1};
  }
}

float TerrainRenderer::heightAt(float x) const {
  if (surface_.empty()) return bottomY;
  if (x <= surface_.front().x) return surface_.front().y;
  if (x >= surface_.back().x) return surface_.back().y;
  auto it = std::lower_bound(surface_.begin(), surface_.end(), x, [](Vec2 p, float v) { return p.x < v; });
  size_t i = static_cast<size_t>(it - surface_.begin());
  Vec2 a = surface_[i - 1], b = surface_[i];
  float t = b.x > a.x ? (x - a.x) / (b.x - a.x) : 0;
  return lerp(a.y, b.y, t);
}

Rect TerrainRenderer::bounds() const {
  if (surface_.empty()) return Rect{0, bottomY, 0, 0};
  float top = maxY_ + std::max(0.0f, edgeSprite ? edgeLift : 0.0f);
  return Rect{surface_.front().x, bottomY, surface_.back().x - surface_.front().x, top - bottomY};
}

void TerrainRenderer::vertex(Workspace& w, const Mapping& m, Vec2 world, SDL_Color c, float u, float v) {
  // Whole pixels: upright quads are copied as rectangles, which would leave one-pixel
  // cracks between neighbouring tiles at fractional positions.
  Vec2 p{std::round((world.x - m.left) * m.ppu), std::round((m.top - world.y) * m.ppu)};
  // Texture coordinates a rounding error outside 0..1 are held to the picture.
  w.verts.push_back({{p.x, p.y}, c, {clamp01(u), clamp01(v)}});
}

void TerrainRenderer::quad(Workspace& w, const Mapping& m, Vec2 a, Vec2 b, Vec2 c, Vec2 d, SDL_Color k, Vec2 uvA,
                           Vec2 uvB, Vec2 uvC, Vec2 uvD) {
  int base = static_cast<int>(w.verts.size());
  vertex(w, m, a, k, uvA.x, uvA.y);
  vertex(w, m, b, k, uvB.x, uvB.y);
  vertex(w, m, c, k, uvC.x, uvC.y);
  vertex(w, m, d, k, uvD.x, uvD.y);
  for (int i : {0, 1, 2, 0, 2, 3}) w.indices.push_back(base + i);
}

bool TerrainRenderer::segments(float x0, float x1, size_t& first, size_t& last) const {
  if (surface_.size() < 2) return false;
  auto lo = std::lower_bound(surface_.begin(), surface_.end(), x0, [](Vec2 p, float v) { return p.x < v; });
  auto hi = std::upper_bound(surface_.begin(), surface_.end(), x1, [](float v, Vec2 p) { return v < p.x; });
  first = lo == surface_.begin() ? 0 : static_cast<size_t>(lo - surface_.begin()) - 1;
  last = std::min(surface_.size() - 1, static_cast<size_t>(hi - surface_.begin()));
  return first < last;
}

void TerrainRenderer::draw(Graphics& g, const Camera& cam) {
  if (!covered_) startWalk();
  covered_ = false;
  if (surface_.size() < 2) return;
  walkPieces(g, cam, Walk::Copy);
}

void TerrainRenderer::cover(Graphics& g, const Camera& cam) {
  // The frame's walk starts here; its draw walks the same pieces.
  startWalk();
  covered_ = true;
  if (surface_.size() < 2) return;
  walkPieces(g, cam, Walk::Cover);
}

void TerrainRenderer::startWalk() {
  lastVertices_ = std::exchange(takenVertices_, 0);
  lastPieces_ = std::exchange(takenAhead_, 0);
  ++frame_;
}

void TerrainRenderer::prepare(Graphics& g, const Camera& cam) {
  if (surface_.size() < 2) return;
  // The pool of pieces first, so that none moves while the walk hands pieces out.
  float ppu = cam.pixelsPerUnit();
  if (ppu > 0 && startCanvas(g, ppu)) growPieces(g);
  takeAhead(false);
  walkPieces(g, cam, Walk::Prepare);
}

int TerrainRenderer::piecesNeeded(const Graphics& g) const {
  return (g.width() / kPiece + 2) * (g.height() / kPiece + 2) + kSparePieces;
}

void TerrainRenderer::growPieces(Graphics& g) {
  int needed = piecesNeeded(g);
  if (static_cast<size_t>(needed) > pieces_.capacity()) {
    // The pieces move.
    finishAhead();
    g.drawRecorded();
  }
  pieces_.reserve(static_cast<size_t>(needed));
  while (static_cast<int>(pieces_.size()) < needed) {
    Piece& p = pieces_.emplace_back();
    // On no place of the grid, and let go longest ago: the first to take a new place.
    p.col = p.row = std::numeric_limits<int>::min();
    p.lastUse = 0;
  }
  const bool onProcessor = g.softwareFrame() != nullptr;
  // The room of the pieces drawn ahead, made with the rest while the level loads.
  if (onProcessor && g.workers() && g.workers()->threads() > 0 && !ahead_) {
    spaceCount_ = g.workers()->threads() + 1;
    spaces_ = std::make_unique<Workspace[]>(static_cast<size_t>(spaceCount_));
    bool made = true;
    for (int i = 0; i < spaceCount_; ++i) made = spaces_[static_cast<size_t>(i)].make() && made;
    if (made) {
      ahead_ = std::make_unique<Ahead[]>(kPiecesAhead);
      for (int i = 0; i < kPiecesAhead; ++i) {
        Ahead& a = ahead_[static_cast<size_t>(i)];
        a.owner = this;
        a.task.work = paintAhead;
        a.task.context = &a;
      }
    }
  }
  for (Piece& p : pieces_) {
    p.bands.reserveRows(kPiece, kPiece);
    // A frame on the processor copies the piece's own premultiplied pixels; a renderer's
    // frame copies its textures.
    if (onProcessor) p.textures.reserveFramePixels(static_cast<size_t>(kPiece) * kPiece);
    else
      for (int kind : {0, static_cast<int>(PictureTextures::kBlended)}) pieceTexture(g, p, kind);
  }
}

bool TerrainRenderer::pieceTexture(Graphics& g, Piece& p, int kind) {
  SDL_Texture*& tex = p.textures.kinds[kind];
  if (tex) return true;
  tex = SDL_CreateTexture(g.sdl(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, kPiece, kPiece);
  if (!tex) {
    log::error("render: cannot make a piece of ground: {}", SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(tex, kind ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  return true;
}

bool TerrainRenderer::startCanvas(Graphics& g, float ppu) {
  if (pieceGeneration_ != g.generation()) {
    finishAhead();
    pieces_.clear();  // the old renderer took their textures along
    pieceGeneration_ = g.generation();
  }
  if (!main_.make()) return false;
  if (ppu == piecePpu_ && (fillPicture_ || !fillSprite) && (edgePicture_ || !edgeSprite)) return true;
  // A new pixel scale: the pictures at their new size, and every piece again.
  finishAhead();
  piecePpu_ = ppu;
  for (Piece& p : pieces_) p.ready = false;
  auto make = [&](const std::shared_ptr<Sprite>& sprite, SDL_Surface*& picture, Vec2 size) {
    if (picture) SDL_FreeSurface(picture);
    picture = nullptr;
    if (!sprite) return;
    int pw = 0, ph = 0;
    lookPixels(size.x, size.y, ppu, pw, ph);
    // The ground's own copy: the sprite's cache may let its raster go.
    if (SDL_Surface* s = sprite->rasterSurface(g, pw, ph)) picture = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  };
  make(fillSprite, fillPicture_, fillLook());
  make(edgeSprite, edgePicture_, edgeLook());
  return true;
}

void TerrainRenderer::lookPixels(float w, float h, float ppu, int& pw, int& ph) {
  // A little larger than drawn, as the ground always drew it: picture rectangles are
  // read from whole pixels rounded down.
  pw = Sprite::bucketWidth(static_cast<int>(std::ceil(w * ppu)) + 1);
  ph = std::max(1, static_cast<int>(std::lround(pw * h / w)));
}

Vec2 TerrainRenderer::fillLook() const { return {std::max(0.01f, fillTileSize.x), std::max(0.01f, fillTileSize.y)}; }

Vec2 TerrainRenderer::edgeLook() const {
  return {std::max(0.01f, edgeThickness * (edgeSprite ? edgeSprite->aspect() : 1.0f)), std::max(0.01f, edgeThickness)};
}

void TerrainRenderer::lookRequests(const Camera& cam, std::vector<Sprite::RasterRequest>& out) const {
  float ppu = cam.pixelsPerUnit();
  if (ppu <= 0) return;
  const std::pair<const std::shared_ptr<Sprite>&, Vec2> looks[] = {{fillSprite, fillLook()}, {edgeSprite, edgeLook()}};
  for (const auto& [sprite, size] : looks) {
    if (!sprite) continue;
    Sprite::RasterRequest q{sprite.get()};
    lookPixels(size.x, size.y, ppu, q.width, q.height);
    q.whole = true;
    out.push_back(q);
  }
}

template <typename Visit>
void TerrainRenderer::visitPieces(const Rect& area, float side, Visit&& visit) const {
  float lift = edgeSprite && edgeThickness > 0 ? std::max(0.0f, edgeLift) : 0.0f;
  float reach = edgeSprite && edgeThickness > 0 ? edgeThickness + std::fabs(edgeLift) : 0.0f;
  int col0 = static_cast<int>(std::floor(area.x / side)), col1 = static_cast<int>(std::floor((area.x + area.w) / side));
  float areaTop = area.y + area.h;
  float bottom = std::max(bottomY, area.y);
  for (int col = col0; col <= col1; ++col) {
    float x0 = static_cast<float>(col) * side, x1 = x0 + side;
    size_t first = 0, last = 0;
    if (!segments(x0 - reach, x1 + reach, first, last)) continue;
    float top = bottomY;
    for (size_t i = first; i <= last; ++i) top = std::max(top, surface_[i].y);
    top = std::min(top + lift + reach, areaTop);
    if (top <= bottom) continue;
    int row0 = static_cast<int>(std::floor(bottom / side)), row1 = static_cast<int>(std::floor(top / side));
    for (int row = row0; row <= row1; ++row)
      if (!visit(col, row)) return;
  }
}

void TerrainRenderer::walkPieces(Graphics& g, const Camera& cam, Walk walk) {
  float ppu = cam.pixelsPerUnit();
  if (ppu <= 0 || !startCanvas(g, ppu)) return;
  const float side = static_cast<float>(kPiece) / ppu;  // world units
  // A ground drawn without a load's preparation (made in a live scene) fills its pool here.
  if (walk != Walk::Prepare && pieces_.capacity() < static_cast<size_t>(piecesNeeded(g))) growPieces(g);
  Vec2 topLeft = cam.worldToPixel({0, 0});
  visitPieces(cam.viewRect(), side, [&](int col, int row) {
    Piece* p = piece(g, col, row);
    if (!p) return false;
    if (p->painting) {
      // A load's walk leaves it to its thread; a frame takes it.
      if (walk == Walk::Prepare) return true;
      takePainted(*p);
    }
    // A load hands the pieces in view to the worker threads, which draw them while it goes on.
    if (!p->ready && !(walk == Walk::Prepare && postPiece(g, *p))) {
      drawPiece(g, *p);
      if (walk != Walk::Prepare) ++piecesDrawnByFrames_;
    }
    if (walk == Walk::Prepare || p->bands.bands().empty()) return true;
    // Pieces sit on the world grid: their corners are whole pixels apart.
    int px = static_cast<int>(std::lround(topLeft.x + static_cast<float>(col * kPiece)));
    int py = static_cast<int>(std::lround(topLeft.y - static_cast<float>((row + 1) * kPiece)));
    if (walk == Walk::Cover)
      g.coverPicture(p->bands, px, py, false, false, Color{1, 1, 1, 1});
    else
      g.drawPicture(p->textures, p->bands, px, py, false, false, Color{1, 1, 1, 1});
    return true;
  });
}

void TerrainRenderer::update() {
  Graphics* g = Graphics::current();
  Camera* cam = Camera::main();
  // Nothing before the ground's first drawn frame, nor on SDL's renderer.
  if (!ahead_ || !g || !cam || g->generation() != pieceGeneration_ || surface_.size() < 2) return;
  takeAhead(false);
  // Frames that are not drawn (a run simulated headless) need no pieces.
  if (RenderSystem* render = RenderSystem::current(); render && render->enabled()) lookAhead(*g, *cam, kPostsPerFrame);
}

void TerrainRenderer::lookAhead(Graphics& g, const Camera& cam, int most) {
  float ppu = cam.pixelsPerUnit();
  if (!ahead_ || ppu <= 0 || ppu != piecePpu_ || g.generation() != pieceGeneration_) return;
  // One piece beyond the view on every side: the car cannot cross a piece between frames.
  const float side = static_cast<float>(kPiece) / ppu;
  Rect view = cam.viewRect();
  Rect around{view.x - side, view.y - side, view.w + 2 * side, view.h + 2 * side};
  // The pieces there are kept, then the places without one get one.
  auto have = [&](int col, int row) {
    for (Piece& p : pieces_)
      if (p.col == col && p.row == row && (p.ready || p.painting)) {
        p.lastUse = frame_;
        return true;
      }
    return false;
  };
  visitPieces(around, side, [&](int col, int row) {
    have(col, row);
    return true;
  });
  visitPieces(around, side, [&](int col, int row) {
    if (have(col, row)) return true;
    Piece* p = spare(col, row);
    return p && postPiece(g, *p) && --most > 0;
  });
}

TerrainRenderer::Piece* TerrainRenderer::spare(int col, int row) {
  Piece* oldest = nullptr;
  for (Piece& p : pieces_)
    if (!p.painting && p.lastUse < frame_ && (!oldest || p.lastUse < oldest->lastUse)) oldest = &p;
  if (!oldest) return nullptr;
  oldest->col = col;
  oldest->row = row;
  oldest->lastUse = frame_;
  oldest->ready = false;
  return oldest;
}

bool TerrainRenderer::postPiece(Graphics& g, Piece& p) {
  WorkerPool* pool = g.workers();
  const SoftwareFrame* frame = g.softwareFrame();
  if (!ahead_ || !pool || (!frame && g.processorLayout() == SoftwareFrame::Layout::None)) return false;
  for (int i = 0; i < kPiecesAhead; ++i) {
    Ahead& a = ahead_[static_cast<size_t>(i)];
    if (a.piece || a.task.pending()) continue;
    // What the frame kept of this piece is drawn before its pixels change (nothing, between
    // frames, where pieces are handed out).
    g.drawRecorded();
    a.piece = &p;
    a.layout = frame ? frame->layout() : g.processorLayout();
    a.pool = pool;
    p.painting = true;
    if (pool->post(a.task)) return true;
    a.piece = nullptr;
    p.painting = false;
    return false;
  }
  return false;
}

void TerrainRenderer::paintAhead(void* ahead) {
  Ahead& a = *static_cast<Ahead*>(ahead);
  Piece& p = *a.piece;
  // At most one task a thread runs at once, and there is a workspace for each thread.
  Workspace* w = nullptr;
  for (int i = 0; !w; i = (i + 1) % a.owner->spaceCount_)
    if (!a.owner->spaces_[static_cast<size_t>(i)].taken.exchange(true, std::memory_order_acquire))
      w = &a.owner->spaces_[static_cast<size_t>(i)];
  a.owner->paint(*w, p.col, p.row);
  a.vertices = w->vertices;
  p.bands.analyse(*w->canvas);
  p.textures.setUnreadFramePixels(*w->canvas, a.layout);
  w->taken.store(false, std::memory_order_release);
}

void TerrainRenderer::takeAhead(bool wait) {
  if (!ahead_) return;
  for (int i = 0; i < kPiecesAhead; ++i) {
    Ahead& a = ahead_[static_cast<size_t>(i)];
    if (!a.piece || (!wait && a.task.pending())) continue;
    // A pool replaced or gone ran what it held first, so a pending task's pool is alive.
    if (a.task.pending()) a.pool->finish(a.task);
    a.piece->painting = false;
    a.piece->ready = true;
    a.piece = nullptr;
    takenVertices_ += a.vertices;
    ++takenAhead_;
    ++piecesAhead_;
  }
}

void TerrainRenderer::takePainted(Piece& p) {
  for (int i = 0; i < kPiecesAhead; ++i) {
    Ahead& a = ahead_[static_cast<size_t>(i)];
    if (a.piece != &p) continue;
    if (a.task.pending()) a.pool->finish(a.task);
    // Its pixels change under the frame's kept draws of other pieces only: none read it.
    p.painting = false;
    p.ready = true;
    a.piece = nullptr;
    lastVertices_ += a.vertices;
    ++lastPieces_;
    ++piecesAhead_;
    return;
  }
}

TerrainRenderer::Piece* TerrainRenderer::piece(Graphics& g, int col, int row) {
  Piece* oldest = nullptr;
  for (Piece& p : pieces_) {
    if (p.col == col && p.row == row) {
      p.lastUse = frame_;
      return &p;
    }
    if (!p.painting && p.lastUse != frame_ && (!oldest || p.lastUse < oldest->lastUse)) oldest = &p;
  }
  // A new piece: the pool grows to what the view needs plus a few spares, then pieces
  // let go longest ago take the new places.
  int needed = piecesNeeded(g);
  Piece* p = oldest;
  if (static_cast<int>(pieces_.size()) < needed || !p) {
    // A pool that moves takes along the pieces a software frame's kept draws read, and the
    // pieces being drawn ahead.
    if (pieces_.size() == pieces_.capacity()) {
      finishAhead();
      g.drawRecorded();
    }
    pieces_.push_back({});
    p = &pieces_.back();
  }
  p->col = col;
  p->row = row;
  p->lastUse = frame_;
  p->ready = false;
  return p;
}

void TerrainRenderer::paint(Workspace& w, int col, int row) const {
  const float side = static_cast<float>(kPiece) / piecePpu_;
  Mapping m{static_cast<float>(col) * side, static_cast<float>(row + 1) * side, piecePpu_};
  float pieceBottom = static_cast<float>(row) * side;
  SDL_FillRect(w.canvas, nullptr, 0);
  w.vertices = 0;
  float reach = edgeSprite && edgeThickness > 0 ? edgeThickness + std::fabs(edgeLift) : 0.0f;
  size_t first = 0, last = 0;
  float margin = 2 / piecePpu_;
  if (segments(m.left - margin, m.left + side + margin, first, last)) {
    w.verts.clear();
    w.indices.clear();
    float bottom = std::max(bottomY, pieceBottom - margin);
    if (fillSprite)
      buildTiles(w, m, first, last, bottom);
    else
      buildGradient(w, m, first, last, bottom);
    w.vertices += static_cast<int>(w.verts.size());
    if (!fillSprite || fillPicture_) canvas_geometry::draw(*w.canvas, fillPicture_, w.verts, w.indices);
  }
  if (edgeSprite && edgePicture_ && edgeThickness > 0 && segments(m.left - reach, m.left + side + reach, first, last)) {
    w.verts.clear();
    w.indices.clear();
    buildEdge(w, m, first, last);
    w.vertices += static_cast<int>(w.verts.size());
    canvas_geometry::draw(*w.canvas, edgePicture_, w.verts, w.indices);
  }
}

void TerrainRenderer::drawPiece(Graphics& g, Piece& p) {
  paint(main_, p.col, p.row);
  lastVertices_ += main_.vertices;
  SDL_Surface& canvas = *main_.canvas;
  g.drawRecorded();  // a kept draw or cover mark of this piece reads its bands as they were
  p.bands.analyse(canvas);
  if (const SoftwareFrame* frame = g.softwareFrame()) {
    // A frame on the processor copies the premultiplied pixels.
    p.textures.setFramePixels(canvas, frame->layout());
    p.ready = true;
    ++lastPieces_;
    return;
  }
  bool opaque = false, blended = false;
  for (const PixelBands::Band& b : p.bands.bands()) (b.opaque ? opaque : blended) = true;
  // Each kind of copy has its own texture, so no copy switches a texture's blending.
  for (int kind : {0, static_cast<int>(PictureTextures::kBlended)}) {
    if (!(kind ? blended : opaque)) continue;
    if (!pieceTexture(g, p, kind)) continue;
    SDL_UpdateTexture(p.textures.kinds[kind], nullptr, canvas.pixels, canvas.pitch);
  }
  p.ready = true;
  ++lastPieces_;
}

void TerrainRenderer::buildGradient(Workspace& w, const Mapping& m, size_t first, size_t last, float viewBottom) const {
  float span = std::max(1e-3f, maxY_ - bottomY);
  auto colourAt = [&](float y) {
    float t = clamp01((y - bottomY) / span);
    return toSdlColor(Color{lerp(bottomColor.r, topColor.r, t), lerp(bottomColor.g, topColor.g, t),
                            lerp(bottomColor.b, topColor.b, t), lerp(bottomColor.a, topColor.a, t)});
  };
  for (size_t i = first; i < last; ++i) {
    Vec2 a = surface_[i], b = surface_[i + 1];
    if (a.y <= viewBottom && b.y <= viewBottom) continue;
    int base = static_cast<int>(w.verts.size());
    vertex(w, m, a, colourAt(a.y), 0, 0);
    vertex(w, m, b, colourAt(b.y), 0, 0);
    vertex(w, m, {b.x, viewBottom}, colourAt(viewBottom), 0, 0);
    vertex(w, m, {a.x, viewBottom}, colourAt(viewBottom), 0, 0);
    for (int k : {0, 1, 2, 0, 2, 3}) w.indices.push_back(base + k);
  }
}

void TerrainRenderer::buildTiles(Workspace& w, const Mapping& m, size_t first, size_t last, float viewBottom) const {
  float tw = std::max(0.01f, fillTileSize.x), th = std::max(0.01f, fillTileSize.y);
  SDL_Color k = toSdlColor(fillTint);
  int rowStart = static_cast<int>(std::floor(viewBottom / th));
  for (size_t i = first; i < last; ++i) {
    Vec2 a = surface_[i], b = surface_[i + 1];
    if (b.x <= a.x) continue;
    auto lineY = [&](float x) { return lerp(a.y, b.y, (x - a.x) / (b.x - a.x)); };
    // Cut the segment where a tile column starts or the surface crosses a tile row, so that
    // every piece sits in one column and its top in one row (SDL does not wrap UVs).
    w.cuts.clear();
    w.cuts.push_back(a.x);
    w.cuts.push_back(b.x);
    for (float x = (std::floor(a.x / tw) + 1) * tw; x < b.x; x += tw) w.cuts.push_back(x);
    if (a.y != b.y) {
      float ylo = std::min(a.y, b.y), yhi = std::max(a.y, b.y);
      for (float y = (std::floor(ylo / th) + 1) * th; y < yhi; y += th)
        w.cuts.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(w.cuts.begin(), w.cuts.end());
    for (size_t c = 0; c + 1 < w.cuts.size(); ++c) {
      float xa = w.cuts[c], xb = w.cuts[c + 1];
      if (xb - xa < 1e-5f) continue;
      float ya = lineY(xa), yb = lineY(xb);
      float mid = 0.5f * (ya + yb);
      if (mid <= viewBottom) continue;
      float col = std::floor(0.5f * (xa + xb) / tw);
      float ua = xa / tw - col, ub = xb / tw - col;
      int topRow = static_cast<int>(std::floor(mid / th));
      for (int r = rowStart; r <= topRow; ++r) {
        float rb = r * th;
        float yBottom = std::max(rb, viewBottom);
        float topA = r < topRow ? rb + th : ya, topB = r < topRow ? rb + th : yb;
        if (topA <= yBottom && topB <= yBottom) continue;
        auto v = [&](float y) { return 1 - (y - rb) / th; };
        quad(w, m, {xa, topA}, {xb, topB}, {xb, yBottom}, {xa, yBottom}, k, {ua, v(topA)}, {ub, v(topB)},
             {ub, v(yBottom)}, {ua, v(yBottom)});
      }
    }
  }
}

void TerrainRenderer::buildEdge(Workspace& w, const Mapping& m, size_t first, size_t last) const {
  float tileLen = std::max(0.01f, edgeThickness * edgeSprite->aspect());
  SDL_Color k8 = toSdlColor(edgeTint);
  for (size_t i = first; i < last; ++i) {
    float s0 = arc_[i], s1 = arc_[i + 1];
    if (s1 - s0 < 1e-6f) continue;
    auto at = [&](float s, Vec2& top, Vec2& bottom) {
      float t = (s - s0) / (s1 - s0);
      Vec2 p = lerp(surface_[i], surface_[i + 1], t);
      Vec2 n = lerp(normals_[i], normals_[i + 1], t).normalized();
      top = p + n * edgeLift;
      bottom = top - n * edgeThickness;
    };
    // One quad per repeat of the picture along the surface; counting repeats by index
    // keeps the walk moving when a boundary rounds back onto itself.
    float s = s0;
    for (double k = std::floor(s0 / tileLen); s < s1; k += 1) {
      float tileStart = static_cast<float>(k * tileLen);
      float e = std::min(s1, static_cast<float>((k + 1) * tileLen));
      if (e <= s) continue;
      float u0 = clamp01((s - tileStart) / tileLen), u1 = clamp01((e - tileStart) / tileLen);
      Vec2 ta, ba, tb, bb;
      at(s, ta, ba);
      at(e, tb, bb);
      quad(w, m, ta, tb, bb, ba, k8, {u0, 0}, {u1, 0}, {u1, 1}, {u0, 1});
      s = e;
    }
  }
}

void TerrainRenderer::fingerprint(FrameFingerprint& f) const {
  Renderer::fingerprint(f);
  f.add(static_cast<uint64_t>(surface_.size()));
  f.add(fillSprite.get());
  f.add(edgeSprite.get());
  // Pieces waiting to be drawn again (a new surface) change the picture.
  for (const Piece& p : pieces_) f.add(p.ready);
}

}  // namespace dv
