#pragma once
// Handing an address (a web page, a file:// picture) to the desktop, which opens it in the
// browser or the program the user chose for it.
#include <atomic>
#include <memory>
#include <string>

namespace dv {

class Links {
 public:
  /// What became of an address handed to the desktop: pending while the opener runs, then
  /// opened or failed. Shared with the thread that waits for the opener.
  class Opening {
   public:
    enum class State { Pending, Opened, Failed };
    State state() const { return state_.load(std::memory_order_acquire); }
    /// Failed: whether the opener could not even start (not installed), and its exit code
    /// when it ran (3: it found no program for the address).
    bool started() const { return started_; }
    int exitCode() const { return exitCode_; }

   private:
    friend class Links;
    std::atomic<State> state_{State::Pending};
    bool started_ = false;
    int exitCode_ = 0;
  };
  /// The exit code of xdg-open when no program (no browser) could open the address.
  static constexpr int kNoProgram = 3;

  /// Starts `xdg-open ADDRESS` as its own process, the address one argument of it (never
  /// through a shell), and returns at once. The opening fails at once, with a log line, when
  /// xdg-open cannot be started (not installed), and when xdg-open exits with an error.
  static std::shared_ptr<const Opening> open(const std::string& address);
  /// "file://" + the path, every byte outside letters, digits and -._~/ percent-encoded.
  static std::string fileAddress(const std::string& path);
};

}  // namespace dv
