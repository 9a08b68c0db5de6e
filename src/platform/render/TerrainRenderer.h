#pragma once
// The ground of a level: a polyline of surface points (world units, left to right) filled
// down to bottomY, with a textured edge strip (grass, dirt) laid along the surface. Only
// the part inside the view is drawn.
#include <SDL.h>

#include <memory>
#include <vector>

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
  void draw(Graphics& g, const Camera& cam) override;
  /// Vertices sent in the last draw (for tests and benchmarks).
  int lastVertexCount() const { return lastVertices_; }

 private:
  void drawGradient(Graphics& g, const Camera& cam, size_t first, size_t last, float viewBottom);
  void drawTiles(Graphics& g, const Camera& cam, size_t first, size_t last, float viewBottom);
  void drawEdge(Graphics& g, const Camera& cam, size_t first, size_t last);
  void vertex(const Camera& cam, Vec2 world, SDL_Color c, float u, float v);
  void quad(const Camera& cam, Vec2 a, Vec2 b, Vec2 c, Vec2 d, SDL_Color k, Vec2 uvA, Vec2 uvB, Vec2 uvC, Vec2 uvD);

  std::vector<Vec2> surface_;
  std::vector<float> arc_;      // arc length up to each point
  std::vector<Vec2> normals_;   // joint normals (pointing up out of the ground)
  float maxY_ = 0;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
  std::vector<float> cuts_;
  int lastVertices_ = 0;
};

}  // namespace dv
