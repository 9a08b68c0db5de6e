#pragma once
// The driving controls: six on-screen buttons that set the car's flags and show their
// pressed looks, the ammunition count, and the gauge needles and fuel lamp the car moves.
#include <memory>

#include "platform/core/Component.h"

namespace dv {

class GameObject;
class Text;
class Image;
class CanvasGroup;
class Sprite;
class CarController;

class UiController : public Component {
 public:
  /// The level's car; set by the level controller when it spawns the car (none without a car
  /// template: the buttons then only show their pressed looks).
  CarController* car = nullptr;
  // Set by the level builder.
  Text* ammo = nullptr;
  Image* gasImage = nullptr;
  Image* brakeImage = nullptr;
  CanvasGroup* rotateRightGroup = nullptr;
  CanvasGroup* rotateLeftGroup = nullptr;
  CanvasGroup* boostGroup = nullptr;
  CanvasGroup* shootGroup = nullptr;
  std::shared_ptr<Sprite> gasUpSprite, gasDownSprite, brakeUpSprite, brakeDownSprite;
  GameObject* speedometer = nullptr;
  GameObject* fuelMeter = nullptr;
  GameObject* turboMeter = nullptr;
  GameObject* fuelLamp = nullptr;

  void gas(bool down);
  void brake(bool down);
  void rotateRight(bool down);
  void rotateLeft(bool down);
  void turbo(bool down);
  void shoot(bool down);

  void start() override;
  void update() override;

 private:
  int shownAmmo_ = -1;
};

}  // namespace dv
