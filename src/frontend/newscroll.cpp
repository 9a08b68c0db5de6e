#include "frontend/newscroll.h"

#include <algorithm>

#include "frontend/BuyItems.h"
#include "frontend/ShopControlScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/storage/SaveFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace dv {

void newscroll::start() {
  currentcar = shopControlScript && shopControlScript->es3File ? shopControlScript->es3File->loadInt("lastcar", 0) : 0;
  ShopControlScript::carname = "car" + std::to_string(currentcar);
  // The upgrade shop works on the car on show. The garage opens on another tab than the
  // cars, so tell it the starting car now rather than only once the cars page is opened;
  // otherwise on a first visit its panels would stay shut until the player looked at the cars.
  BuyItems::carnumber = ShopControlScript::carname;
  BuyItems::carno = currentcar;
  // Cars owned already show no padlock and no price, whichever page the garage opens on.
  if (shopControlScript && shopControlScript->es3File)
    for (size_t i = 0; i < cars.size(); ++i)
      if (cars[i] && shopControlScript->es3File->loadInt("car" + std::to_string(i), 0) != 0)
        if (GameObject* button = cars[i]->findChild("Button")) button->setActive(false);
}

void newscroll::nextcar() {
  int count = static_cast<int>(cars.size());
  if (currentcar < 0 || currentcar >= count || !carspanel || !carspanel->activeSelf()) return;
  if (panel) {
    float t = std::min(Time::deltaTime() * 10.0f, 1.0f);
    Vec2 p = panel->anchoredPosition;
    panel->anchoredPosition = {lerp(p.x, -(scrolldistance * currentcar), t), p.y};
  }
  ShopControlScript::carname = "car" + std::to_string(currentcar);
  BuyItems::carnumber = "car" + std::to_string(currentcar);
  BuyItems::carno = currentcar;
  carname = "car" + std::to_string(currentcar);

  // Only the buy button of the car on show takes presses (and keyboard focus); the others
  // wait off screen.
  for (int i = 0; i < count; ++i)
    if (auto* entry = cars[i])
      if (auto* holder = entry->findChild("Button"))
        for (auto* child : holder->children())
          if (auto* b = child->getComponent<Button>()) b->interactable = (i == currentcar);

  GameObject* entry = findObject(carname);
  GameObject* button = entry ? entry->findChild("Button") : nullptr;
  iscarsold = shopControlScript && shopControlScript->es3File ? shopControlScript->es3File->loadInt(carname, 0) : 0;
  if (iscarsold != 0) {
    if (button) button->setActive(false);
    shopControlScript->es3File->saveString("carname", carname);
    shopControlScript->es3File->saveInt("lastcar", currentcar);
  }
}

void newscroll::lerpright() {
  if (currentcar < static_cast<int>(cars.size()) - 1) ++currentcar;
}

void newscroll::lerpleft() {
  if (currentcar > 0) --currentcar;
}

}  // namespace dv
