#include "platform/physics/ContactLayout.h"

#include <algorithm>
#include <functional>

namespace dv {

namespace {
// Box2D keeps these protected: reached through classes derived from its own, never made.
struct ContactAccess : b2Contact {
  static uint32& flags(b2Contact& c) { return c.*(&ContactAccess::m_flags); }
  static int32& toiCount(b2Contact& c) { return c.*(&ContactAccess::m_toiCount); }
  static float& toi(b2Contact& c) { return c.*(&ContactAccess::m_toi); }
};
struct FixtureAccess : b2Fixture {
  static b2FixtureProxy* proxy(b2Fixture& f, int32 child) { return (f.*(&FixtureAccess::m_proxies)) + child; }
};
}  // namespace

void ContactLayout::reserve(int contacts) {
  if (contacts <= static_cast<int>(saved_.capacity())) return;
  saved_.reserve(static_cast<size_t>(contacts));
  blocks_.reserve(static_cast<size_t>(contacts));
}

int ContactLayout::compact(b2World& world) {
  auto& manager = const_cast<b2ContactManager&>(world.GetContactManager());
  // More contacts than there is room for: left as they are rather than call the heap in a step.
  if (world.GetContactCount() > static_cast<int>(saved_.capacity())) return 0;
  saved_.clear();
  for (b2Contact* c = manager.m_contactList; c; c = c->GetNext())
    saved_.push_back({c->GetFixtureA(), c->GetFixtureB(), c->GetChildIndexA(), c->GetChildIndexB(),
                      ContactAccess::flags(*c), *c->GetManifold(), ContactAccess::toiCount(*c), ContactAccess::toi(*c),
                      c->GetFriction(), c->GetRestitution(), c->GetRestitutionThreshold(), c->GetTangentSpeed()});
  if (saved_.empty()) return 0;
  b2ContactListener* listener = manager.m_contactListener;
  b2ContactFilter* filter = manager.m_contactFilter;
  // Ending a contact with points wakes its bodies, and a listener would hear it end: the
  // contacts are only moving.
  manager.m_contactListener = nullptr;
  manager.m_contactFilter = nullptr;
  for (b2Contact* c = manager.m_contactList; c;) {
    b2Contact* next = c->GetNext();
    c->GetManifold()->pointCount = 0;
    manager.Destroy(c);
    c = next;
  }
  // The freed blocks go back on the allocator's free list lowest address on top, so the
  // contacts made again take them in address order. Every contact type is a b2Contact with
  // nothing added: one size of block. As many are taken as were just freed, all from the
  // free list.
  b2BlockAllocator* allocator = manager.m_allocator;
  blocks_.clear();
  for (size_t i = 0; i < saved_.size(); ++i) blocks_.push_back(allocator->Allocate(sizeof(b2Contact)));
  std::sort(blocks_.begin(), blocks_.end(), std::greater<>());
  for (void* b : blocks_) allocator->Free(b, sizeof(b2Contact));
  // Oldest first: each is put at the head of the world's list and of both bodies' lists,
  // as Box2D put it when it first met.
  int moved = 0;
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    manager.AddPair(FixtureAccess::proxy(*it->fixtureA, it->indexA), FixtureAccess::proxy(*it->fixtureB, it->indexB));
    b2Contact* c = manager.m_contactList;
    if (!c || c->GetFixtureA() != it->fixtureA || c->GetFixtureB() != it->fixtureB || c->GetChildIndexA() != it->indexA ||
        c->GetChildIndexB() != it->indexB)
      continue;
    ContactAccess::flags(*c) = it->flags;
    *c->GetManifold() = it->manifold;
    ContactAccess::toiCount(*c) = it->toiCount;
    ContactAccess::toi(*c) = it->toi;
    c->SetFriction(it->friction);
    c->SetRestitution(it->restitution);
    c->SetRestitutionThreshold(it->restitutionThreshold);
    c->SetTangentSpeed(it->tangentSpeed);
    ++moved;
  }
  manager.m_contactListener = listener;
  manager.m_contactFilter = filter;
  return moved;
}

}  // namespace dv
