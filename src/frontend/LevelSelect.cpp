/*
 * Ties the saved unlock flags to what the map shows and to what may be started. Waking counts the
 * progress, passes it to the map and the card strip, and only then listens for card changes. A
 * marker tap and the play button both check the lock afresh in the save file; the tap merely turns
 * the strip, and play reads the level back from the strip's current card. Card indexes start at 0
 * and levels at 1, so each crossing between them adds or takes 1.
 */
#include "frontend/LevelSelect.h"

#include <charconv>

#include "frontend/Carousel.h"
#include "frontend/FrontendKeys.h"
#include "frontend/LevelSummary.h"
#include "frontend/MapController.h"
#include "frontend/Wiring.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Report.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFile.h"
#include "platform/ui/Text.h"
#include "world/Levels.h"
#include "services/StoreRouter.h"

namespace dv {

namespace {

// The level number of a marker's text, world + "." + level; 0 when it names none.
int levelOf(const std::string& worldLevel) {
  size_t dot = worldLevel.find('.');
  if (dot == std::string::npos) return 0;
  int level = 0;
  const char* first = worldLevel.data() + dot + 1;
  const char* last = worldLevel.data() + worldLevel.size();
  auto [end, ec] = std::from_chars(first, last, level);
  // The number must reach the end of the text: "1.7" gives 7, while "1.7b" stops early and "1."
  // has no digits, so both give 0.
  return ec == std::errc{} && end == last ? level : 0;
}

}  // namespace

LevelSelect::LevelSelect() = default;
LevelSelect::~LevelSelect() = default;

void LevelSelect::awake() {
  if (!checkWiring(*this, "LevelSelect", {{"map", map}, {"levelCards", levelCards}, {"dayText", dayText}}))
    return;
  // Made only after the wiring check has passed, so a non-null saveFile also tells the other
  // methods that map and levelCards are set.
  saveFile = std::make_unique<SaveFile>(keys::save::kFile);
  progress = checkLockedLevels(*saveFile);
  if (map->enabled()) {  // switched off when its own wiring is missing
    map->unlock(progress.finished);
    map->unlockMaps(progress.day);
  }
  dayText->text = dv::dayText(progress.day);

  // The cards open on the day's level, the one a player comes to the map to see; a locked
  // card wears a padlock instead of its star.
  levelCards->jumpTo(progress.day - 1);
  for (int i = 0; i < levelCards->count(); ++i) {
    GameObject* card = levelCards->entries[i];
    bool open = levelUnlocked(*saveFile, i + 1);
    if (GameObject* star = card->findChild(keys::objects::kCardStar)) star->setActive(open);
    if (GameObject* lock = card->findChild(keys::objects::kCardLock)) lock->setActive(!open);
  }
  // Attached after the jump to the day's level, so that opening turn does not pass through this
  // handler. Index 6 is stored as it is for the next visit, and as the scene name of level 7.
  levelCards->onShow = [](int index) {
    auto& prefs = PreferenceStore::instance();
    prefs.setString(keys::prefs::kLevelNumber, levels::sceneName(index + 1));
    prefs.setInt(keys::prefs::kLastLevel, index);
  };
}

void LevelSelect::selectLevel(const std::string& worldLevel) {
  if (!saveFile) return;
  int level = levelOf(worldLevel);
  // Also catches the 0 that levelOf returns for unreadable text.
  if (level < 1 || level > levelCards->count()) {
    log::warn("level marker \"{}\" names no level of the map", worldLevel);
    return;
  }
  if (!levelUnlocked(*saveFile, level)) {
    refuseLocked(level);
    return;
  }
  levelCards->select(level - 1);
}

void LevelSelect::playLevel() {
  if (!saveFile) return;
  int level = levelCards->current() + 1;
  if (!levelUnlocked(*saveFile, level)) {
    refuseLocked(level);
    return;
  }
  const std::string scene = levels::sceneName(level);
  // Stored before the load is started, replacing the day's level that awake wrote there.
  saveFile->saveString(keys::save::kLevelNumber, scene);
  map->loadLevel(scene);
}

void LevelSelect::refuseLocked(int level) {
  report::event(keys::events::kLevelLocked, {{keys::events::kLevel, levels::sceneName(level)}});
  if (StoreRouter::instance)
    StoreRouter::instance->showToast(levelHeading(level) + texts::kLockedSuffix, lockedToastSeconds);
}

void LevelSelect::onDestroy() {
  if (saveFile) saveFile->sync();
}

}  // namespace dv
