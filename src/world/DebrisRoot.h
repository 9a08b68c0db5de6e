#pragma once
// The empty root of a set of debris: plays the break sound when it starts and removes itself
// (back to its pool) once all its pieces are gone.
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace dv {

class AudioClip;

class DebrisRoot : public Component {
 public:
  DV_CLONEABLE(DebrisRoot)

  /// Name of the break sound; empty: silent.
  std::string sound;
  /// Volume of the break sound, 0..1.
  float volume = 0.9f;

  void awake() override;
  void start() override;
  void update() override;

 private:
  /// The break sound, found once when the debris is made.
  std::shared_ptr<AudioClip> clip_;
};

}  // namespace dv
