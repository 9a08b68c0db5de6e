/*
 * Reads a number out of a label's text and writes the running count back as text. getNumber() has
 * to run before the count starts: it stores the goal in originalValue and leaves "0" on the label.
 * Once actNow is set, update() moves targetValue, the number shown so far, towards that goal. At
 * the end it marks itself and a ButtonSlideAnimation above it as ended, then disables itself.
 */
#include "world/CountAnimation.h"

#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "world/ButtonSlideAnimation.h"
#include "world/WorldKeys.h"

namespace dv {

std::string CountAnimation::formatFixed(double value, int decimals) {
  double scale = std::pow(10.0, decimals);
  // Rounded here because fmt alone would print 2.5 with no decimals as "2"; with scale 1,
  // std::round makes it 3.
  double rounded = std::round(value * scale) / scale;  // halves away from zero
  if (rounded == 0) rounded = 0;                       // no "-0"
  return fmt::format("{:.{}f}", rounded, decimals);
}

std::optional<double> CountAnimation::parseNumber(std::string_view s) {
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  } else if (!s.empty() && (s.back() == '-' || s.back() == '+')) {
    // "12-" gives -12. A sign at both ends fails, since only one is stripped and the other reaches
    // the digit loop.
    negative = s.back() == '-';
    s.remove_suffix(1);
  }
  double whole = 0, fraction = 0, place = 0.1;
  bool digits = false, point = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      digits = true;
      if (point) {
        // "12.34" leaves whole at 12 and adds 3 * 0.1, then 4 * 0.01.
        fraction += (c - '0') * place;
        place /= 10;
      } else {
        whole = whole * 10 + (c - '0');
      }
    } else if (c == ',' && !point && digits) {
      continue;  // thousands separator
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  // Empty text, a lone sign or a lone point ends up here.
  if (!digits) return std::nullopt;
  double v = whole + fraction;
  return negative ? -v : v;
}

void CountAnimation::awake() {
  if (countingAudioSource) {
    countingAudioSource->clip = countingAudioClip;
    countingAudioSource->loop = false;
  }
  text = gameObject().getComponent<Text>();
  if (!text) {
    log::error("{}: a counter needs the label it counts on", gameObject().name);
    setEnabled(false);
  }
}

bool CountAnimation::onMessage(std::string_view name) {
  if (name != messages::kGetNumber) return false;
  getNumber();
  return true;
}

void CountAnimation::getNumber() {
  if (!text) return;  // the message reaches a counter that failed to wake too
  if (auto v = parseNumber(text->text)) {
    originalValue = static_cast<float>(*v);
  } else {
    log::warn("CountAnimation: '{}' shows '{}', which is not a number; counting to 0", gameObject().name,
              text->text);
    originalValue = 0;
  }
  text->setText("0");
}

void CountAnimation::update() {
  if (!actNow || endedAnimation) return;
  // The clip does not loop, so it is started again whenever it has run out during the count.
  if (countingAudioSource && !countingAudioSource->isPlaying()) countingAudioSource->play();
  targetValue = moveTowards(targetValue, originalValue, kCountPerSecond * Time::unscaledDeltaTime());
  text->setText(formatFixed(targetValue, 0));
  // The difference is signed, so a goal of zero or below ends the count on its first step and is
  // shown at once.
  if (originalValue - targetValue <= 0.05f) {
    if (countingAudioSource && countingAudioSource->isPlaying()) countingAudioSource->stop();
    text->setText(formatFixed(originalValue, 0));
    if (auto* slide = gameObject().getComponentInParent<ButtonSlideAnimation>()) slide->endedAnimation = true;
    endedAnimation = true;
    setEnabled(false);
  }
}

}  // namespace dv
