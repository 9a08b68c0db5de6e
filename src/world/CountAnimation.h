#pragma once
// Counts a label's number up from 0 on real time (350 a second), with a ticking sound. The
// results panel fills the label, "GetNumber" reads it back and shows 0, and the slide that
// holds the label starts the count when it has arrived.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace dv {

class Text;
class AudioSource;
class AudioClip;

class CountAnimation : public Component {
 public:
  DV_CLONEABLE(CountAnimation)

  /// Speed of the count, in units of the number per second of real time.
  static constexpr float kCountPerSecond = 350;

  float originalValue = 0;
  float targetValue = 0;
  bool actNow = false;
  bool endedAnimation = false;
  AudioSource* countingAudioSource = nullptr;  // may be empty
  std::shared_ptr<AudioClip> countingAudioClip;

  void awake() override;
  void update() override;
  bool onMessage(std::string_view name) override;

  void getNumber();
  void count() { actNow = true; }

  /// A number written with a fixed count of decimals ("F0", "F2"): halves round away from
  /// zero, the point is always '.', whatever the machine's locale.
  static std::string formatFixed(double value, int decimals);
  /// Reads a number written by formatFixed, or by a person: white space around it, a sign
  /// before or after it, ',' between thousands, '.' before the decimals. Null for anything else.
  static std::optional<double> parseNumber(std::string_view text);

 private:
  Text* text = nullptr;
};

}  // namespace dv
