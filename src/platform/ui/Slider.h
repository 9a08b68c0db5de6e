#pragma once
// A bar showing a value between minValue and maxValue: a background image and a fill image
// (children of the slider's object) whose horizontal fill follows the value. Loading bars
// only show; an interactable slider can also be dragged by a pointer.
#include <memory>
#include "platform/core/Component.h"

namespace dv {

class GameObject;
class Image;
class Sprite;

class Slider : public Component {
 public:
  DV_CLONEABLE(Slider)

  float value = 0;
  float minValue = 0;
  float maxValue = 1;
  bool interactable = false;
  Image* background = nullptr;
  Image* fill = nullptr;

  /// The value as 0..1 between min and max.
  float normalizedValue() const;
  void setNormalizedValue(float t);
  /// Copies the value into the fill image (the interface does it before drawing).
  void syncFill();

  void remapAfterClone(const class CloneMap& map) override;

  /// Adds a slider to obj with "Background" and "Fill" children stretched over it.
  static Slider* build(GameObject& obj, std::shared_ptr<Sprite> backgroundSprite, std::shared_ptr<Sprite> fillSprite);
};

}  // namespace dv
