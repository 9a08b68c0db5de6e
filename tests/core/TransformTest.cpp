#include <bit>
#include <cstdint>

#include "EngineFixture.h"

namespace dv::test {
namespace {

// Plain comparison treats 0 and -0 as equal and a NaN as unequal to itself, and a tolerance would
// hide the last-bit differences that matter here.
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

// The physics writes each body's pose with setWorldPose; it must leave exactly the local values
// that setPosition followed by setRotation leave, or recorded runs stop playing back, and hand
// back exactly the world pose that position() and rotation() then read.
TEST_F(EngineTest, WorldPoseSetsWhatPositionAndRotationSetOneAfterTheOther) {
  struct Chain {
    const char* name;
    Vec3 parentPosition;
    float parentRotation;
    Vec3 parentScale;
    bool parent, grandparent;
  };
  const Chain chains[] = {
      {"no parent", {}, 0, {1, 1, 1}, false, false},
      {"unturned parent", {2, -1, 0.5f}, 0, {1, 1, 1}, true, false},
      {"negative zero turn", {2, -1, 0}, -0.0f, {1, 1, 1}, true, false},
      {"turned and scaled parent", {-4.25f, 7.5f, 3}, 33.3f, {1.5f, 0.75f, 2}, true, false},
      {"mirrored parent below a turned grandparent", {1, 2, 0}, -170.1f, {-1, 1, 1}, true, true},
      {"flattened parent", {5, 5, 0}, 12, {1, 0, 1}, true, true},
  };
  for (const Chain& c : chains) {
    SCOPED_TRACE(c.name);
    GameObject* top = c.grandparent ? scene().createObject("grandparent") : nullptr;
    if (top) {
      top->transform().setPosition({0.3f, -0.7f, 1});
      top->transform().setRotation(48.5f);
    }
    GameObject* parent = c.parent ? scene().createObject("parent", top) : nullptr;
    if (parent) {
      parent->transform().setLocalPosition(c.parentPosition);
      parent->transform().setLocalRotation(c.parentRotation);
      parent->transform().setLocalScale(c.parentScale);
    }
    GameObject* one = scene().createObject("one", parent);
    GameObject* other = scene().createObject("other", parent);
    for (GameObject* o : {one, other}) o->transform().setLocalPosition({0.1f, 0.2f, -2.5f});
    const Vec2 poses[] = {{3.14159f, -2.71828f}, {0, 0}, {1234.567f, 0.001f}};
    const float angles[] = {0, 91.7f, -720.25f};
    for (int i = 0; i < 3; ++i) {
      Vec3 z = one->transform().position();
      one->transform().setPosition({poses[i].x, poses[i].y, z.z});
      one->transform().setRotation(angles[i]);
      Transform::WorldPose placed = other->transform().setWorldPose(poses[i], angles[i]);
      Vec3 a = one->transform().localPosition(), b = other->transform().localPosition();
      EXPECT_EQ(bits(a.x), bits(b.x));
      EXPECT_EQ(bits(a.y), bits(b.y));
      EXPECT_EQ(bits(a.z), bits(b.z));
      EXPECT_EQ(bits(one->transform().localRotation()), bits(other->transform().localRotation()));
      // The pose it hands back is the one read back afterwards, which the physics records.
      Vec3 world = other->transform().position();
      EXPECT_EQ(bits(placed.xy.x), bits(world.x));
      EXPECT_EQ(bits(placed.xy.y), bits(world.y));
      EXPECT_EQ(bits(placed.degrees), bits(other->transform().rotation()));
    }
  }
}

}  // namespace
}  // namespace dv::test
