#include <cmath>

#include "PhysicsFixture.h"

namespace dv::test {
namespace {

// The collider keeps its default size of one unit, so its faces lie 0.5 from the given point. It
// has no rigidbody and stays where it is put.
GameObject* boxAt(Scene& s, Vec2 at, int layer, bool trigger = false) {
  GameObject* o = s.createObject("box");
  o->layer = layer;
  o->transform().setPosition({at.x, at.y});
  auto* b = o->addComponent<BoxCollider2D>();
  b->setTrigger(trigger);
  return o;
}

TEST_F(PhysicsTest, RaycastTakesTheFirstColliderOnTheMask) {
  boxAt(scene(), {2, 0}, 0, true);  // a trigger in the way is never hit
  GameObject* near = boxAt(scene(), {5, 0}, 3);
  GameObject* far = boxAt(scene(), {9, 0}, 5);
  struct Case { uint32_t mask; float distance; GameObject* hit; };
  // The near box's face is at 4.5, so a ray of length 4 ends short of it. Mask 5 lets the ray pass
  // through the near box to the far one.
  for (Case k : {Case{kAllLayers, 100, near}, Case{layerBit(5), 100, far}, Case{layerBit(7), 100, nullptr},
                 Case{kAllLayers, 4, nullptr}}) {
    RaycastHit2D hit = Physics2D::raycast({0, 0}, {1, 0}, k.distance, k.mask);
    EXPECT_EQ(hit.collider ? &hit.collider->gameObject() : nullptr, k.hit);
    EXPECT_EQ(static_cast<bool>(hit), k.hit != nullptr);
  }
  // The direction has length 2, yet the distance must come back in world units: 4.5, not 2.25.
  RaycastHit2D hit = Physics2D::raycast({0, 0}, {2, 0}, 100, kAllLayers);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
  // A layer change counts at once for queries.
  near->layer = 7;
  EXPECT_EQ(Physics2D::raycast({0, 0}, {1, 0}, 100, layerBit(7)).collider, near->getComponent<Collider2D>());
}

TEST_F(PhysicsTest, RaysCastTogetherFindWhatEachFindsAlone) {
  // Rays over hilly ground of edges with boxes, triggers and another layer lying about, and
  // a body falling through: each of the rays cast together finds what its own raycast finds,
  // to the bit, and the rays that pass everything find nothing.
  GameObject* g = scene().createObject("ground");
  std::vector<Vec2> hills;
  for (int i = 0; i <= 40; ++i) hills.push_back({i * 0.75f - 5, std::sin(i * 0.7f) * 1.5f});
  g->addComponent<EdgeCollider2D>()->setPoints(hills);
  for (int i = 0; i < 12; ++i) boxAt(scene(), {i * 2.1f - 4, 3.0f + (i % 3)}, i % 3 == 0 ? 4 : 2, i % 4 == 1);
  ball({7, 6}, 0.6f)->layer = 2;
  frames(20);
  const uint32_t mask = layerBit(0) | layerBit(2);
  std::vector<Vec2> from;
  for (int i = 0; i < 40; ++i) from.push_back({i * 0.8f - 8.3f, 9});
  std::vector<RaycastHit2D> together(from.size());
  // Straight down, short and long, and slanting (across the strips the rays' box is cut in).
  struct Case { Vec2 direction; float distance; };
  for (Case k : {Case{{0, -1}, 30}, Case{{0, -1}, 8.5f}, Case{{0.4f, -1}, 30}}) {
    Physics2D::raycastMany(from, k.direction, k.distance, mask, together);
    int hits = 0, misses = 0;
    for (size_t i = 0; i < from.size(); ++i) {
      RaycastHit2D alone = Physics2D::raycast(from[i], k.direction, k.distance, mask);
      ASSERT_EQ(static_cast<bool>(together[i]), static_cast<bool>(alone)) << "ray " << i;
      (alone ? hits : misses)++;
      if (!alone) continue;
      EXPECT_EQ(together[i].collider, alone.collider);
      EXPECT_EQ(together[i].point, alone.point);
      EXPECT_EQ(together[i].normal, alone.normal);
      EXPECT_EQ(together[i].distance, alone.distance);
    }
    EXPECT_GT(hits, 10);
    EXPECT_GT(misses, 0) << "rays beyond the ground's ends, or too short";
  }
  // Nothing to cast: the hits are emptied.
  Physics2D::raycastMany(from, {0, 0}, 30, mask, together);
  for (const RaycastHit2D& h : together) EXPECT_FALSE(h);
}

TEST_F(PhysicsTest, OverlapQueriesFilterByLayerAndTriggers) {
  GameObject* a = boxAt(scene(), {0, 0}, 3);
  boxAt(scene(), {0.8f, 0}, 5);
  boxAt(scene(), {-0.8f, 0}, 3, true);
  // The circle reaches down to 0.4, below the top of a at 0.5. The corners of the other two boxes
  // are about 0.36 from its centre, outside radius 0.3, so the trigger on layer 3 can't be the
  // answer.
  EXPECT_EQ(Physics2D::overlapCircle({0, 0.7f}, 0.3f, layerBit(3)), a->getComponent<Collider2D>());
  EXPECT_EQ(Physics2D::overlapCircle({0, 0.7f}, 0.1f, layerBit(5)), nullptr);
  EXPECT_EQ(Physics2D::overlapCircle({5, 5}, 1), nullptr);

  // A wheel-like probe: one reused result slot, a layer filter, its own body left out.
  GameObject* probe = scene().createObject("probe");
  probe->layer = 3;
  probe->transform().setPosition({0, 0.6f});
  // Without gravity the probe stays where it is put during the frames at the end.
  probe->addComponent<Rigidbody2D>()->setGravityScale(0);
  auto* circle = probe->addComponent<CircleCollider2D>();
  circle->setRadius(0.5f);
  Collider2D* one[1] = {nullptr};
  struct Case { ContactFilter2D filter; int expected; };
  ContactFilter2D all, layer3, layer5, withTriggers;
  layer3.setLayerMask(layerBit(3));
  layer5.setLayerMask(layerBit(5));
  withTriggers.useTriggers = true;
  // The array's size caps the count: with no mask two solid boxes overlap the probe, but one slot
  // gives 1.
  for (Case k : {Case{layer3, 1}, Case{layer5, 1}, Case{all, 1}}) EXPECT_EQ(circle->overlapCollider(k.filter, one), k.expected);
  Collider2D* many[8] = {};
  EXPECT_EQ(circle->overlapCollider(all, many), 2);
  EXPECT_EQ(circle->overlapCollider(withTriggers, many), 3);
  // The trigger box and the probe itself are on layer 3 too, and neither may be counted.
  EXPECT_EQ(circle->overlapCollider(layer3, many), 1);
  EXPECT_EQ(many[0], a->getComponent<Collider2D>());
  probe->transform().setPosition({0, 5});
  frames(2);
  EXPECT_EQ(circle->overlapCollider(all, one), 0);
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhatTouches) {
  GameObject* g = ground(0);
  g->layer = 9;
  GameObject* kept = ball({-2, 1});
  GameObject* loose = ball({2, 1});
  loose->layer = 8;
  Physics2D::setLayerCollision(8, 9, false);
  // Set as (8, 9) and read as (9, 8): the order of the pair doesn't matter. Layer 8 against itself
  // is untouched.
  EXPECT_FALSE(Physics2D::layersCollide(9, 8));
  EXPECT_TRUE(Physics2D::layersCollide(8, 8));
  frames(60);
  // Radius 0.5 on ground whose top is at 0 rests with its centre at 0.5.
  EXPECT_NEAR(kept->transform().position().y, 0.5f, 0.03f);
  EXPECT_LT(loose->transform().position().y, -2);
  // A resting body moved to a loose layer at run time falls through too (ragdoll limbs).
  kept->layer = 8;
  frames(60);
  EXPECT_LT(kept->transform().position().y, -2);
  // And the matrix can change back.
  Physics2D::setLayerCollision(8, 9, true);
  GameObject* again = ball({6, 1});
  again->layer = 8;
  frames(60);
  EXPECT_NEAR(again->transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, TriggerEnterFiresOncePerEntry) {
  GameObject* gate = boxAt(scene(), {5, 0}, 0, true);
  gate->getComponent<BoxCollider2D>()->setSize({2, 4});
  auto* gateLog = gate->addComponent<ContactLog>();
  GameObject* mover = ball({0, 0});
  auto* rb = mover->getComponent<Rigidbody2D>();
  rb->setGravityScale(0);
  auto* log = mover->addComponent<ContactLog>();
  // The gate spans x 4 to 6, so a ball of radius 0.5 overlaps it from 3.5 to 6.5. At speed 10, 90
  // frames carry it to about 15, well past. The jump back to 0 on the second pass crosses the gate
  // without counting as an entry.
  auto pass = [&] {
    mover->transform().setPosition({0, 0});
    rb->setVelocity({10, 0});
    frames(90);
  };
  pass();
  ASSERT_EQ(log->entered.size(), 1u);
  EXPECT_EQ(log->entered[0], gate->getComponent<Collider2D>());
  EXPECT_EQ(log->exited.size(), 1u);
  ASSERT_EQ(gateLog->entered.size(), 1u);
  EXPECT_EQ(gateLog->entered[0], mover->getComponent<Collider2D>());
  EXPECT_TRUE(log->collisions.empty());
  EXPECT_NEAR(rb->velocity().x, 10, 1e-4f);  // a trigger pushes nothing
  pass();
  EXPECT_EQ(log->entered.size(), 2u);
  EXPECT_EQ(gateLog->exited.size(), 2u);
}

TEST_F(PhysicsTest, HandlersThatSwitchObjectsOffStopFurtherReports) {
  // Two balls hit the same switched-off-on-hit block in one step: it hears the first only.
  GameObject* block = boxAt(scene(), {0, 0}, 0);
  block->getComponent<BoxCollider2D>()->setSize({4, 1});
  auto* blockLog = block->addComponent<ContactLog>();
  blockLog->switchOffOnHit = true;
  // Equal heights make both balls land in the same step, and 2 units between their centres keeps
  // them from touching each other. The first report switches the block off while the second is
  // still due.
  for (float x : {-1.0f, 1.0f}) {
    GameObject* b = ball({x, 3});
    b->addComponent<ContactLog>();
  }
  frames(60);
  EXPECT_EQ(blockLog->collisions.size(), 1u);
  EXPECT_FALSE(block->activeSelf());
}

}  // namespace
}  // namespace dv::test
