#include "scenes/StartScene.h"

#include "frontend/audio.h"
#include "frontend/stargame.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "scenes/FrontendUi.h"

namespace dv::game {

using fe::Anchor;

void registerMusicTemplate() {
  resources::registerTemplate("audio", [](Scene& scene) {
    GameObject* root = scene.createObject("audio");
    root->tag = "audio";
    auto* source = root->addComponent<AudioSource>();
    source->loop = true;
    source->volume = 0.6f;
    auto* music = root->addComponent<audio>();
    music->music = AudioClip::sound("menu_music");
    music->musicsource = source;
    return root;
  });
}

void buildStartScene(SceneBuild& build) {
  build.step("services", [](Scene& scene) { fe::buildStoreServices(scene); });
  build.step("screen", [](Scene& scene) {
    GameObject* canvas = fe::canvas(scene, "startcanvas", 0);
    fe::backdrop(fe::fill(canvas, "background"), "art", "frontend/title_background.svg");
    fe::image(canvas, "logo", "frontend/title_logo.svg", Anchor::Top, {0, 250}, {1400, 420});

    GameObject* controller = scene.createObject("stargame");
    auto* game = controller->addComponent<stargame>();

    fe::labelButton(canvas, "startgame", "ui/button_green.svg", "PLAY", Anchor::Top, {0, 680}, {600, 186}, 92,
                    [game] { game->startgame(); });
    fe::button(canvas, "savegame", "ui/icon_cloud_up.svg", Anchor::Top, {-520, 680}, {170, 170},
               [game] { game->savegame(); });
    fe::text(canvas, "savelabel", "Cloud Save", Anchor::Top, {-520, 800}, {320, 60}, 36);
    fe::button(canvas, "loadgame", "ui/icon_cloud_down.svg", Anchor::Top, {520, 680}, {170, 170},
               [game] { game->loadgame(); });
    fe::text(canvas, "loadlabel", "Cloud Load", Anchor::Top, {520, 800}, {320, 60}, 36);

    fe::LoadingScreen loading = fe::loadingScreen(canvas);
    game->loadingscreen = loading.root;
    game->slider = loading.slider;
    game->progresstext = loading.progresstext;
  });
}

}  // namespace dv::game
