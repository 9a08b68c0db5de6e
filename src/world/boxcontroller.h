#pragma once
// A wooden crate. It breaks like a barrel (the car and its sword at any time, other bodies
// once it has stood for 5 s of game time) but only falls apart into planks.
#include <string>

#include "platform/core/Component.h"

namespace dv {

class boxcontroller : public Component {
 public:
  DV_CLONEABLE(boxcontroller)

  /// Template path of the debris that replaces the box.
  std::string boxparts;
  /// A contact must be faster than this (world units per second) to shatter the box.
  float explodevelocity = 5;

  void update() override;
  void onCollisionEnter2D(const Collision2D& collision) override;

  float startdelayValue() const { return startdelay; }
  bool armed() const { return canexplode; }

 private:
  float startdelay = 0;
  bool canexplode = false;
  bool shattered_ = false;
};

}  // namespace dv
