// Flung pieces, the explosion's slow motion, coins and restart triggers.
#include "ObstacleFixture.h"
#include "platform/render/ParticleSystem.h"
#include "world/Explosion.h"
#include "world/BombParticles.h"
#include "world/Coin.h"
#include "world/WorldKeys.h"

namespace dv::test {
namespace {

class ExplosionEffectTest : public ObstacleTest {
 protected:
  BombParticles* effect(Vec2 at) {
    GameObject* o = scene().createObject("explosion");
    o->transform().setPosition({at.x, at.y});
    auto* ps = o->addComponent<ParticleSystem>();
    ps->loop = false;
    ps->startLifetime = 0.5f;
    ps->startSpeed = 0.5f;
    ps->playOnAwake = false;
    auto* b = o->addComponent<BombParticles>();
    b->ps = ps;
    return b;
  }
};

TEST_F(ObstacleTest, FlungPieceTakesItsKickAndSpinAndGoesAfterTwoSeconds) {
  GameObject* raw = scene().createObject("piece");
  Ref<GameObject> o(raw);
  auto* rb = raw->addComponent<Rigidbody2D>();
  rb->setGravityScale(0);
  rb->setMass(0.5f);
  o->addComponent<BoxCollider2D>();
  auto* e = o->addComponent<Explosion>();
  e->strengthX = {2, 2};
  e->strengthY = {-1, -1};
  e->strengthTorque = {3, 5};
  frames(1);
  EXPECT_FLOAT_EQ(e->drawnX(), 2);
  EXPECT_FLOAT_EQ(e->drawnY(), -1);
  EXPECT_GE(e->drawnTorque(), 3);
  EXPECT_LE(e->drawnTorque(), 5);
  frames(2);  // the kick is an impulse on a 0.5 kg body; the torque spins it counter-clockwise
  EXPECT_NEAR(rb->velocity().x, 4, 1e-3);
  EXPECT_NEAR(rb->velocity().y, -2, 1e-3);
  EXPECT_GT(rb->angularVelocity(), 0);
  gameSeconds(1.9);
  EXPECT_FALSE(o->destroying());
  gameSeconds(0.15);
  EXPECT_FALSE(o);
}

TEST_F(ExplosionEffectTest, OnScreenSlowsTheGameForTwoGameSeconds) {
  BombParticles* b = effect({0, 0});
  Ref<GameObject> obj(&b->gameObject());
  frames(1);
  EXPECT_TRUE(b->ps->isPlaying());
  EXPECT_TRUE(b->ps->loop);
  EXPECT_GT(b->ps->time(), 0.5f);  // started a second ahead
  EXPECT_NEAR(Time::timeScale(), 0.4, 1e-6);
  double realStart = Time::unscaledTime();
  while (obj && Time::unscaledTime() - realStart < 10) frames(1);
  EXPECT_FALSE(obj);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_NEAR(Time::unscaledTime() - realStart, 5.0, 0.1);  // 2 game seconds at 0.4
}

TEST_F(ExplosionEffectTest, OffScreenEndsAfterTwoGameSecondsWithoutSlowingTheGame) {
  BombParticles* b = effect({200, 0});
  Ref<GameObject> obj(&b->gameObject());
  gameSeconds(1.95);
  EXPECT_FALSE(obj->destroying());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  gameSeconds(0.1);
  EXPECT_FALSE(obj);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(ExplosionEffectTest, PausedMenuFreezesItAndResumeSlowsAgain) {
  BombParticles* b = effect({0, 0});
  frames(10);
  float left = b->slowMotionTime;
  // A menu opens: time scale 0 and paused.
  runStats->paused = true;
  Time::setTimeScale(0);
  frames(120);
  EXPECT_FLOAT_EQ(b->slowMotionTime, left);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);
  // Its countdown runs out while a menu is open: it waits, leaving the time scale alone.
  b->slowMotionTime = 0;
  frames(5);
  EXPECT_FALSE(b->gameObject().destroying());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);
  b->slowMotionTime = left;
  runStats->paused = false;
  Time::setTimeScale(1);
  frames(1);
  EXPECT_NEAR(Time::timeScale(), 0.4, 1e-6);
  EXPECT_LT(b->slowMotionTime, left);
}

TEST_F(ObstacleTest, CollectedCoinFliesOffAndGoesAfterATenthOfASecond) {
  GameObject* kept = obstacles::place(scene(), "coin", {3, 2});
  Ref<GameObject> coin(obstacles::place(scene(), "coin", {0, 2}));
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->tag, tags::kCoin);
  frames(30);
  EXPECT_EQ(coin->transform().position(), (Vec3{0, 2, 0}));
  coin->getComponent<Coin>()->isCollected = true;
  gameSeconds(0.085);
  EXPECT_FALSE(coin->destroying());
  EXPECT_GT(coin->transform().position().y, 2.3f);
  EXPECT_GT(coin->transform().position().x, 0.04f);
  gameSeconds(0.05);
  EXPECT_FALSE(coin);
  // The one nobody picked up stays exactly where the level put it.
  gameSeconds(2);
  EXPECT_EQ(kept->transform().position(), (Vec3{3, 2, 0}));
}

TEST_F(ObstacleTest, RestartTriggerReloadsTheLevelForCollidableThingsOnly) {
  GameObject* trigger = obstacles::place(scene(), "restart", {0, -6}, {10, 2});
  ASSERT_NE(trigger, nullptr);
  ASSERT_EQ(levelBuilds, 1);
  // A zombie, a barrel and untagged rubble fall through: nothing happens.
  for (const char* tag : {tags::kEnemy, tags::kBarrel, "Untagged", tags::kPlayer}) body(tag, {0, -2}, {0, -20});
  frames(20);
  EXPECT_EQ(levelBuilds, 1);
  EXPECT_EQ(&scene(), &trigger->scene());
  // Two collidable parts fall in together: the level restarts once.
  body(tags::kCollidable, {0, -2}, {0, -20});
  body(tags::kCollidable, {1, -2}, {0, -20});
  frames(20);
  EXPECT_EQ(levelBuilds, 2);
  EXPECT_EQ(scene().name(), "Level1.4");
  EXPECT_EQ(scene().buildIndex(), 1);
}

}  // namespace
}  // namespace dv::test
