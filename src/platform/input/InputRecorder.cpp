/*
 * Collects button presses into a pending frame, which endFrame closes with its real time, and
 * replays them by button name. Recording and playback share one log, so starting either ends the
 * other. While recording, presses are taken only from the end of one frame to this system's
 * beginFrame in the next.
 */
#include "platform/input/InputRecorder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace dv {

InputRecorder::InputRecorder() {
  setButtonObserver([this](const Button& b, ButtonAction a) { observe(b, a); });
}

// The observer holds this object's address, so it must not outlive it.
InputRecorder::~InputRecorder() { setButtonObserver(nullptr); }

void InputRecorder::startRecording() {
  stopPlayback();
  log_ = {};
  pending_ = {};
  recording_ = true;
  accepting_ = true;
  windowFrame_ = Time::frameCount();
}

InputLog InputRecorder::stopRecording() {
  recording_ = false;
  accepting_ = false;
  // Presses since the last endFrame belong to no finished frame and are dropped.
  pending_ = {};
  return std::move(log_);
}

uint16_t InputRecorder::indexOf(const std::string& name) {
  for (size_t i = 0; i < log_.buttons.size(); ++i)
    if (log_.buttons[i] == name) return static_cast<uint16_t>(i);
  log_.buttons.push_back(name);
  return static_cast<uint16_t>(log_.buttons.size() - 1);
}

void InputRecorder::observe(const Button& button, ButtonAction action) {
  if (!recording_ || !accepting_ || (keep_ && !keep_(button))) return;
  // Until the next frame starts, the clock has not moved: the press came between frames.
  bool before = Time::frameCount() == windowFrame_;
  pending_.presses.push_back({indexOf(button.gameObject().name), action, before});
}

void InputRecorder::startPlayback(InputLog log) {
  recording_ = false;
  accepting_ = false;
  log_ = std::move(log);
  next_ = 0;
  held_.clear();
  playing_ = true;
}

void InputRecorder::stopPlayback() {
  playing_ = false;
  held_.clear();
}

void InputRecorder::apply(bool beforeFrame) {
  if (!playing()) return;
  for (const RecordedPress& p : log_.frames[next_].presses) {
    // Each frame's list is walked twice, once for the presses before it and once for those during
    // it; an index outside the name list is skipped.
    if (p.beforeFrame != beforeFrame || p.button >= log_.buttons.size()) continue;
    const std::string& name = log_.buttons[p.button];
    if (p.action == ButtonAction::Press) {
      Button* b = findActiveButton(name);
      if (!b) b = findAnyButton(name);
      if (!b) continue;
      held_[name] = Ref<Button>(b);
      b->press();
    } else {
      // The release goes to the button that took the press, even if another of that name has
      // become active since; without one it is looked up by name.
      Button* b = held_[name].get();
      if (!b) b = findAnyButton(name);
      if (b) b->release(p.action == ButtonAction::Release);
    }
  }
}

double InputRecorder::beginPlaybackFrame() {
  if (!playing()) return 0;
  apply(true);
  return log_.frames[next_].dt;
}

void InputRecorder::beginFrame() {
  // What comes after the input step is the game's own doing.
  if (recording_) accepting_ = false;
  apply(false);
}

void InputRecorder::endFrame(float unscaledDt) {
  if (recording_) {
    pending_.dt = unscaledDt;
    log_.frames.push_back(std::move(pending_));
    pending_ = {};
    accepting_ = true;
    // Presses made while the frame count still has this value are marked as coming before the next
    // frame.
    windowFrame_ = Time::frameCount();
  }
  if (playing()) ++next_;
}

}  // namespace dv
