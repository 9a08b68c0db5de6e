#pragma once
// A weak reference to a scene object or component: it reads as null once its target is
// destroyed, so a component may keep pointers to things that can go away (ragdolls, a
// fallen sword, objects of a scene that was unloaded).
#include <memory>

namespace dv {

/// Shared flag owned by every GameObject and Component; cleared when it is destroyed.
struct LifeToken {
  bool alive = true;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { reset(p); }
  template <typename U>
  Ref(const Ref<U>& o) : ptr_(o.ptr_), token_(o.token_) {}
  void reset(T* p) {
    ptr_ = p;
    token_ = p ? p->lifeToken() : nullptr;
  }
  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  template <typename U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace dv
