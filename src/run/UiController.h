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
class carcontroller;

class UiController : public Component {
 public:
  carcontroller* playercontroller = nullptr;
  Text* ammo = nullptr;
  Image* gasimage = nullptr;
  Image* breakimage = nullptr;
  CanvasGroup* Rrotate = nullptr;
  CanvasGroup* Lrotate = nullptr;
  CanvasGroup* turboalpha = nullptr;
  CanvasGroup* Shootingalfa = nullptr;
  std::shared_ptr<Sprite> gasupp, gasdownn, breakupp, breakdownn;
  GameObject* speedometer = nullptr;
  GameObject* feulmeter = nullptr;
  GameObject* turbometer = nullptr;
  GameObject* feullamp = nullptr;

  void gas(bool down);
  void breack(bool down);
  void rotateright(bool down);
  void rotateleft(bool down);
  void turbo(bool down);
  void shoot(bool down);

  void update() override;

 private:
  int shownAmmo_ = -1;
};

}  // namespace dv
