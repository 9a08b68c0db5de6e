/*
 * Goes over a tree's renderers twice: first they all add their raster requests to one list, which
 * is prepared in a single call, and then each renderer prepares itself for the current graphics
 * and main camera.
 */
#include "world/DrawPreparation.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace dv {

void prepareToDraw(GameObject& tree) {
  Graphics* g = Graphics::current();
  Camera* cam = Camera::main();
  if (!g || !cam || cam->orthographicSize <= 0) return;
  std::vector<Renderer*> renderers;
  tree.getComponentsInChildren(renderers, true);
  std::vector<Sprite::RasterRequest> requests;
  for (Renderer* r : renderers) r->rasterRequest(*cam, requests);
  Sprite::prepareRasters(*g, requests);
  for (Renderer* r : renderers) r->prepare(*g, *cam);
}

}  // namespace dv
