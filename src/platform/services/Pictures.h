#pragma once
// The user's pictures folder and saving a frame into it as a PNG.
#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

namespace dv {

class Pictures {
 public:
  /// XDG_PICTURES_DIR from the environment, else from the user's user-dirs.dirs (in
  /// $XDG_CONFIG_HOME, by default ~/.config), with $HOME expanded; else ~/Pictures.
  static std::string folder();
  /// A title made safe as a file name (without ".png"): no path separators or control
  /// characters, no "..", no leading dot, at most kMaxNameBytes bytes. A title with nothing
  /// left becomes "Dravolt-" + `stamp`.
  static std::string safeFileName(std::string_view title, std::string_view stamp);
  /// Writes `picture` as `folder`/`name`.png (creating the folder, replacing an older file of
  /// that name) and returns the file's path. A folder that cannot be made or written to is a
  /// refused permission: one log line and nothing saved.
  static std::optional<std::string> savePng(SDL_Surface* picture, const std::string& folder, const std::string& name);

  static constexpr size_t kMaxNameBytes = 100;
};

}  // namespace dv
