#pragma once
// An explosive barrel. The car and its ram sword blow it up with any hard enough hit; other
// bodies (the ground, zombies, debris, other obstacles) only once it has stood for 5 s of
// game time. Its debris template holds the shards, the fire ball and the blast trigger.
#include <string>

#include "platform/core/Component.h"

namespace dv {

class barrelcontroller : public Component {
 public:
  DV_CLONEABLE(barrelcontroller)

  /// Template path of the debris that replaces the barrel.
  std::string boxparts;
  /// A contact must be faster than this (world units per second) to shatter the barrel.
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
