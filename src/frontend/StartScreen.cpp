/*
 * Carries out a waiting progress reset on start, then polls the store each frame, so signing in or
 * out shows without any event. The buttons hand over to the scene loader or to the store router.
 */
#include "frontend/StartScreen.h"

#include "frontend/FrontendKeys.h"
#include "frontend/SceneLoader.h"
#include "frontend/SettingsPanel.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/ServiceKeys.h"
#include "services/StoreRouter.h"

namespace dv {

void StartScreen::start() {
  AudioListener::setVolume(1);
  carryOutProgressReset();
  checkAudioObject();
}

std::string StartScreen::shownName(const std::string& name, size_t cap) {
  // Letters, not bytes: a cut never splits a character; control characters are dropped.
  std::string out;
  size_t letters = 0;
  for (size_t i = 0; i < name.size();) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    // The first byte gives the UTF-8 length: 0xC3 shifted right by 5 is 0x6, so two bytes. A byte
    // that fits no pattern is taken alone as one letter.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A character whose last bytes are missing is dropped.
    if (i + len > name.size()) break;
    if (c < 0x20 || c == 0x7F) {
      i += len;
      continue;
    }
    // Tested only once a further printable letter turns up, so a name of exactly cap letters gets
    // no dots: with cap 3, "Anna" becomes "Ann..." and "Ann" stays whole.
    if (letters == cap) return out + "...";
    out.append(name, i, len);
    ++letters;
    i += len;
  }
  return out;
}

void StartScreen::update() {
  auto* stores = StoreRouter::instance;
  // Without a store there is no cloud: its buttons would do nothing.
  bool cloud = stores && stores->store != Store::None;
  for (GameObject* o : cloudControls)
    if (o->activeSelf() != cloud) o->setActive(cloud);
  if (playerPicture) {
    // Without a signed-in name the picture is null, which also hides the image below.
    std::shared_ptr<Sprite> picture = stores && !stores->username.empty() ? stores->userImage : nullptr;
    if (playerPicture->sprite != picture) playerPicture->sprite = picture;
    GameObject& shown = playerPicture->gameObject();
    if (shown.activeSelf() != (picture != nullptr)) shown.setActive(picture != nullptr);
  }
  if (!playerName) return;
  std::string want = stores && !stores->username.empty() ? texts::kSignedInAs + shownName(stores->username, texts::kNameCap) : "";
  // Compared first, so the text is set only when it changes, not every frame.
  if (playerName->text != want) playerName->setText(want);
}

void StartScreen::startGame() {
  startRoutine(loadAsync(keys::scenes::kGarage, loadingScreen, slider, progressText));
  Time::setTimeScale(1);
}

void StartScreen::saveGame() {
  if (auto* stores = findObjectOfType<StoreRouter>()) stores->saveGame();
}

void StartScreen::loadGame() {
  if (auto* stores = findObjectOfType<StoreRouter>()) stores->loadGame();
}

void StartScreen::loadLevel(const std::string& sceneName) {
  startRoutine(loadAsync(sceneName, loadingScreen, slider, progressText));
}

}  // namespace dv
