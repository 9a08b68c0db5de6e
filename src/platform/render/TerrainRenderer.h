#pragma once
// The ground of a level: a polyline of surface points (world units, left to right) filled
// down to bottomY, with a textured edge strip (grass, dirt) laid along the surface. The
// ground is drawn once into square pieces on a world-aligned grid, and a frame copies the
// pieces in view (the ones fully inside the ground without blending); a piece is drawn
// again only when it comes into view after it was let go, or the pixel scale changes.
// Pieces about to come into view (those around the view, and at a load those in it) are
// drawn ahead on the frame's worker threads between frames, so no frame waits for one.
#include <SDL.h>

#include <atomic>
#include <memory>
#include <vector>

#include "platform/core/WorkerPool.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace dv {

class TerrainRenderer : public Renderer {
 public:
  DV_CLONEABLE(TerrainRenderer)

  float bottomY = -30;
  /// Body: a tiled picture of fillTileSize world units per tile, or without one a vertical
  /// gradient from topColor (at the highest surface point) to bottomColor (at bottomY).
  std::shared_ptr<Sprite> fillSprite;
  Vec2 fillTileSize{4, 4};
  Color fillTint{1, 1, 1, 1};
  Color topColor = Color::rgba8(120, 84, 52);
  Color bottomColor = Color::rgba8(62, 42, 28);
  /// Edge: a strip edgeThickness thick whose top edge is edgeLift above the surface; the
  /// picture repeats along the surface every edgeThickness x its aspect.
  std::shared_ptr<Sprite> edgeSprite;
  float edgeThickness = 0.6f;
  float edgeLift = 0.1f;
  Color edgeTint{1, 1, 1, 1};

  /// Surface points, world units, sorted by x.
  void setSurface(std::vector<Vec2> points);
  const std::vector<Vec2>& surface() const { return surface_; }
  /// Height of the surface at x (clamped to the ends); bottomY without a surface.
  float heightAt(float x) const;

  Rect bounds() const override;
  /// Takes the pieces drawn ahead since the last frame, and hands the worker threads the
  /// pieces around the view that are not drawn yet.
  void update() override;
  void draw(Graphics& g, const Camera& cam) override;
  void fingerprint(FrameFingerprint& f) const override;
  void prepare(Graphics& g, const Camera& cam) override;
  /// The fill and edge pictures its pieces are drawn from, at the size this camera's pixel
  /// scale gives them, each drawn whole: a load can have them made on other cores before
  /// the pieces are drawn.
  void lookRequests(const Camera& cam, std::vector<Sprite::RasterRequest>& out) const;
  /// Its pieces are drawn from its own fill and edge pictures, which no request asks for.
  bool preparesOnItsOwn() const override { return true; }
  void cover(Graphics& g, const Camera& cam) override;
  /// Vertices sent to draw pieces in the last frame (none when every piece was ready).
  int lastVertexCount() const { return lastVertices_; }
  /// Pieces drawn anew for the last frame (in it, or ahead and taken since the one before).
  int lastPiecesDrawn() const { return lastPieces_; }
  /// Pieces drawn ahead on the worker threads so far.
  int piecesDrawnAhead() const { return piecesAhead_; }
  /// Pieces a frame found not drawn and drew itself so far (none when those ahead were ready).
  int piecesDrawnByFrames() const { return piecesDrawnByFrames_; }
  ~TerrainRenderer() override;
  TerrainRenderer() = default;
  TerrainRenderer(const TerrainRenderer& o);

  /// Side of a piece in pixels.
  static constexpr int kPiece = 256;

