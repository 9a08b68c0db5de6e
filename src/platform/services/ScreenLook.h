#pragma once
// The colours and optional pictures of the service screens. The defaults are the
// platform's own plain look; a game that wants its own passes a look of its own.
#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace dv::stores {

struct ScreenLook {
  Color backdrop{0.03f, 0.04f, 0.06f, 0.74f};
  Color panel{0.97f, 0.97f, 0.98f, 1};
  Color header{0.93f, 0.94f, 0.96f, 1};
  Color title{0.10f, 0.11f, 0.14f, 1};
  Color text{0.20f, 0.22f, 0.26f, 1};
  Color muted{0.45f, 0.47f, 0.52f, 1};
  Color button{0.88f, 0.89f, 0.92f, 1};
  Color buttonText{0.12f, 0.13f, 0.16f, 1};
  Color accent{0.14f, 0.45f, 0.84f, 1};
  Color accentText{1, 1, 1, 1};
  Color rowEven{1, 1, 1, 1};
  Color rowOdd{0.95f, 0.96f, 0.97f, 1};
  Color ownRow{0.84f, 0.91f, 1, 1};
  Color star{0.98f, 0.72f, 0.10f, 1};
  Color starOff{0.80f, 0.81f, 0.84f, 1};
  /// Drawn behind panels and buttons when set (tinted by the colours above).
  std::shared_ptr<Sprite> panelSprite;
  std::shared_ptr<Sprite> buttonSprite;
};

}  // namespace dv::stores
