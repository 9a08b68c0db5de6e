/*
 * Grows a row of tiles one clone at a time: start() measures this tile, checks whether the row
 * should go on and calls makeNeighbour(), and the clone's own start() carries on from there. The
 * chain index handed from tile to tile is what bounds the row's length.
 */
#include "world/Tiling.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "world/WorldKeys.h"

namespace dv {

namespace {
// The tile's grandparent scales the step between tiles (the scenery root's x scale).
float grandparentScaleX(const GameObject& tile) {
  GameObject* parent = tile.parent();
  GameObject* grand = parent ? parent->parent() : nullptr;
  return grand ? grand->transform().localScale().x : 1.0f;
}
}  // namespace

void Tiling::start() {
  auto* sr = gameObject().getComponent<SpriteRenderer>();
  // Without a sprite the width is 0, and the step check below ends the row.
  float own = sr && sr->sprite ? sr->sprite->size().x : 0.0f;
  spriteWidth = own * transform().localScale().x;

  if (firstTile) {
    if (GameObject* parent = gameObject().parent()) {
      Vec3 p = parent->transform().position();
      parent->transform().setPosition({-30, p.y, p.z});
    }
  }

  goal.reset(gameObject().scene().findWithTag(tags::kGoal));
  if (!goal) return;
  float limit = 4 * goal->transform().localPosition().x;
  if (transform().position().x > limit) return;

  // A sprite 20 wide at scale 1 under a root scaled by 1.5 gives a step of 30.
  float step = spriteWidth * grandparentScaleX(gameObject());
  if (!(step > 0)) {
    // Zero width or a mirrored scale would make the chain run backwards forever.
    log::warn("Tiling: '{}' has a tiling step of {} (sprite width x scales); no tiles made", gameObject().name, step);
    return;
  }
  // Indexes start at 0, so the tile with index 999 is the thousandth and makes no clone.
  if (chainIndex_ + 1 >= kMaxTiles) {
    log::warn("Tiling: '{}' stopped at {} tiles before reaching x {}", gameObject().name, kMaxTiles, limit);
    return;
  }
  makeNeighbour(+1);
}

void Tiling::makeNeighbour(int rightOrLeft) {
  GameObject& self = gameObject();
  Vec3 p = transform().position();
  Vec3 target{p.x + spriteWidth * static_cast<float>(rightOrLeft) * grandparentScaleX(self), p.y, p.z};

  GameObject* clone = self.scene().cloneObject(self, target, transform().rotation());
  // World scale is set before the clone joins the parent with its pose kept, so its local scale
  // matches this tile's and the width doesn't grow along the row.
  clone->transform().setLocalScale(transform().lossyScale());
  if (reverseScale)
    if (auto* sr = clone->getComponent<SpriteRenderer>()) sr->flipX = !sr->flipX;
  if (auto* t = clone->getComponent<Tiling>()) t->chainIndex_ = chainIndex_ + 1;
  if (GameObject* parent = self.parent()) clone->setParent(parent, true);
}

}  // namespace dv
