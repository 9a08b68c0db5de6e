/*
 * Copies the garage controller's level count once, at start, into a heading, a sentence and a bar.
 * Later changes to that count do not reach the page by themselves.
 */
#include "frontend/LevelSummary.h"

#include <algorithm>

#include "frontend/FrontendKeys.h"
#include "frontend/GarageController.h"
#include "world/Levels.h"
#include "frontend/Wiring.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace dv {

std::string levelHeading(int level) { return texts::kLevelPrefix + std::to_string(level); }

std::string levelsFinishedText(int done, int total) {
  return std::to_string(done) + texts::kFinishedOf + std::to_string(total) + texts::kFinishedSuffix;
}

void LevelSummary::start() {
  if (!checkWiring(*this, "LevelSummary",
                   {{"garageController", garageController}, {"heading", heading}, {"finished", finished}, {"progress", progress}}))
    return;
  int done = garageController->progress.finished;
  int day = std::min(garageController->progress.day, levels::kCount);
  heading->text = levelHeading(day);
  finished->text = levelsFinishedText(done, levels::kCount);
  // Both sides are converted first, as whole-number division would give 0: 9 levels of 45 put the
  // bar at 0.2.
  progress->value = static_cast<float>(done) / static_cast<float>(levels::kCount);
}

}  // namespace dv
