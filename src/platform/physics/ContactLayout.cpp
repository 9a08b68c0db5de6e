#include "platform/physics/ContactLayout.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>

namespace dv {

namespace {
// Box2D keeps these protected: reached through classes derived from its own, never made.
struct ContactAccess : b2Contact {
  static b2Contact*& prev(b2Contact& c) { return c.*(&ContactAccess::m_prev); }
  static b2Contact*& next(b2Contact& c) { return c.*(&ContactAccess::m_next); }
  static b2ContactEdge& nodeA(b2Contact& c) { return c.*(&ContactAccess::m_nodeA); }
  static b2ContactEdge& nodeB(b2Contact& c) { return c.*(&ContactAccess::m_nodeB); }
  static int32& toiCount(b2Contact& c) { return c.*(&ContactAccess::m_toiCount); }
};
// A body's first contact edge is private to Box2D. It is reached the one way the language
// leaves open: an explicit instantiation names a member without checking access.
template <typename Tag, typename Tag::Type Member>
struct Reach {
  friend typename Tag::Type memberOf(Tag) { return Member; }
};
struct BodyContactList {
  using Type = b2ContactEdge* b2Body::*;
  friend Type memberOf(BodyContactList);
};
template struct Reach<BodyContactList, &b2Body::m_contactList>;
b2ContactEdge*& contactList(b2Body& b) { return b.*memberOf(BodyContactList{}); }

// Every contact type is a b2Contact with nothing added: one size of block, moved whole.
constexpr size_t kContactBytes = sizeof(b2Contact);
}  // namespace

void ContactLayout::reserve(int contacts) {
  if (contacts <= static_cast<int>(list_.capacity())) return;
  list_.reserve(static_cast<size_t>(contacts));
  blocks_.reserve(static_cast<size_t>(contacts));
  newest_.reserve(static_cast<size_t>(contacts));
  copies_.reserve(static_cast<size_t>(contacts) * kContactBytes);
  heads_.reserve(2 * static_cast<size_t>(contacts));
}

int ContactLayout::compact(b2World& world) {
  auto& manager = const_cast<b2ContactManager&>(world.GetContactManager());
  // More contacts than there is room for: left as they are rather than call the heap in a step.
  const int count = world.GetContactCount();
  if (count > static_cast<int>(list_.capacity()) || count <= 0) return 0;
  list_.clear();
  for (b2Contact* c = manager.m_contactList; c; c = c->GetNext()) list_.push_back(c);
  const size_t n = list_.size();
  // Each contact copied aside as it is; its block is scratch until the copies go back.
  copies_.resize(n * kContactBytes);
  for (size_t i = 0; i < n; ++i) std::memcpy(copies_.data() + i * kContactBytes, static_cast<const void*>(list_[i]), kContactBytes);
  // The same blocks, given out again by the list: its first contact (the newest) in the
  // highest, each next one in the next lower, as if made again oldest first. Laid out before,
  // the list runs down through memory but for the contacts made since (at its head, wherever
  // their blocks were): those are sorted alone and merged in.
  size_t ordered = n - 1;
  while (ordered > 0 && list_[ordered - 1] > list_[ordered]) --ordered;
  newest_.assign(list_.begin(), list_.begin() + static_cast<ptrdiff_t>(ordered));
  std::sort(newest_.begin(), newest_.end(), std::greater<>());
  blocks_.clear();
  std::merge(newest_.begin(), newest_.end(), list_.begin() + static_cast<ptrdiff_t>(ordered), list_.end(),
             std::back_inserter(blocks_), std::greater<>());
  // Where a contact goes, found from its old block: the list index is written into the
  // block's time-of-impact count (the copy keeps the real one).
  for (size_t i = 0; i < n; ++i) ContactAccess::toiCount(*list_[i]) = static_cast<int32>(i);
  auto moved = [&](b2Contact* c) { return c ? blocks_[static_cast<size_t>(ContactAccess::toiCount(*c))] : nullptr; };
  // An edge lives in its contact and moves with it (an edge's `contact` is still in place).
  auto movedEdge = [&](b2ContactEdge* e) -> b2ContactEdge* {
    if (!e) return nullptr;
    b2Contact* owner = e->contact;
    b2Contact* there = moved(owner);
    return e == &ContactAccess::nodeA(*owner) ? &ContactAccess::nodeA(*there) : &ContactAccess::nodeB(*there);
  };
  // The copies' links pointed where their contacts go; then the bodies' first edges, all
  // found before any is changed (a first edge moved is where another contact's edge lies).
  heads_.clear();
  for (size_t i = 0; i < n; ++i) {
    b2Contact& from = *list_[i];
    b2Contact* there = blocks_[i];
    auto& copy = *reinterpret_cast<b2Contact*>(copies_.data() + i * kContactBytes);
    ContactAccess::prev(copy) = moved(ContactAccess::prev(from));
    ContactAccess::next(copy) = moved(ContactAccess::next(from));
    for (bool a : {true, false}) {
      b2ContactEdge& edge = a ? ContactAccess::nodeA(from) : ContactAccess::nodeB(from);
      b2ContactEdge& edgeCopy = a ? ContactAccess::nodeA(copy) : ContactAccess::nodeB(copy);
      edgeCopy.contact = there;
      edgeCopy.prev = movedEdge(edge.prev);
      edgeCopy.next = movedEdge(edge.next);
      // Edge A is in body A's list (its `other` is body B), edge B in body B's.
      b2Body* body = a ? ContactAccess::nodeB(from).other : ContactAccess::nodeA(from).other;
      if (contactList(*body) == &edge) heads_.push_back({body, a ? &ContactAccess::nodeA(*there) : &ContactAccess::nodeB(*there)});
    }
  }
  for (const auto& [body, edge] : heads_) contactList(*body) = edge;
  manager.m_contactList = blocks_[0];
  for (size_t i = 0; i < n; ++i) std::memcpy(static_cast<void*>(blocks_[i]), copies_.data() + i * kContactBytes, kContactBytes);
  return static_cast<int>(n);
}

}  // namespace dv
