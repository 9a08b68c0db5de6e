#pragma once
// The app going to the background and coming back. On the desktop the window losing the
// input focus (minimised, another window in front) counts as the background, and regaining it
// as coming back. Listeners run on the main thread, in the order they subscribed.
#include <functional>

namespace dv {

class AppFocus {
 public:
  /// `fn(true)` when the app comes back, `fn(false)` when it goes to the background. Returns
  /// an id for unsubscribe.
  static int subscribe(std::function<void(bool)> fn);
  static void unsubscribe(int id);
  /// Tells the listeners; a repeat of the state already reported tells nobody.
  static void changed(bool focused);
  /// Whether the app is in front (as last reported; true at the start).
  static bool focused();
};

}  // namespace dv
