#pragma once
// The line under the pause menu's title: what a failure menu offers. Empty on the pause role
// and while no menu is open.
#include <functional>

#include "platform/core/Component.h"

namespace dv {

class Text;
class PauseMenu;

class PanelHint : public Component {
 public:
  // Set by the pause menu's builder.
  Text* hint = nullptr;
  PauseMenu* menu = nullptr;
  /// Whether the build can show the continue video; without one a failure menu's hint says
  /// `noAdvertsText` instead of offering the video. Unset: always offered.
  std::function<bool()> advertsAvailable;
  const char* noAdvertsText = "";

  void start() override;
  void lateUpdate() override;

  /// The hint of a menu role (null: no menu open).
  static const char* hintOf(const char* role);
};

}  // namespace dv
