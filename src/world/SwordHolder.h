#pragma once
// What a zombie needs to know of the car whose ram sword cuts it: the car's sword loses a
// share of its health with every cut. The car implements it; a sword that has fallen off has
// no holder above it and cuts nobody.
namespace dv {

class SwordHolder {
 public:
  virtual ~SwordHolder() = default;
  /// The sword has cut a zombie.
  virtual void swordHit() = 0;
};

}  // namespace dv
