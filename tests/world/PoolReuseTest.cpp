// Ragdolls and debris come from the level's pool: what a zombie or a barrel reserves when it
// is made is there before it dies or breaks, a used one goes back switched off, and the next
// death or break that takes it gets one that stands, moves and counts down exactly like a new
// clone of the template.
#include <algorithm>
#include <cmath>

#include "ObstacleFixture.h"
#include "ZombieFixture.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ParticleSystem.h"
#include "world/BombParticles.h"
#include "world/DebrisRoot.h"
#include "world/ObjectPooler.h"
#include "world/ObstacleShatter.h"
#include "world/PooledObject.h"

namespace dv::test {
namespace {

/// How every object of a tree stands and moves, in tree order.
struct TreeState {
  struct Piece {
    std::string name;
    Vec3 localPosition;
    float localRotation;
    int layer;
    bool active;
    Vec2 velocity;
    float spin;
    bool body;
  };
  std::vector<Piece> pieces;
  int jointsHolding = 0;

  static TreeState of(GameObject& root) {
    TreeState s;
    auto walk = [&](auto&& self, GameObject& o) -> void {
      auto* rb = o.getComponent<Rigidbody2D>();
      s.pieces.push_back({o.name, o.transform().localPosition(), o.transform().localRotation(), o.layer, o.activeSelf(),
                          rb ? rb->velocity() : Vec2{}, rb ? rb->angularVelocity() : 0.0f, rb != nullptr});
      if (auto* j = o.getComponent<HingeJoint2D>(); j && j->enabled() && j->joint()) ++s.jointsHolding;
      for (GameObject* ch : o.children()) self(self, *ch);
    };
    walk(walk, root);
    return s;
  }

