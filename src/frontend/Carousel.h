#pragma once
// A strip of entries side by side (cars, guns, level cards, map pages) slid so that the
// entry on show fills the strip's frame. The entry on show is always one of the strip's:
// any index asked for outside it is clamped to the first or the last entry. What an entry
// on show means (the car of the next run, the level to play, ...) is up to the strip's
// owner, which listens through `onShow`.
#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace dv {

class GameObject;
class RectTransform;

class Carousel : public Component {
 public:
  std::vector<GameObject*> entries;
  /// The strip that slides; without it the entry on show still changes and is reported.
  RectTransform* panel = nullptr;
  /// Reference pixels from one entry to the next.
  float pageWidth = 1920;
  /// How fast the strip closes in on its place: the share of the remaining way per second
  /// (at most the whole way in one frame).
  float lerpRate = 10;
  /// The page the strip belongs to: it slides and reports only while that page is shown.
  /// Null for a strip that is always on show.
  GameObject* page = nullptr;
  /// Called every frame the strip is on show, with the entry on show.
  std::function<void(int)> onShow;

  void update() override;

  /// The entry on show (0 for an empty strip).
  int current() const { return current_; }
  int count() const { return static_cast<int>(entries.size()); }
  /// Shows entry `index`, clamped into the strip.
  void select(int index);
  /// Shows entry `index`, clamped into the strip, with the strip already in its place (no
  /// slide), as when a screen opens or a page comes back to what it showed before.
  void jumpTo(int index);
  /// One entry to the right (+1) or left (-1), stopping at the ends.
  void step(int direction) { select(current_ + direction); }

 private:
  int current_ = 0;
};

}  // namespace dv
