/*
 * Drives zombies through the fixture's headless world and checks how they land, are reused by a
 * pool, die, and keep their speed in range. Some tests call the zombie's own handlers with
 * handmade contacts, so that one cause can be tried alone; others put bodies in motion and let the
 * physics steps make the contact. Results are read from the shared run stats, the zombie's active
 * flag and the ragdolls found in the scene. Set-up and destruction are followed by at least one
 * frame before later checks rely on them.
 */
#include <cmath>
#include <string>

#include "ZombieFixture.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "scenes/LevelBuild.h"
#include "world/ObjectPooler.h"
#include "world/WorldKeys.h"

namespace dv::test {
namespace {

/// Writes down where its object stands each time it is switched on.
class EnableProbe : public Component {
 public:
  // One entry per switch-on, so the size tells how often it happened and the entry tells whether
  // the object had already been moved by then.
  std::vector<Vec3> enabledAt;
  void onEnable() override { enabledAt.push_back(transform().position()); }
};

TEST_F(ZombieTest, EveryKindDropsOntoTheGroundAndStandsUprightGroaning) {
  ground();
  float lastSpeed = -1;
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const auto& kind = zombies::kinds()[k];
    // Ten units apart, so the three fall side by side without touching.
    ZombieController* z = zombie(k, {k * 10.0f, 40});
    ASSERT_NE(z, nullptr);
    // The gun finds zombies by the tag on the object that has the controller and the collider.
    EXPECT_EQ(z->gameObject().tag, tags::kEnemy);
    EXPECT_NE(z->gameObject().getComponent<Collider2D>(), nullptr);
    EXPECT_EQ(z->gameObject().layer, zombies::kZombieLayer);
    EXPECT_EQ(z->moveSpeed, kind.moveSpeed);
    EXPECT_EQ(z->killReward, kind.killReward);
    // Compares neighbouring kinds only; the -1 start lets kind 0 pass.
    EXPECT_NE(z->moveSpeed, lastSpeed);
    lastSpeed = z->moveSpeed;
  }
  // Five seconds of game time, enough to fall from 40 and come to rest.
  frames(300);
  std::vector<ZombieController*> standing;
  scene().findObjectsOfType(standing);
  ASSERT_EQ(standing.size(), 3u);
  for (ZombieController* z : standing) {
    // The box's y is its lower edge, and the ground's top is at 0.
    Rect box = z->gameObject().getComponent<Collider2D>()->bounds();
    EXPECT_NEAR(box.y, 0, 0.08f) << z->gameObject().name;  // feet on the ground
    EXPECT_NEAR(z->transform().rotation(), 0, 1e-3f);
    EXPECT_TRUE(z->audioSource->isPlaying());
    EXPECT_TRUE(z->audioSource->loop);
    EXPECT_FLOAT_EQ(z->audioSource->volume, 0.5f);
    EXPECT_EQ(z->audioSource->clip, z->clip);
  }
}

TEST_F(ZombieTest, PoolHandsTheFirstZombieOutAgainAndOnlyAnInactiveOneStraightensUp) {
  ground();
  // The order matters: the surviving round expects the run's money to be exactly 0, which no
  // longer holds once the other round's kill has been paid.
  for (bool killedFirst : {false, true}) {
    SCOPED_TRACE(killedFirst);
    GameObject* holder = scene().createObject("pool");
    auto* pooler = holder->addComponent<ObjectPooler>();
    pooler->pools = {{pools::kZombies[0], zombies::zombiePath(zombies::kinds()[0]), 2, true}};
    // The pooler needs this frame to build its rings before anything can be spawned.
    frames(1);
    ASSERT_EQ(pooler->rings.count(pools::kZombies[0]), 1u);
    GameObject* first = pooler->spawnFromPool(pools::kZombies[0], {5, 3, 0}, 0).object;
    ASSERT_NE(first, nullptr);
    auto* probe = first->addComponent<EnableProbe>();
    probe->enabledAt.clear();  // switched on as it was added
    // Uses up the second of the pool's two zombies, so the next request comes round to the first
    // again.
    pooler->spawnFromPool(pools::kZombies[0], {15, 3, 0}, 0);
    frames(60);
    auto* z = first->getComponent<ZombieController>();
    ASSERT_TRUE(z->audioSource->isPlaying());
    z->rb->setFreezeRotation(false);  // a constraint the enable step would put back
    // Taken before the respawn at (30, 40): the probe can match it only if the object is switched
    // on first and moved afterwards.
    Vec3 stoodAt = first->transform().position();
    if (killedFirst) z->onShot();

    GameObject* third = pooler->spawnFromPool(pools::kZombies[0], {30, 40, 0}, 0).object;
    EXPECT_EQ(third, first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform().position(), Vec3(30, 40, 0));
    if (killedFirst) {
      // Switched on again: upright and rotation-locked before the pool moved it; the groan
      // that the death stopped stays off.
      ASSERT_EQ(probe->enabledAt.size(), 1u);
      EXPECT_EQ(probe->enabledAt[0], stoodAt);
      EXPECT_TRUE(z->rb->freezeRotation());
      EXPECT_FALSE(z->audioSource->isPlaying());
    } else {
      // Taken over where it stood: no enable step, the groan goes on, nobody is paid.
      EXPECT_TRUE(probe->enabledAt.empty());
      EXPECT_FALSE(z->rb->freezeRotation());
      EXPECT_TRUE(z->audioSource->isPlaying());
      EXPECT_EQ(runStats->money, 0);
    }
    destroy(holder);
    frames(1);
  }
}

TEST_F(ZombieTest, EachDeathPaysCountsSwitchesOffAndLeavesItsRagdoll) {
  // One way to die and what it should leave behind. The last five fields are read from the ragdoll
  // and the sword: its shot flag, its force, its hit sound, whether it is already on the
  // loose-limb layer, and the health the sword loses.
  struct Case {
    const char* name;
    int kind;
    float speed;           // relative speed of the contact
    bool paysHitReward;    // destroy() instead of a kill
    bool ragdoll;          // a ragdoll is left
    bool pushed;
    Vec2 push;
    bool sound;
    bool apartAtOnce;
    float swordCost;
  };
  // The rows at 0.5 and 0.51 pin the car's threshold: exactly 0.5 still kills but gives no push or
  // sound, 0.51 gives both. A sword at 0.5 does push, yet stays silent, and costs 1 health at
  // either speed.
  const Case cases[] = {
      {"gunshot", 0, 0, false, true, true, {60, 20}, false, false, 0},
      {"car", 1, 3, false, true, true, {60, 0}, true, false, 0},
      {"car at 0.5", 2, 0.5f, false, true, false, {0, 0}, false, false, 0},
      {"car just above 0.5", 0, 0.51f, false, true, true, {60, 0}, true, false, 0},
      {"sword", 1, 3, false, true, true, {60, 0}, true, false, 1},
      {"slow sword", 2, 0.5f, false, true, true, {60, 0}, false, false, 1},
      {"blast", 0, 0, false, true, false, {0, 0}, false, true, 0},
      {"destroy", 1, 0, true, false, false, {0, 0}, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Car theCar = car(20);
    GameObject* blast = scene().createObject("blast");
    blast->tag = tags::kExplosion;
    auto* blastShape = blast->addComponent<CircleCollider2D>();
    blastShape->setTrigger(true);
    // Far below the zombie, so the physics cannot set off the blast and only the direct call does.
    blast->transform().setPosition({0, -50});
    ZombieController* z = zombie(c.kind, {3, 20});
    frames(2);
    ASSERT_TRUE(z->audioSource->isPlaying());
    // The run's totals carry over from case to case, so each case is measured as a difference.
    int money = runStats->money, kills = runStats->kills;
    // No frame runs between here and the ragdoll check, so the falling zombie's position can be
    // compared exactly.
    Vec3 pose = z->transform().position();

    std::string cause = c.name;
    if (cause == "gunshot") z->onShot();
    // Matches names that begin with "car", which takes in all three car rows; the sword test below
    // searches anywhere in the name to catch "slow sword" too.
    if (cause.rfind("car", 0) == 0) z->onCollisionEnter2D(contact(theCar.body, c.speed));
    if (cause.find("sword") != std::string::npos) z->onCollisionEnter2D(contact(theCar.sword, c.speed));
    if (cause == "blast") z->onTriggerEnter2D(*blastShape);
    if (cause == "destroy") z->destroy();

    EXPECT_EQ(runStats->money - money, c.paysHitReward ? z->hitReward : z->killReward);
    EXPECT_EQ(runStats->kills - kills, 1);
    EXPECT_FALSE(z->gameObject().activeSelf());
    EXPECT_FALSE(z->gameObject().destroying());  // it stays in its pool
    // A sword row ends at 19, the others stay at 20.
    EXPECT_FLOAT_EQ(theCar.controller->swordHealth, 20 - c.swordCost);
    auto left = ragdolls();
    ASSERT_EQ(left.size(), c.ragdoll ? 1u : 0u);
    if (c.ragdoll) {
      RagdollController* r = left[0];
      EXPECT_EQ(r->transform().position(), pose);
      EXPECT_EQ(r->isShot, c.pushed);
      EXPECT_EQ(r->force, c.push);
      EXPECT_EQ(r->hitSource->isPlaying(), c.sound);
      EXPECT_EQ(r->gameObject().layer == RagdollController::kLooseLimbLayer, c.apartAtOnce);
      EXPECT_FALSE(r->isDead);
      destroy(&r->gameObject());
    }
    destroy(theCar.body);
    destroy(blast);
    destroy(&z->gameObject());
    // Carries out the destroys, so the next case starts with no ragdoll to count.
    frames(1);
  }
}

TEST_F(ZombieTest, FallenSwordAndOtherObjectsLeaveTheZombieStanding) {
  // A car with its own sword is present to show that the fallen sword's contact is not charged to
  // it.
  Car theCar = car(5);
  GameObject* fallen = scene().createObject(tags::kSword);
  fallen->tag = tags::kSword;  // dropped in the level: no car above it
  GameObject* rock = scene().createObject("rock");
  rock->tag = tags::kCollidable;
  GameObject* plain = scene().createObject("plain");
  ZombieController* z = zombie(0, {3, 20});
  frames(1);
  for (GameObject* other : {fallen, rock, plain}) {
    SCOPED_TRACE(other->name);
    // Speed 10 is far above the 0.5 threshold, so a slow contact cannot be the reason the zombie
    // survives.
    z->onCollisionEnter2D(contact(other, 10));
    z->onTriggerEnter2D(*other->addComponent<CircleCollider2D>());
    EXPECT_TRUE(z->gameObject().activeSelf());
  }
  EXPECT_EQ(runStats->money, 0);
  EXPECT_EQ(runStats->kills, 0);
  EXPECT_FLOAT_EQ(theCar.controller->swordHealth, 5);
  EXPECT_TRUE(ragdolls().empty());
}

TEST_F(ZombieTest, RealCarContactKillsAndThrowsTheRagdollAhead) {
  ground();
  ZombieController* z = zombie(0, {4, 1.1f});
  GameObject* carBody = scene().createObject("car");
  carBody->tag = tags::kPlayer;
  carBody->layer = layers::kCar;
  carBody->transform().setPosition({-2, 0.7f});
  auto* rb = carBody->addComponent<Rigidbody2D>();
  rb->setMass(40);
  rb->setFreezeRotation(true);
  carBody->addComponent<BoxCollider2D>()->setSize({3, 1.2f});
  rb->setVelocity({10, 0});
  frames(2);
  rb->setVelocity({10, 0});
  // The car's front starts at -0.5 and needs under half a second at 10 units a second to reach the
  // zombie at 4; 60 frames is the limit. Stopping on the frame of the kill lets the hit sound be
  // checked while it plays.
  for (int i = 0; i < 60 && z->gameObject().activeSelf(); ++i) frames(1);
  ASSERT_FALSE(z->gameObject().activeSelf());
  // The walker's own kill reward, whatever the economy sets it to.
  ASSERT_GT(z->killReward, 0);
  EXPECT_EQ(runStats->money, z->killReward);
  EXPECT_EQ(runStats->kills, 1);
  auto left = ragdolls();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(left[0]->isShot);
  EXPECT_TRUE(left[0]->hitSource->isPlaying());
  frames(20);
  EXPECT_GT(left[0]->rb->velocity().x, 5);  // pushed forward, ahead of the car
}

TEST_F(ZombieTest, TheCarDrivesThroughAFreshRagdollInsteadOfShovingIt) {
  ground();
  GameObject* carBody = scene().createObject("car");
  carBody->tag = tags::kPlayer;
  carBody->layer = layers::kCar;
  carBody->transform().setPosition({-3, 0.7f});
  auto* rb = carBody->addComponent<Rigidbody2D>();
  rb->setMass(4);
  rb->setFreezeRotation(true);
  carBody->addComponent<BoxCollider2D>()->setSize({3, 1.2f});
  GameObject* body = resources::instantiate(zombies::ragdollPath(zombies::kinds()[1]), {0, 1.2f, 0}, 0, &scene());
  ASSERT_NE(body, nullptr);
  auto* ragdoll = body->getComponent<RagdollController>();
  ASSERT_NE(ragdoll, nullptr);
  for (int i = 0; i < 40; ++i) {  // two thirds of a second, before the body falls apart
    // Renewed every frame so that contact cannot slow the car for good; the vertical speed is kept
    // so it still falls and rests normally. 40 frames at 10 cover about 6.7 units, from -3 to
    // about 3.7.
    rb->setVelocity({10, rb->velocity().y});
    frames(1);
  }
  // Once on the loose-limb layer the body would no longer test the fresh state, so it must not
  // have got there yet.
  ASSERT_NE(body->layer, RagdollController::kLooseLimbLayer);
  EXPECT_GT(rb->position().x, ragdoll->rb->position().x + 2);
  EXPECT_LT(std::fabs(ragdoll->rb->velocity().x), 2) << "the car shoved the body along";
}

TEST_F(ZombieTest, HorizontalVelocityStaysBetweenZeroAndMoveSpeedAfterEveryFrame) {
  GameObject* slope = scene().createObject("slope");
  slope->layer = kGroundLayer;
  slope->transform().setRotation(-25);  // downhill to the right
  slope->addComponent<BoxCollider2D>()->setSize({400, 1});
  for (int k = 0; k < 3; ++k) {
    ZombieController* z = zombie(k, {k * 6.0f - 6, 6});
    // The middle zombie starts uphill at -20 and the others downhill at 20, so both ends of the
    // range are exceeded from the start.
    z->rb->setVelocity({k == 1 ? -20.0f : 20.0f, 0});
  }
  std::vector<ZombieController*> all;
  scene().findObjectsOfType(all);
  ASSERT_EQ(all.size(), 3u);
  // Frames 20, 100 and 180 kick to the left, frames 60, 140 and 220 to the right. The speed is
  // read after the frame that follows the kick, never between the two.
  for (int f = 0; f < 240; ++f) {
    // Kicks both ways between frames, as ragdolls and the car do.
    if (f % 40 == 20)
      for (auto* z : all) z->rb->addForce({f % 80 == 20 ? -30.0f : 30.0f, 5}, ForceMode2D::Impulse);
    frames(1);
    for (auto* z : all) {
      float vx = z->rb->velocity().x;
      ASSERT_GE(vx, 0) << "frame " << f << " " << z->gameObject().name;
      ASSERT_LE(vx, z->moveSpeed) << "frame " << f << " " << z->gameObject().name;
    }
  }
}

TEST_F(ZombieTest, APauseDoesNotStoreUpTheZombiesPush) {
  // Paused in mid-drop: frames go on without physics steps, and the per-frame push must not
  // pile up into one shove that slams the zombie through the ground when play resumes.
  ground();
  ZombieController* z = zombie(2, {0, 20});
  // Half a second, so the zombie is still in the air when time stops.
  frames(30);
  Time::setTimeScale(0);
  frames(600);
  Time::setTimeScale(1);
  // Three seconds to finish the fall and settle.
  frames(180);
  Rect box = z->gameObject().getComponent<Collider2D>()->bounds();
  EXPECT_NEAR(box.y, 0, 0.08f);
  // The box's centre must still be at the starting x, so a shove to the side would show as well.
  EXPECT_NEAR(box.x + box.w / 2, 0, 0.1f);
}

}  // namespace
}  // namespace dv::test