  void expectLike(const TreeState& fresh) const {
    ASSERT_EQ(pieces.size(), fresh.pieces.size());
    EXPECT_EQ(jointsHolding, fresh.jointsHolding);
    for (size_t i = 0; i < pieces.size(); ++i) {
      const Piece& a = pieces[i];
      const Piece& b = fresh.pieces[i];
      SCOPED_TRACE(b.name);
      EXPECT_EQ(a.name, b.name);
      // The root is placed where the zombie stood; everything below it as the template has it.
      if (i > 0) {
        EXPECT_NEAR(a.localPosition.x, b.localPosition.x, 1e-4f);
        EXPECT_NEAR(a.localPosition.y, b.localPosition.y, 1e-4f);
        EXPECT_NEAR(a.localRotation, b.localRotation, 1e-3f);
      }
      EXPECT_EQ(a.layer, b.layer);
      EXPECT_EQ(a.active, b.active);
      EXPECT_NEAR(a.velocity.x, b.velocity.x, 1e-4f);
      EXPECT_NEAR(a.velocity.y, b.velocity.y, 1e-4f);
      EXPECT_NEAR(a.spin, b.spin, 1e-3f);
    }
  }
};

class RagdollPoolTest : public ZombieTest {
 protected:
  void SetUp() override {
    ZombieTest::SetUp();
    pooler = scene().createObject("ObjectPooler")->addComponent<ObjectPooler>();
    frames(1);  // the pooler builds
  }
  ObjectPooler* pooler = nullptr;
};

TEST_F(RagdollPoolTest, ARagdollTakenAgainStandsMovesAndCountsDownLikeANewOne) {
  ground();
  struct Case {
    const char* name;
    bool blast;  // torn apart by an explosion, else shot
  };
  for (const Case& c : {Case{"shot", false}, Case{"blast", true}}) {
    SCOPED_TRACE(c.name);
    const zombies::Kind& kind = zombies::kinds()[c.blast ? 2 : 0];
    const std::string path = c.blast ? zombies::partsPath(kind) : zombies::ragdollPath(kind);
    // A new clone of the template, as the game made one before there were pools.
    GameObject* reference = resources::instantiate(path, {-40, 30, 0}, 0, &scene());
    const TreeState fresh = TreeState::of(*reference);
    destroy(reference);

    ZombieController* z = zombie(c.blast ? 2 : 0, {3, 1.4f});
    frames(2);  // its reservations are filled
    ASSERT_EQ(pooler->stockSize(path), 1);
    GameObject* blast = scene().createObject("blast");
    blast->tag = tags::kExplosion;
    auto* blastShape = blast->addComponent<CircleCollider2D>();
    blastShape->setTrigger(true);
    blast->transform().setPosition({0, -50});

    GameObject* first = nullptr;
    for (int use = 0; use < 2; ++use) {
      SCOPED_TRACE(use);
      z->gameObject().setActive(true);
      z->transform().setPosition({3.0f + use, 1.4f, 0});
      frames(2);
      const Vec3 at = z->transform().position();
      if (c.blast)
        z->onTriggerEnter2D(*blastShape);
      else
        z->onShot();
      auto out = ragdolls();
      ASSERT_EQ(out.size(), 1u);
      RagdollController* r = out[0];
      GameObject& o = r->gameObject();
      if (use == 0) first = &o;
      EXPECT_EQ(&o, first) << "the second death takes the same pooled ragdoll";
      EXPECT_NE(o.getComponent<PooledObject>(), nullptr);
      EXPECT_EQ(o.transform().position(), at);

      // Right after the take it is the template again, pushed as this death pushes it.
      TreeState now = TreeState::of(o);
      if (c.blast) {
        // The blast took it apart on the spot, as it does a new one: loose limbs, no joints.
        TreeState apart = fresh;
        for (auto& p : apart.pieces)
          if (p.body) p.layer = RagdollController::kLooseLimbLayer;
        apart.jointsHolding = 0;
        now.expectLike(apart);
      } else {
        now.expectLike(fresh);
        EXPECT_EQ(r->force, (Vec2{60, 20}));
      }
      EXPECT_FALSE(r->isDead);
      EXPECT_EQ(r->isShot, !c.blast);

      // It comes apart after 0.75 s and goes back to the pool after 10 s, every time.
      frames(40);
      EXPECT_FALSE(r->isDead);
      frames(8);
      EXPECT_TRUE(r->isDead);
      EXPECT_EQ(o.layer, RagdollController::kLooseLimbLayer);
      frames(600 - 48 - 6);
      EXPECT_TRUE(o.activeSelf());
      frames(8);
      EXPECT_FALSE(o.activeSelf());
      EXPECT_FALSE(o.destroying());
    }
    EXPECT_EQ(pooler->stockSize(path), 1);
    EXPECT_EQ(pooler->grownCount(), 0);
    destroy(blast);
    destroy(&z->gameObject());
    frames(1);
  }
}

TEST_F(RagdollPoolTest, AStockGrowsOnlyWhenEveryCloneIsOut) {
  ground();
  ZombieController* z = zombie(1, {3, 1.4f});
  frames(2);
  const std::string path = zombies::ragdollPath(zombies::kinds()[1]);
  ASSERT_EQ(pooler->stockSize(path), 1);
  // The same zombie killed again while its first ragdoll still lies there.
  z->onShot();
  z->gameObject().setActive(true);
  frames(2);
  z->onShot();
  EXPECT_EQ(ragdolls().size(), 2u);
  EXPECT_EQ(pooler->stockSize(path), 2);
  EXPECT_EQ(pooler->grownCount(), 1);
}

TEST_F(ZombieTest, PoolsBuiltInALoadStepAreReadySwitchedOffWhenTheLevelStarts) {
  const zombies::Kind& kind = zombies::kinds()[0];
  GameObject* groundObject = nullptr;
  ObjectPooler* pooler = nullptr;
  engine->scenes().registerScene("Level1.2", [&](SceneBuild& b) {
    b.step("objects", [&](Scene& s) {
      s.createObject("run")->addComponent<RunStats>();
      groundObject = s.createObject("ground");
      groundObject->addComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Static);
      groundObject->addComponent<BoxCollider2D>()->setSize({400, 1});
      resources::instantiate(zombies::zombiePath(kind), {3, 1.4f, 0}, 0, &s);  // placed by the level
    });
    b.step("pools", [&](Scene& s) {
      pooler = s.createObject("ObjectPooler")->addComponent<ObjectPooler>();
      pooler->pools.push_back({"zombie", zombies::zombiePath(kind), 2, true});
      pooler->build();
    });
  });
  engine->scenes().loadSceneAsync("Level1.2");
  for (int guard = 0; engine->scenes().activeSceneName() != "Level1.2" && guard < 10; ++guard) frames(1);
  ASSERT_EQ(engine->scenes().activeSceneName(), "Level1.2");
  ASSERT_NE(pooler, nullptr);

