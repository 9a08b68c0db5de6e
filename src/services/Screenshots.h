#pragma once
// Pictures of the game: the frame being drawn saved as a PNG into the user's pictures folder
// (its "Dravolt" folder, made when missing) with the toast "Image Saved", and a saved picture
// handed to the desktop to open or share. It lives on an object of its own that survives
// scene loads, made on first use; F12 saves the frame on every screen.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace dv {

class Screenshots : public Component {
 public:
  static Screenshots* instance;

  /// The file written last.
  std::string fullPath;

  /// The live one, made (on its own persistent object) when there is none.
  static Screenshots& get();
  /// Makes F12 save the frame ("Dravolt-" + a time stamp).
  static void installHotkey();

  void awake() override;
  void onDestroy() override;

  /// Saves the frame being drawn as title.png (the title made safe as a file name) at the end
  /// of this frame; a second save with the same title replaces the file.
  void saveScreenshot(const std::string& title);
  /// Hands a saved picture (the last one when `path` is empty; a new one is saved first when
  /// there is none) to the desktop as its file:// address.
  void shareScreenshot(const std::string& path = "");
  /// Where pictures go: the pictures folder + "/Dravolt".
  static std::string folder();

 private:
  struct Request {
    std::string title;
    bool share = false;
  };
  Routine capture();
  void share(const std::string& path);
  std::vector<Request> requests_;
  bool capturing_ = false;
};

}  // namespace dv
