/*
 * Moves an element from an off-screen offset to the position it had on waking. awake() records
 * that position and applies the offset; onEnable(), animate() or the animate message sets actNow,
 * and update() then does the moving. endedAnimation marks the finish, and an element chained
 * behind this one waits for it.
 */
#include "world/ButtonSlideAnimation.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "world/CountAnimation.h"
#include "world/WorldKeys.h"

namespace dv {

void ButtonSlideAnimation::awake() {
  if (slidingAudioSource) {
    slidingAudioSource->clip = slidingClip;
    slidingAudioSource->loop = false;
  }
  rect = gameObject().getComponent<RectTransform>();
  if (!rect) {
    log::error("{}: a slide needs a rect transform to move", gameObject().name);
    setEnabled(false);
    return;
  }
  // Must be read before setOffset() moves the element, or the off-screen place would become the
  // target.
  originalPosition = rect->anchoredPosition;
  setOffset();
}

void ButtonSlideAnimation::setOffset() {
  if (!rect) return;  // enabled again after a failed wake
  // Only the sliding axis changes: a rest of {200, 50} coming from the left starts at {-1000, 50}.
  Vec2 rest = originalPosition;
  switch (slideFrom) {
    case SlideFrom::Left: rect->anchoredPosition = {-1000, rest.y}; break;
    case SlideFrom::Right: rect->anchoredPosition = {1000, rest.y}; break;
    case SlideFrom::Top: rect->anchoredPosition = {rest.x, 500}; break;
    case SlideFrom::Bottom: rect->anchoredPosition = {rest.x, -500}; break;
  }
}

void ButtonSlideAnimation::onEnable() {
  if (!actWhenEnabled) return;
  setOffset();
  actNow = true;
  endedAnimation = false;
}

bool ButtonSlideAnimation::onMessage(std::string_view name) {
  if (name != messages::kAnimate) return false;
  animate();
  return true;
}

void ButtonSlideAnimation::update() {
  if (!actNow || endedAnimation) return;
  if (playWhenThisEnds && !playWhenThisEnds->endedAnimation) return;
  // The clip does not loop, so it is started again if it runs out before the element arrives.
  if (slidingAudioSource && !slidingAudioSource->isPlaying() && playSound) slidingAudioSource->play();
  // At 4000 units a second, a slide of 1000 units takes about 0.25 s.
  Vec2 p = moveTowards(rect->anchoredPosition, originalPosition, kUnitsPerSecond * Time::unscaledDeltaTime());
  rect->anchoredPosition = p;
  if ((p - originalPosition).length() >= 0.05f) return;
  if (slidingAudioSource && slidingAudioSource->isPlaying() && playSound) slidingAudioSource->stop();
  rect->anchoredPosition = originalPosition;
  if (auto* counter = gameObject().getComponentInChildren<CountAnimation>(true)) {
    // update() comes back here each frame until the count is over, so a counter already running
    // must not be started again.
    if (!counter->actNow) counter->count();
    return;  // the counter ends this element when it has counted up
  }
  endedAnimation = true;
  if (!actWhenEnabled) setEnabled(false);
}

void ButtonSlideAnimation::remapAfterClone(const CloneMap& map) {
  // A cloned chain must wait for its own cloned predecessor, not for the template's.
  if (playWhenThisEnds) playWhenThisEnds = map.map(playWhenThisEnds);
}

}  // namespace dv
