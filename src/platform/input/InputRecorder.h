#pragma once
// Records what the player did in each frame and plays it back: the frame's real time and every
// press and release of an on-screen button that came from input (keys, pads, pointers, a
// script), with whether it came before the frame's clock moved on (a script, between frames)
// or during the frame's input step (devices). Presses the game makes itself later in a frame
// (a built-in driver, a menu) are not input and are not recorded: they happen again on their
// own when the frames are played back.
//
// Playing back: the program asks beginPlaybackFrame() for the next frame's time before it runs
// the frame; the recorder presses what came before the frame there and what came during it in
// its own beginFrame, so it must be the last system added to the engine.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace dv {

struct RecordedPress {
  /// Index into InputLog::buttons.
  uint16_t button = 0;
  ButtonAction action = ButtonAction::Press;
  bool beforeFrame = false;
  bool operator==(const RecordedPress&) const = default;
};

struct RecordedFrame {
  /// The frame's real time in seconds, as the engine used it (already capped).
  float dt = 0;
  std::vector<RecordedPress> presses;
  bool operator==(const RecordedFrame&) const = default;
};

struct InputLog {
  /// Names of the buttons the presses refer to.
  std::vector<std::string> buttons;
  std::vector<RecordedFrame> frames;
  bool operator==(const InputLog&) const = default;
};

class InputRecorder : public EngineSystem {
 public:
  InputRecorder();
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  /// Presses of buttons this says no to are left out of the record (screens that change
  /// nothing in the run, such as settings, and must not change anything when played back).
  void setFilter(std::function<bool(const Button&)> keep) { keep_ = std::move(keep); }

  /// Starts a new log between two frames; what was recorded so far is dropped.
  void startRecording();
  /// Ends recording and hands over the log (every frame that ended since the start).
  InputLog stopRecording();
  bool recording() const { return recording_; }
  /// Frames recorded so far.
  size_t recordedFrames() const { return log_.frames.size(); }

  /// Plays a log back from its first frame, between two frames.
  void startPlayback(InputLog log);
  void stopPlayback();
  /// Frames of the log are left to play.
  bool playing() const { return playing_ && next_ < log_.frames.size(); }
  /// Index of the frame to play next.
  size_t playedFrames() const { return next_; }
  /// Frames of the log being played.
  size_t frameCount() const { return playing_ ? log_.frames.size() : 0; }
  /// Call before running a frame while playing: presses what came before that frame and
  /// returns its time.
  double beginPlaybackFrame();

  void beginFrame() override;
  void endFrame(float unscaledDt) override;

 private:
  void observe(const Button& button, ButtonAction action);
  void apply(bool beforeFrame);
  uint16_t indexOf(const std::string& name);

  InputLog log_;
  RecordedFrame pending_;
  bool recording_ = false;
  bool accepting_ = false;
  long windowFrame_ = 0;
  bool playing_ = false;
  size_t next_ = 0;
  std::map<std::string, Ref<Button>> held_;
  std::function<bool(const Button&)> keep_;
};

}  // namespace dv
