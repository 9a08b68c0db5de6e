#pragma once
// The empty root of a set of debris: plays the break sound when it starts and removes itself
// once all its pieces are gone.
#include <string>

#include "platform/core/Component.h"

namespace dv {

class DebrisRoot : public Component {
 public:
  DV_CLONEABLE(DebrisRoot)

  /// Name of the break sound; empty: silent.
  std::string sound;
  /// Volume of the break sound, 0..1.
  float volume = 0.9f;

  void start() override;
  void update() override;
};

}  // namespace dv
