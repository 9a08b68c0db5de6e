#pragma once
// The garage's three tabs: Cars, Weapons and Levels. The chosen tab stands out: bright art,
// a little larger and raised, with a marker pointing at its page; the others keep their
// plain art. The garage's own background loop plays from here.
#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dv {

class AudioClip;
class AudioSource;
class GameObject;
class Sprite;

class GarageTabs : public Component {
 public:
  GameObject* weaponsPanel = nullptr;
  GameObject* levelsPanel = nullptr;
  GameObject* carsPanel = nullptr;
  GameObject* weaponsButton = nullptr;
  GameObject* levelsButton = nullptr;
  GameObject* carsButton = nullptr;
  /// The marker under each tab, shown while that tab is chosen.
  GameObject* weaponsMarker = nullptr;
  GameObject* levelsMarker = nullptr;
  GameObject* carsMarker = nullptr;
  /// The art of a tab as it rests and as it is chosen.
  std::shared_ptr<Sprite> tabArt;
  std::shared_ptr<Sprite> selectedTabArt;
  /// Scale of the chosen tab's button (the others are at 1).
  float selectedScale = 1.12f;
  /// How far the chosen tab rises above the others, in reference pixels.
  float selectedRise = 10;
  AudioSource* clickSource = nullptr;
  std::shared_ptr<AudioClip> click;
  AudioSource* backgroundSource = nullptr;
  std::shared_ptr<AudioClip> backgroundClip;
  /// Called with the page a tab has just shown.
  std::function<void(GameObject* page)> onSelect;

  void start() override;

  void showCars();
  void showWeapons();
  void showLevels();

  /// The page on show, or null before the tabs started.
  GameObject* selectedPage() const { return selected_; }

 private:
  void select(GameObject* page);
  void mark(GameObject* page);

  GameObject* selected_ = nullptr;
  /// Where each button rests, cars, weapons, levels.
  Vec2 rest_[3]{};
};

}  // namespace dv