 private:
  // World to pixels of a piece: x right from left, y down from top.
  struct Mapping {
    float left = 0, top = 0, ppu = 1;
  };
  struct Piece {
    int col = 0, row = 0;
    /// The blended kind for the edge, the opaque one for the ground inside (each updated
    /// only when the piece has such bands).
    PictureTextures textures;
    PixelBands bands;
    unsigned lastUse = 0;
    bool ready = false;
    /// Being drawn on a worker thread (its bands and pixels are that thread's until taken).
    bool painting = false;
  };
  /// What drawing a piece needs besides the ground: the canvas it is drawn on and room for
  /// its triangles. The main thread has one, and so has each piece drawn ahead.
  struct Workspace {
    SDL_Surface* canvas = nullptr;
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    std::vector<float> cuts;
    int vertices = 0;  // sent for the last piece
    /// Held by the thread drawing a piece ahead with it.
    std::atomic<bool> taken{false};
    /// Makes the canvas and the room, once; false when SDL cannot.
    bool make();
    Workspace() = default;
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    ~Workspace();
  };
  /// A piece drawn ahead: the worker pool's task, drawn with whichever workspace of the
  /// ground's own is free.
  struct Ahead {
    WorkerPool::Task task;
    TerrainRenderer* owner = nullptr;
    Piece* piece = nullptr;  // null when free
    SoftwareFrame::Layout layout = SoftwareFrame::Layout::None;
    WorkerPool* pool = nullptr;
    int vertices = 0;
  };
  static void paintAhead(void* ahead);
  /// Draws the ground of the piece at (col, row) into the workspace's canvas. Reads only what
  /// a piece's drawing reads (the surface, the look and the pixel scale), so worker threads
  /// draw pieces at once.
  void paint(Workspace& w, int col, int row) const;
  void buildGradient(Workspace& w, const Mapping& m, size_t first, size_t last, float bottom) const;
  void buildTiles(Workspace& w, const Mapping& m, size_t first, size_t last, float bottom) const;
  void buildEdge(Workspace& w, const Mapping& m, size_t first, size_t last) const;
  static void vertex(Workspace& w, const Mapping& m, Vec2 world, SDL_Color c, float u, float v);
  static void quad(Workspace& w, const Mapping& m, Vec2 a, Vec2 b, Vec2 c, Vec2 d, SDL_Color k, Vec2 uvA, Vec2 uvB,
                   Vec2 uvC, Vec2 uvD);
  /// Hands a piece not drawn yet to the worker threads; false when none is free to take it
  /// (no pool, all slots busy, or a frame on SDL's renderer).
  bool postPiece(Graphics& g, Piece& p);
  /// Hands out the pieces one piece beyond the view on every side that are not drawn yet,
  /// at most `most` of them.
  void lookAhead(Graphics& g, const Camera& cam, int most);
  /// A frame hands out a few at most: the view crosses a piece in many frames, and a frame's
  /// bands are drawn by the threads that are not drawing pieces.
  static constexpr int kPostsPerFrame = 4;
  /// Takes the pieces drawn ahead that are done (or all of them, waiting for the threads).
  void takeAhead(bool wait);
  /// Waits for the piece's worker and takes it.
  void takePainted(Piece& p);
  /// Waits for every piece being drawn ahead and takes it: before the pieces move, the look
  /// or the surface changes, or the ground goes.
  void finishAhead() { takeAhead(true); }
  /// Calls visit(col, row) for each grid place in the area that the ground reaches, as a
  /// frame walks them; stops when visit returns false.
  template <typename Visit>
  void visitPieces(const Rect& area, float side, Visit&& visit) const;
  /// A piece for a place ahead of the view: an unused one kept longest, never a new one.
  Piece* spare(int col, int row);
  /// Segments [first, last) reaching into [x0, x1]; false when none.
  bool segments(float x0, float x1, size_t& first, size_t& last) const;
  /// Draws the ground into the pieces in view that are not ready; then copies them into
  /// the frame, marks what they paint opaque, or nothing more.
  enum class Walk { Prepare, Cover, Copy };
  /// A frame's first walk: counts from zero, pieces used from here on are this frame's.
  void startWalk();
  void walkPieces(Graphics& g, const Camera& cam, Walk walk);
  Piece* piece(Graphics& g, int col, int row);
  /// How many pieces the pool holds at most: what the view needs plus a few spares.
  int piecesNeeded(const Graphics& g) const;
  /// Fills the pool to that size, each piece with both kinds of texture and room for its
  /// bands, so a piece coming into view reuses one and makes nothing.
  void growPieces(Graphics& g);
  /// The texture of one kind of copy of a piece, made when it has none.
  bool pieceTexture(Graphics& g, Piece& p, int kind);
  void drawPiece(Graphics& g, Piece& p);
  bool startCanvas(Graphics& g, float ppu);
  /// The pixel size of a look picture of w x h world units at this pixel scale.
  static void lookPixels(float w, float h, float ppu, int& pw, int& ph);
  /// The world size of the fill tile and of one repeat of the edge strip.
  Vec2 fillLook() const;
  Vec2 edgeLook() const;
  void releasePieces();

  std::vector<Vec2> surface_;
  std::vector<float> arc_;      // arc length up to each point
  std::vector<Vec2> normals_;   // joint normals (pointing up out of the ground)
  float maxY_ = 0;
  int lastVertices_ = 0;
  int lastPieces_ = 0;
  int takenAhead_ = 0, takenVertices_ = 0;  // pieces taken since the last frame's walk
  int piecesAhead_ = 0;
  int piecesDrawnByFrames_ = 0;
  // Pieces are drawn on the processor onto a canvas (canvas_geometry), then copied into the
  // piece's pixels or textures; the canvases and the pictures at the pixel scale are made
  // once and live as long as the ground. Pieces never move while any is drawn ahead.
  std::vector<Piece> pieces_;
  Workspace main_;
  /// How many pieces may be drawn ahead at once: a load's view of ground and what lies
  /// around it, and more.
  static constexpr int kPiecesAhead = 48;
  std::unique_ptr<Ahead[]> ahead_;
  // One for each thread that may draw a piece ahead at once: the pool's and the main
  // thread's, which draws one that no thread has started when it is needed.
  std::unique_ptr<Workspace[]> spaces_;
  int spaceCount_ = 0;
  SDL_Surface* fillPicture_ = nullptr;
  SDL_Surface* edgePicture_ = nullptr;
  float piecePpu_ = 0;
  uint32_t pieceGeneration_ = 0;
  unsigned frame_ = 1;  // after the pieces a pool starts with (used at 0)
  bool covered_ = false;  // this frame's walk started with the cover
};

}  // namespace dv
