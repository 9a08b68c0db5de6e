#pragma once
// Lays a Box2D world's contacts out again in fresh, address-ordered memory, in the same
// order and with the same state. Box2D keeps its contacts in blocks it reuses as contacts
// come and go, so after a while of bodies meeting and parting (a crowd run over, ragdolls
// thrown and switched off) neighbours in its contact list lie far apart in memory, and every
// step walks that list several times (islands, collision, each time-of-impact event). Laid
// out again, the list is read in address order. Nothing Box2D computes depends on where a
// contact lives: the list order, each body's contact order, touching and enabled flags,
// manifolds with their warm-start impulses, friction and restitution are all kept, so the
// simulation goes on exactly as it would have.
#include <box2d/box2d.h>

#include <vector>

namespace dv {

class ContactLayout {
 public:
  /// Makes room for this many contacts, so a layout of up to that many calls no heap.
  void reserve(int contacts);
  /// Lays the world's contacts out again. Call between steps, never from inside one (a
  /// contact callback). No contact callback is made. Returns how many contacts it moved.
  int compact(b2World& world);

 private:
  struct Saved {
    b2Fixture* fixtureA;
    b2Fixture* fixtureB;
    int32 indexA, indexB;
    uint32 flags;
    b2Manifold manifold;
    int32 toiCount;
    float toi;
    float friction, restitution, restitutionThreshold, tangentSpeed;
  };
  std::vector<Saved> saved_;
  std::vector<void*> blocks_;
};

}  // namespace dv
