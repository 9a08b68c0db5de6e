#pragma once
// The menu music: one object (template "audio", tag "audio") that survives scene loads and
// plays the music loop through the start screen, the garage and the map. A level destroys it.
#include <memory>

#include "platform/core/Component.h"

namespace dv {

class AudioClip;
class AudioSource;

class MenuMusic : public Component {
 public:
  std::shared_ptr<AudioClip> music;
  AudioSource* musicSource = nullptr;

  void start() override;
};

}  // namespace dv
