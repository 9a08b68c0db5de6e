#pragma once
// A value that a copy does not take over: cloning a physics component copies its settings,
// never the Box2D objects behind the original.
namespace dv::detail {

template <typename T>
struct Unshared {
  T value{};
  Unshared() = default;
  Unshared(const Unshared&) {}
  Unshared& operator=(const Unshared&) { return *this; }
  T& operator*() { return value; }
  const T& operator*() const { return value; }
  T* operator->() { return &value; }
  const T* operator->() const { return &value; }
};

}  // namespace dv::detail
