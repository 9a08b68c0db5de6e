#pragma once
// Slides an interface element in from off screen to its resting place on real time (4000
// layout units a second), with a whoosh. Elements chain through playWhenThisEnds; one that
// holds a counter starts it on arrival and only ends when the count has finished.
#include <memory>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dv {

class RectTransform;
class AudioSource;
class AudioClip;

enum class SlideFrom { Left = 0, Right = 1, Top = 2, Bottom = 3 };

class ButtonSlideAnimation : public Component {
 public:
  DV_CLONEABLE(ButtonSlideAnimation)

  /// Speed of the slide, in layout units per second of real time.
  static constexpr float kUnitsPerSecond = 4000;

  SlideFrom slideFrom = SlideFrom::Left;
  bool actWhenEnabled = false;
  bool playSound = true;
  bool actNow = false;
  bool endedAnimation = false;
  ButtonSlideAnimation* playWhenThisEnds = nullptr;  // may be empty
  AudioSource* slidingAudioSource = nullptr;         // may be empty
  std::shared_ptr<AudioClip> slidingClip;

  void awake() override;
  void onEnable() override;
  void update() override;
  bool onMessage(std::string_view name) override;
  void remapAfterClone(const CloneMap& map) override;

  void animate() { actNow = true; }
  void setOffset();

  Vec2 restingPosition() const { return originalPosition; }

 private:
  RectTransform* rect = nullptr;
  Vec2 originalPosition{};
};

}  // namespace dv
