#pragma once
// The garage's three tabs: Cars, Weapons and Levels. The chosen tab's button grows to 1.2
// and fades to 0.3; the garage's own background loop plays from here.
#include <memory>

#include "platform/core/Component.h"

namespace dv {

class AudioClip;
class AudioSource;
class CanvasGroup;
class GameObject;

class switchpanels : public Component {
 public:
  GameObject* weaponspanel = nullptr;
  GameObject* levelspanel = nullptr;
  GameObject* carspanel = nullptr;
  GameObject* weaponsbutton = nullptr;
  GameObject* levelsbutton = nullptr;
  GameObject* carsbutton = nullptr;
  CanvasGroup* weaponcanvas = nullptr;
  CanvasGroup* levelscanvas = nullptr;
  CanvasGroup* carscanvas = nullptr;
  AudioSource* clicksource = nullptr;
  std::shared_ptr<AudioClip> click;
  AudioSource* backgroundsource = nullptr;
  std::shared_ptr<AudioClip> backgroundclip;

  void start() override;

  void Cars();
  void Weapons();
  void Levels();

 private:
  void select(GameObject* page, GameObject* button, CanvasGroup* group);
};

}  // namespace dv
