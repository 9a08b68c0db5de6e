#pragma once
// Building blocks of the service screens: a canvas of its own in the persistent scene (so
// a scene load under it does not take it away), panels, labels and named buttons laid out
// in canvas units of the 1920 x 1080 reference screen.
#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/services/ScreenLook.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace dv::stores {

class ScreenKit {
 public:
  /// Canvas orders: the store screens over the game and its toasts, adverts over all.
  static constexpr int kScreenOrder = 5000;
  static constexpr int kAdvertOrder = 10000;

  /// A root object with a canvas of this order and a backdrop over the whole window that
  /// catches every pointer.
  static GameObject* canvasRoot(const std::string& name, int sortingOrder, Color backdrop);
  /// A rectangle centred at pos (from the parent's centre) or anchored as given.
  static RectTransform* rect(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, Vec2 anchor = {0.5f, 0.5f});
  static Image* panel(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, Color color,
                      const std::shared_ptr<Sprite>& sprite = nullptr);
  static Text* label(GameObject* parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size, int fontSize,
                     Color color, TextAlign align = TextAlign::MiddleCenter, bool bold = false);
  /// A button whose object carries `name` (what input scripts click), with a centred label.
  static Button* button(GameObject* parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
                        const ScreenLook& look, bool primary, std::function<void()> onClick);
  /// A picture from a file (SVG or PNG); null when there is no file.
  static Image* picture(GameObject* parent, const std::string& name, const std::string& path, Vec2 pos, Vec2 size);
};

}  // namespace dv::stores
