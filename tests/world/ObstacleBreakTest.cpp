// Barrels and boxes: which hits break them, when they arm, and what they leave behind.
#include <vector>

#include "ObstacleFixture.h"
#include "platform/physics/Collider2D.h"
#include "world/Barrel.h"
#include "world/BombParticles.h"
#include "world/Box.h"
#include "world/WorldKeys.h"

namespace dv::test {
namespace {

template <typename T>
struct Kind;
template <>
struct Kind<Barrel> {
  static constexpr const char* path = obstacles::kBarrel;
  static constexpr const char* debris = "barrel_parts";
};
template <>
struct Kind<Box> {
  static constexpr const char* path = obstacles::kBox;
  static constexpr const char* debris = "box_parts";
};

template <typename T>
class BreakableTest : public ObstacleTest {
 protected:
  GameObject* spawn(Vec2 at = {0, 0}) {
    GameObject* o = resources::instantiate(Kind<T>::path, {at.x, at.y + 0.6f, 0}, 0, &scene());
    EXPECT_NE(o, nullptr);
    return o;
  }
  /// Tells the obstacle about a contact with `other` at this relative velocity.
  void hit(GameObject* obstacle, GameObject* other, Vec2 relativeVelocity) {
    Collision2D c;
    c.gameObject = other;
    c.relativeVelocity = relativeVelocity;
    obstacle->getComponent<T>()->onCollisionEnter2D(c);
  }
  int debrisCount() { return countNamed(Kind<T>::debris); }
};

using Breakables = ::testing::Types<Barrel, Box>;
TYPED_TEST_SUITE(BreakableTest, Breakables);

TYPED_TEST(BreakableTest, ShatterRule) {
  struct Case {
    const char* tag;
    Vec2 velocity;
    bool armed;
    bool shatters;
  };
  // (3, 4) is exactly 5 = explodeVelocity: not above it.
  const std::vector<Case> cases = {
      {tags::kPlayer, {3, 4}, false, false},   {tags::kPlayer, {3, 4.01f}, false, true}, {tags::kSword, {0, -5.01f}, false, true},
      {"Untagged", {-40, 0}, false, false}, {tags::kEnemy, {-40, 0}, false, false}, {"Untagged", {3, 4}, true, false},
      {"Untagged", {3, 4.01f}, true, true},
  };
  this->floor();
  GameObject* other = this->scene().createObject("other");
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << "case " << i << ": " << c.tag << (c.armed ? " armed" : " unarmed"));
    Ref<GameObject> o(this->spawn({static_cast<float>(i) * 4, 0}));
    if (c.armed) this->gameSeconds(5.05);
    this->frames(1);
    ASSERT_EQ(o->template getComponent<TypeParam>()->armed(), c.armed);
    other->tag = c.tag;
    int before = this->debrisCount();
    this->hit(o.get(), other, c.velocity);
    this->frames(1);
    EXPECT_EQ(!o, c.shatters);
    EXPECT_EQ(this->debrisCount() - before, c.shatters ? 1 : 0);
  }
}

TYPED_TEST(BreakableTest, ArmsAfterFiveSecondsOfGameTime) {
  this->floor();
  Ref<GameObject> o(this->spawn());
  auto* ctl = o->template getComponent<TypeParam>();
  // A stopped game does not count.
  Time::setTimeScale(0);
  this->frames(120);
  EXPECT_FLOAT_EQ(ctl->startDelayValue(), 0);
  Time::setTimeScale(1);
  this->gameSeconds(3.5);
  EXPECT_FALSE(ctl->armed());
  // A zombie-like body slams into it before it is armed: it is knocked, not broken.
  Ref<GameObject> first(this->body(tags::kEnemy, {-2, 0.6f}, {25, 0}));
  this->frames(12);
  EXPECT_TRUE(o);
  EXPECT_EQ(this->debrisCount(), 0);
  destroy(first.get());
  this->gameSeconds(1.2);
  EXPECT_FALSE(ctl->armed());
  this->gameSeconds(0.2);
  ASSERT_TRUE(o);
  EXPECT_TRUE(ctl->armed());
  Vec3 p = o->transform().position();
  this->body(tags::kEnemy, {p.x - 2, p.y + 0.2f}, {25, 0});
  this->frames(12);
  EXPECT_FALSE(o);
  EXPECT_EQ(this->debrisCount(), 1);
}

TYPED_TEST(BreakableTest, CarHitLeavesOneSetOfDebrisAtItsPose) {
  this->floor();
  Ref<GameObject> o(this->spawn({5, 0}));
  o->transform().setRotation(0);
  this->gameSeconds(5.1);  // armed, so every contact of the crash counts
  Vec3 at = o->transform().position();
  GameObject* car = this->body(tags::kPlayer, {2, 0.6f}, {15, 0});
  // Two reports of the same crash in one step still leave a single set of debris.
  this->hit(o.get(), car, {15, 0});
  this->hit(o.get(), car, {15, 0});
  this->frames(20);
  EXPECT_FALSE(o);
  ASSERT_EQ(this->debrisCount(), 1);
  GameObject* debris = nullptr;
  for (auto& obj : this->scene().objects())
    if (obj->name == Kind<TypeParam>::debris) debris = obj.get();
  EXPECT_NEAR(debris->transform().position().x, at.x, 1e-3);
  EXPECT_NEAR(debris->transform().position().y, at.y, 1e-3);
}

TEST_F(ObstacleTest, BarrelExplodesBoxFallsApart) {
  floor();
  Ref<GameObject> barrel(resources::instantiate(obstacles::kBarrel, {0, 0.6f, 0}, 0, &scene()));
  Ref<GameObject> box(resources::instantiate(obstacles::kBox, {30, 0.52f, 0}, 0, &scene()));
  body(tags::kPlayer, {-2, 0.6f}, {20, 0});
  body(tags::kPlayer, {28, 0.52f}, {20, 0});
  frames(15);
  ASSERT_FALSE(barrel);
  ASSERT_FALSE(box);
  GameObject* blast = findWithTag(tags::kExplosion);
  ASSERT_NE(blast, nullptr);
  ASSERT_NE(blast->getComponent<Collider2D>(), nullptr);
  EXPECT_TRUE(blast->getComponent<Collider2D>()->isTrigger());
  std::vector<BombParticles*> effects;
  scene().findObjectsOfType(effects);
  EXPECT_EQ(effects.size(), 1u);
  EXPECT_NEAR(Time::timeScale(), BombParticles::kSlowMotionScale, 1e-6);  // right in front of the camera
  // The blast is short; the shards are gone after 2 s and the slow motion ends; then the
  // emptied debris roots go too.
  gameSeconds(0.5);
  EXPECT_EQ(findWithTag(tags::kExplosion), nullptr);
  gameSeconds(2.0);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  frames(3);
  EXPECT_EQ(countNamed("barrel_parts"), 0);
  EXPECT_EQ(countNamed("box_parts"), 0);
}

}  // namespace
}  // namespace dv::test
