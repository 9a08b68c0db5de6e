#include "run/RunStars.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Report.h"
#include "platform/storage/SaveFile.h"
#include "platform/ui/Image.h"
#include "run/LevelController.h"
#include "run/RunKeys.h"
#include "world/RunStats.h"

namespace dv {

namespace {
// An unearned star is a dark shape where the gold one would be.
constexpr Color kUnearned{0.16f, 0.2f, 0.26f, 0.85f};
}  // namespace

int RunStars::earned(int seconds, int kills, int parTime, int parKills) {
  return 1 + (parTime > 0 && seconds <= parTime ? 1 : 0) + (parKills > 0 && kills >= parKills ? 1 : 0);
}

void RunStars::start() {
  if (!runStats || !level) {
    log::error("{}: the results stars need the run stats and the level controller", gameObject().name);
    setEnabled(false);
    return;
  }
  token_ = runStats->levelFinished.add([this](int seconds, int kills, int) { show(seconds, kills); });
}

void RunStars::onDestroy() {
  if (runStats && token_) runStats->levelFinished.remove(token_);
  token_ = 0;
}

void RunStars::show(int seconds, int kills) {
  int count = earned(seconds, kills, parTime, parKills);
  // The time star is the left one and the kill star the right one, so a player sees which
  // par was met; the middle one is for the finish.
  const bool lit[3] = {parTime > 0 && seconds <= parTime, true, parKills > 0 && kills >= parKills};
  for (int i = 0; i < 3; ++i)
    if (stars[static_cast<size_t>(i)]) stars[static_cast<size_t>(i)]->color = lit[i] ? Color{1, 1, 1, 1} : kUnearned;
  if (level->saveFile && levelNumber >= 1) {
    std::string key = keys::starsKey(levelNumber);
    level->saveFile->saveInt(key, std::max(count, level->saveFile->loadInt(key, 0)));
  }
  report::event(keys::kStarsEvent, {{keys::kStarsField, count}, {keys::kTimeField, seconds}, {keys::kKillsField, kills}});
}

}  // namespace dv