  // The level's zombie and the ring's two have their ragdolls set aside before any frame.
  EXPECT_EQ(pooler->stockSize(zombies::ragdollPath(kind)), 3);
  EXPECT_EQ(pooler->stockSize(zombies::partsPath(kind)), 3);
  std::vector<GameObject*> clones;
  pooler->clones(clones);
  ASSERT_EQ(clones.size(), 2u + 3u + 3u);
  // Each clone woke (its bodies were made) and went off again, which takes its bodies out of
  // Box2D's world until the pool hands it out.
  b2World& world = scene().extension<PhysicsWorld>().b2();
  const b2Body* groundBody = groundObject->getComponent<Rigidbody2D>()->body();
  ASSERT_NE(groundBody, nullptr);
  const int levelBodies = world.GetBodyCount();
  for (GameObject* clone : clones) {
    EXPECT_FALSE(clone->activeSelf());
    std::vector<Rigidbody2D*> bodies;
    clone->getComponentsInChildren(bodies, true);
    ASSERT_FALSE(bodies.empty()) << clone->name;
    for (Rigidbody2D* rb : bodies) {
      EXPECT_TRUE(rb->awoken()) << clone->name;
      EXPECT_EQ(rb->body(), nullptr) << clone->name;
    }
  }
  // The first frame makes nothing, and a spawn hands out a ring clone, whose bodies come
  // after the ground's, which the level made first.
  const size_t objects = scene().objectCount();
  frames(1);
  EXPECT_EQ(scene().objectCount(), objects);
  EXPECT_EQ(pooler->grownCount(), 0);
  ObjectPooler::SpawnResult spawned = pooler->spawnFromPool("zombie", {10, 1.4f, 0}, 0);
  ASSERT_TRUE(spawned);
  EXPECT_TRUE(spawned.object->activeInHierarchy());
  std::vector<Rigidbody2D*> bodies;
  spawned.object->getComponentsInChildren(bodies);
  ASSERT_FALSE(bodies.empty());
  EXPECT_EQ(world.GetBodyCount(), levelBodies + static_cast<int>(bodies.size()));
  std::vector<const b2Body*> newestFirst;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) newestFirst.push_back(b);
  const auto groundAt = std::find(newestFirst.begin(), newestFirst.end(), groundBody) - newestFirst.begin();
  for (Rigidbody2D* rb : bodies) {
    ASSERT_NE(rb->body(), nullptr);
    EXPECT_TRUE(rb->body()->IsEnabled());
    EXPECT_LT(std::find(newestFirst.begin(), newestFirst.end(), rb->body()) - newestFirst.begin(), groundAt);
  }
}

class DebrisPoolTest : public ObstacleTest {
 protected:
  void SetUp() override {
    ObstacleTest::SetUp();
    pooler = scene().createObject("ObjectPooler")->addComponent<ObjectPooler>();
    frames(1);
  }
  ObjectPooler* pooler = nullptr;
};

TEST_F(DebrisPoolTest, ABarrelsDebrisTakenAgainFliesBurnsAndGoesLikeANewSet) {
  floor();
  GameObject* reference = resources::instantiate(obstacles::kBarrelParts, {-40, 30, 0}, 0, &scene());
  const TreeState fresh = TreeState::of(*reference);
  destroy(reference);
  frames(1);

  GameObject* first = nullptr;
  for (int use = 0; use < 2; ++use) {
    SCOPED_TRACE(use);
    GameObject* barrel = resources::instantiate(obstacles::kBarrel, {2.0f * use, 0.6f, 0}, 0, &scene());
    frames(2);
    // Each barrel has its set of debris set aside when it is made.
    EXPECT_EQ(pooler->stockSize(obstacles::kBarrelParts), use + 1);
    shatterInto(*barrel, obstacles::kBarrelParts);
    std::vector<DebrisRoot*> roots;
    scene().findObjectsOfType(roots);
    ASSERT_EQ(roots.size(), 1u);
    GameObject& debris = roots[0]->gameObject();
    if (use == 0) first = &debris;
    EXPECT_EQ(&debris, first) << "the second break takes the set the first one gave back";
    TreeState::of(debris).expectLike(fresh);

    // Kicked, burning and slowing the game as a new set does.
    frames(2);
    auto* bomb = debris.getComponentInChildren<BombParticles>();
    ASSERT_NE(bomb, nullptr);
    EXPECT_GT(bomb->ps->particleCount(), 0);
    EXPECT_NEAR(bomb->slowMotionTime, bomb->slowMotionLength, 0.05f);
    EXPECT_NEAR(Time::timeScale(), BombParticles::kSlowMotionScale, 1e-6);
    GameObject* piece = debris.findChild("barrel_piece2.svg");
    ASSERT_NE(piece, nullptr);
    EXPECT_GT(piece->getComponent<Rigidbody2D>()->velocity().length(), 1.0f);
    ASSERT_NE(findWithTag(tags::kExplosion), nullptr);

    // The blast, the shards and the fire ball go; then the set is switched off, kept.
    gameSeconds(0.5);
    EXPECT_EQ(findWithTag(tags::kExplosion), nullptr);
    gameSeconds(2.5);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    frames(3);
    EXPECT_FALSE(debris.activeSelf());
    EXPECT_FALSE(debris.destroying());
  }
  EXPECT_EQ(pooler->grownCount(), 0);
}

}  // namespace
}  // namespace dv::test
