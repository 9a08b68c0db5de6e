#pragma once
// Scripted input for headless runs (--input FILE): a JSON array of
//   {"t": seconds, "press": BUTTON}    hold a driving button down (like a finger)
//   {"t": seconds, "release": BUTTON}  let it go
//   {"t": seconds, "click": NAME}      press and release the active button of that name
//   {"t": seconds, "key": KEY}         press and let go of a keyboard key (SDL's key name)
//   {"t": seconds, "pad": CONTROL}     press and let go of a gamepad button (SDL's name)
// each optionally with "after": EVENT, when t counts from the real time of the first
// report event matching EVENT (see report::firstMatch). BUTTON is one of the driving
// buttons the game sets (setDrivingButtons).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

class InputScript {
 public:
  enum class Verb { Press, Release, Click, Key, Pad };
  struct Entry {
    double t = 0;
    Verb verb = Verb::Click;
    std::string button;  // the button object's name, or the key or gamepad control
    std::string after;   // report event pattern, or empty
  };

  /// Reads a script file; on failure returns nullopt and a message naming the file, the
  /// entry index and the field.
  static std::optional<InputScript> load(const std::string& path, std::string* error);
  /// Parses script text; source names it in messages.
  static std::optional<InputScript> parse(std::string_view text, const std::string& source, std::string* error);

  /// A button a script may press and release by a name of its own, and the object it holds.
  struct DrivingButton {
    std::string script;
    std::string object;
  };
  /// The game's driving buttons (set once at start, before scripts are read).
  static void setDrivingButtons(std::vector<DrivingButton> buttons);
  /// The button object a script BUTTON stands for, or null.
  static const char* buttonObject(std::string_view scriptName);

  const std::vector<Entry>& entries() const { return entries_; }
  const std::string& source() const { return source_; }

 private:
  std::vector<Entry> entries_;
  std::string source_;
};

/// Plays a script: call update with the real time since start at the start of each frame.
class InputScriptPlayer {
 public:
  void setScript(const InputScript* script);
  /// Where key and gamepad entries go (the input system, as if from a device).
  void setDeviceSink(std::function<void(InputScript::Verb, const std::string&)> sink) { sink_ = std::move(sink); }
  /// Fires every entry that is due by now, earliest first.
  /// `started`: the scene's objects have run their start (false before the first frame,
  /// when a pressed button would reach nothing yet). Entries due before that wait for it, so
  /// a press at t 0 lands in the first frame after the start instead of being lost.
  void update(double unscaledTime, bool started = true);
  /// A click named a button that does not exist at all: the run must stop.
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  /// Process exit status for the run: 0, or 2 after a failed entry.
  int status() const { return failed() ? 2 : 0; }
  /// Entries not fired yet.
  size_t pending() const;

 private:
  void fire(size_t index);

  const InputScript* script_ = nullptr;
  std::function<void(InputScript::Verb, const std::string&)> sink_;
  std::vector<bool> fired_;
  std::string error_;
};

}  // namespace dv
