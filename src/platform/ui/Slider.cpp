/*
 * Maps a value to a fraction of its range and shows that fraction through a horizontally filled
 * image. Changing the value leaves the image alone until syncFill() runs, so that call has to come
 * between a change and the draw.
 */
#include "platform/ui/Slider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace dv {

float Slider::normalizedValue() const {
  // An empty range counts as 0, which avoids dividing by zero.
  if (maxValue == minValue) return 0;
  return clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) { value = lerp(minValue, maxValue, clamp01(t)); }

void Slider::syncFill() {
  if (!fill) return;
  fill->type = ImageType::Filled;
  fill->fillMethod = FillMethod::Horizontal;
  fill->fillAmount = normalizedValue();
}

void Slider::remapAfterClone(const CloneMap& map) {
  // The copied pointers still name the original's children; the map leads them to the copies.
  background = map.map(background);
  fill = map.map(fill);
}

Slider* Slider::build(GameObject& obj, std::shared_ptr<Sprite> backgroundSprite, std::shared_ptr<Sprite> fillSprite) {
  Scene& s = obj.scene();
  if (!obj.getComponent<RectTransform>()) obj.addComponent<RectTransform>();
  auto part = [&](const char* name, std::shared_ptr<Sprite> sprite) {
    GameObject* o = s.createObject(name, &obj);
    o->addComponent<RectTransform>()->stretch();
    auto* img = o->addComponent<Image>();
    img->sprite = std::move(sprite);
    // Neither part catches pointers itself.
    img->raycastTarget = false;
    return img;
  };
  auto* slider = obj.addComponent<Slider>();
  slider->background = part("Background", std::move(backgroundSprite));
  slider->fill = part("Fill", std::move(fillSprite));
  slider->syncFill();
  return slider;
}

}  // namespace dv
