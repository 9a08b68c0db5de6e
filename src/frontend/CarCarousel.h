#pragma once
// The garage's car carousel: a strip of car entries ("car" + index, each with a buy button
// child "Button") that slides to the car on show. An owned car on show becomes the car of the
// next run and the carousel's starting point next time.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace dv {

class GameObject;
class RectTransform;
class GarageController;

class CarCarousel : public Component {
 public:
  std::vector<GameObject*> cars;
  int currentCar = 0;
  GameObject* carsPanel = nullptr;
  RectTransform* panel = nullptr;
  float scrollDistance = 1920;
  int isCarSold = 0;
  std::string carName;
  GarageController* garageController = nullptr;

  void start() override;
  void update() override { scrollStrip(); }

  void scrollStrip();
  void lerpRight();
  void lerpLeft();
};

}  // namespace dv
