#pragma once
// Triangles drawn into an RGBA32 canvas on the processor, pixel for pixel as SDL's software
// renderer draws SDL_RenderGeometry into a surface, without its heap calls (its copies of
// rectangles that cross the canvas's border go through a temporary surface each, and every
// switch between scaled and plain copies rebuilds the picture's blit mapping). The ground's
// pieces are drawn with it each time the car reaches new ground.
//
// As SDL does: two triangles in a row that make an upright rectangle of uniform colour
// with an upright picture rectangle are one scaled copy (nearest pixel, sampled at pixel
// centres); other triangles cover the pixels whose centres they hold (top-left rule) and
// read the picture at their barycentric coordinates. Textured triangles blend (straight
// alpha, tinted by their corners' colours); plain ones replace the canvas's pixels.
#include <SDL.h>

#include <span>

namespace dv::canvas_geometry {

/// Draws the triangles `indices` (three a triangle) of `vertices` into `canvas`, reading
/// `picture` at the vertices' texture coordinates (0..1), or filling with their colours
/// when it is null. Both surfaces are RGBA32. Positions are taken as SDL takes them, cut to
/// whole pixels. Only rows [firstRow, endRow) of the canvas are written, each as drawing
/// the whole canvas would (a band of a frame drawn by several cores).
void draw(SDL_Surface& canvas, const SDL_Surface* picture, std::span<const SDL_Vertex> vertices, std::span<const int> indices,
          int firstRow = 0, int endRow = 1 << 30);

}  // namespace dv::canvas_geometry
