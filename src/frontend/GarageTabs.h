#pragma once
// The garage's three tabs: Cars, Weapons and Levels. The chosen tab's button grows and fades;
// the garage's own background loop plays from here.
#include <memory>

#include "platform/core/Component.h"

namespace dv {

class AudioClip;
class AudioSource;
class CanvasGroup;
class GameObject;

class GarageTabs : public Component {
 public:
  GameObject* weaponsPanel = nullptr;
  GameObject* levelsPanel = nullptr;
  GameObject* carsPanel = nullptr;
  GameObject* weaponsButton = nullptr;
  GameObject* levelsButton = nullptr;
  GameObject* carsButton = nullptr;
  CanvasGroup* weaponsGroup = nullptr;
  CanvasGroup* levelsGroup = nullptr;
  CanvasGroup* carsGroup = nullptr;
  /// Scale of the chosen tab's button (the others are at 1).
  float selectedScale = 1.2f;
  /// Opacity of the chosen tab's button, 0 to 1 (the others are opaque).
  float selectedAlpha = 0.3f;
  AudioSource* clickSource = nullptr;
  std::shared_ptr<AudioClip> click;
  AudioSource* backgroundSource = nullptr;
  std::shared_ptr<AudioClip> backgroundClip;

  void start() override;

  void showCars();
  void showWeapons();
  void showLevels();

 private:
  void select(GameObject* page, GameObject* button, CanvasGroup* group);
};

}  // namespace dv
