#pragma once
// The car on show in the garage: the one whose upgrades the bars, the car picture and the
// upgrade shop show, and the one the buy button sells. Owned by the garage controller; the
// car carousel moves it, everything else reads it.
#include <string>

namespace dv {

class CarSelection {
 public:
  /// Starts on car `index` (e.g. the stored last car).
  explicit CarSelection(int index = 0) : index_(index) {}

  int index() const { return index_; }
  /// The car's save key, "car" + index (also the prefix of its upgrade keys).
  std::string key() const { return keyOf(index_); }
  void select(int index) { index_ = index; }

  static std::string keyOf(int index);

 private:
  int index_;
};

}  // namespace dv
