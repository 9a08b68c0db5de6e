#pragma once
// Lays a Box2D world's contacts out again in address order, in the same list order and with
// the same state: each contact is moved whole into the block its place in the list gives it
// among the blocks the contacts already hold, and every link to it follows. Box2D keeps its
// contacts in blocks it reuses as contacts come and go, so after a while of bodies meeting
// and parting (a crowd run over, ragdolls thrown and switched off) neighbours in its contact
// list lie far apart in memory, and every step walks that list several times (islands,
// collision, each time-of-impact event). Laid out again, the list is read in address order.
// Nothing Box2D computes depends on where a contact lives: the list order, each body's
// contact order, touching and enabled flags, manifolds with their warm-start impulses,
// friction and restitution are all kept, so the simulation goes on exactly as it would have.
#include <box2d/box2d.h>

#include <utility>
#include <vector>

namespace dv {

class ContactLayout {
 public:
  /// Makes room for this many contacts, so a layout of up to that many calls no heap.
  void reserve(int contacts);
  /// Lays the world's contacts out again. Call between steps, never from inside one (a
  /// contact callback). No contact callback is made and Box2D makes or frees no contact.
  /// Returns how many contacts it laid out.
  int compact(b2World& world);

 private:
  std::vector<b2Contact*> list_, blocks_, newest_;
  std::vector<unsigned char> copies_;
  std::vector<std::pair<b2Body*, b2ContactEdge*>> heads_;
};

}  // namespace dv
