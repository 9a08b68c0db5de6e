#include "frontend/CarCarousel.h"

#include <algorithm>

#include "frontend/UpgradeShop.h"
#include "frontend/GarageController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/storage/SaveFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace dv {

void CarCarousel::start() {
  currentCar = garageController && garageController->saveFile ? garageController->saveFile->loadInt("lastcar", 0) : 0;
  GarageController::carName = "car" + std::to_string(currentCar);
  // The upgrade shop works on the car on show. The garage opens on another tab than the
  // cars, so tell it the starting car now rather than only once the cars page is opened;
  // otherwise on a first visit its panels would stay shut until the player looked at the cars.
  UpgradeShop::shownCarKey = GarageController::carName;
  UpgradeShop::shownCarIndex = currentCar;
  // Cars owned already show no padlock and no price, whichever page the garage opens on.
  if (garageController && garageController->saveFile)
    for (size_t i = 0; i < cars.size(); ++i)
      if (cars[i] && garageController->saveFile->loadInt("car" + std::to_string(i), 0) != 0)
        if (GameObject* button = cars[i]->findChild("Button")) button->setActive(false);
}

void CarCarousel::scrollStrip() {
  int count = static_cast<int>(cars.size());
  if (currentCar < 0 || currentCar >= count || !carsPanel || !carsPanel->activeSelf()) return;
  if (panel) {
    float t = std::min(Time::deltaTime() * 10.0f, 1.0f);
    Vec2 p = panel->anchoredPosition;
    panel->anchoredPosition = {lerp(p.x, -(scrollDistance * currentCar), t), p.y};
  }
  GarageController::carName = "car" + std::to_string(currentCar);
  UpgradeShop::shownCarKey = "car" + std::to_string(currentCar);
  UpgradeShop::shownCarIndex = currentCar;
  carName = "car" + std::to_string(currentCar);

  // Only the buy button of the car on show takes presses (and keyboard focus); the others
  // wait off screen.
  for (int i = 0; i < count; ++i)
    if (auto* entry = cars[i])
      if (auto* holder = entry->findChild("Button"))
        for (auto* child : holder->children())
          if (auto* b = child->getComponent<Button>()) b->interactable = (i == currentCar);

  GameObject* entry = findObject(carName);
  GameObject* button = entry ? entry->findChild("Button") : nullptr;
  isCarSold = garageController && garageController->saveFile ? garageController->saveFile->loadInt(carName, 0) : 0;
  if (isCarSold != 0) {
    if (button) button->setActive(false);
    garageController->saveFile->saveString("carname", carName);
    garageController->saveFile->saveInt("lastcar", currentCar);
  }
}

void CarCarousel::lerpRight() {
  if (currentCar < static_cast<int>(cars.size()) - 1) ++currentCar;
}

void CarCarousel::lerpLeft() {
  if (currentCar > 0) --currentCar;
}

}  // namespace dv
