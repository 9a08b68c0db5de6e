#pragma once
// Handing an address (a web page, a file:// picture) to the desktop, which opens it in the
// browser or the program the user chose for it.
#include <string>

namespace dv {

class Links {
 public:
  /// Starts `xdg-open ADDRESS` as its own process, the address one argument of it (never
  /// through a shell), and returns at once. False, with a log line, when xdg-open cannot be
  /// started (not installed).
  static bool open(const std::string& address);
  /// "file://" + the path, every byte outside letters, digits and -._~/ percent-encoded.
  static std::string fileAddress(const std::string& path);
};

}  // namespace dv
