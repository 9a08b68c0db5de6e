/*
 * Assembles the start screen and registers the menu music as a template. The scene is built in two
 * named steps, the store services and then the screen. The screen step creates one StartScreen
 * component and fills in its fields as the widgets are made, while button presses call back into
 * it. Social links and settings come from their own builders, and the settings panel gets a
 * separate canvas.
 */
#include "scenes/StartScene.h"

#include "frontend/FrontendKeys.h"
#include "frontend/MenuMusic.h"
#include "frontend/SettingsPanel.h"
#include "frontend/StartScreen.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/core/Engine.h"
#include "scenes/FrontendUi.h"
#include "scenes/UiBuilders.h"
#include "scenes/SettingsUi.h"
#include "run/RunKeys.h"
#include "scenes/SocialUi.h"

namespace dv::game {

using fe::Anchor;

void registerMusicTemplate() {
  // Registering only stores the recipe; the object is made in whichever scene is passed in when
  // the template is used. The lambda captures nothing, so it depends on no scene that existed at
  // registration.
  resources::registerTemplate(keys::kMusicTemplate, [](Scene& scene) {
    GameObject* root = scene.createObject(keys::kMusicTemplate);
    // The tag lets other code find the music object without holding a pointer to it.
    root->tag = keys::kMusicTag;
    auto* source = root->addComponent<AudioSource>();
    source->loop = true;
    source->volume = 0.6f;
    source->channel = Mixer::Channel::Music;
    auto* music = root->addComponent<MenuMusic>();
    music->music = AudioClip::sound("menu_music");
    // MenuMusic gets the source explicitly, which is why the AudioSource is added first.
    music->musicSource = source;
    return root;
  });
}

void buildStartScene(SceneBuild& build) {
  build.step("services", [](Scene& scene) { fe::buildStoreServices(scene); });
  build.step("screen", [](Scene& scene) {
    GameObject* canvas = fe::canvas(scene, "startcanvas", 0);
    // Made before the other children of this canvas, so the logo and buttons lie over the art.
    fe::backdrop(fe::fill(canvas, "background"), "art", "frontend/title_background.svg");
    fe::image(canvas, "logo", "frontend/title_logo.svg", Anchor::Top, {0, 250}, {1400, 420});

    GameObject* controller = scene.createObject("stargame");
    auto* game = controller->addComponent<StartScreen>();

    fe::labelButton(canvas, keys::buttons::kStartGame, "ui/button_green.svg", texts::kPlay, Anchor::Top, {0, 680}, {600, 186}, 92,
                    [game] { game->startGame(); });
    // Captions are listed along with their buttons, so whatever is done to the whole list never
    // leaves a caption behind without its button.
    game->cloudControls = {
        &fe::button(canvas, keys::buttons::kSaveGame, "ui/icon_cloud_up.svg", Anchor::Top, {-520, 680}, {170, 170},
                    [game] { game->saveGame(); })->gameObject(),
        &fe::text(canvas, "savelabel", texts::kCloudSave, Anchor::Top, {-520, 800}, {320, 60}, 36)->gameObject(),
        &fe::button(canvas, keys::buttons::kLoadGame, "ui/icon_cloud_down.svg", Anchor::Top, {520, 680}, {170, 170},
                    [game] { game->loadGame(); })->gameObject(),
        &fe::text(canvas, "loadlabel", texts::kCloudLoad, Anchor::Top, {520, 800}, {320, 60}, 36)->gameObject()};

    // The account under the menu, between the corner button groups: its picture, then its name.
    game->playerName = fe::text(canvas, "playername", "", Anchor::Bottom, {220, -48}, {800, 60}, 34, fe::colour::white,
                                fe::Align::Left, false);
    // Made without a sprite and without catching presses. It spans x from -257 to -193, and the
    // name's box starts at 220 - 400 = -180, which leaves a gap of 13.
    game->playerPicture = ui::image(fe::node(canvas, "playerpicture", Anchor::Bottom, {-225, -48}, {64, 64}), nullptr, false);
    // Off from the start, as there is no picture to show yet.
    game->playerPicture->gameObject().setActive(false);

    buildStartSocial(scene, canvas);

    // Settings in the top corner, and the way out of the game under PLAY.
    SettingsPanel* settings = buildSettingsPanel(scene);
    fe::button(canvas, keys::buttons::kSettings, "ui/icon_settings.svg", Anchor::TopRight, {-100, 95}, {130, 130},
               [settings] { settings->open(); });
    fe::labelButton(canvas, keys::buttons::kQuit, "ui/button_red.svg", texts::kQuit, Anchor::Top, {0, 900}, {340, 110}, 56,
                    [] { Engine::get().quit(); });

    // Made last on this canvas so that it covers the menu. StartScreen receives its root, slider
    // and progress text and drives them from there.
    fe::LoadingScreen loading = fe::loadingScreen(canvas);
    game->loadingScreen = loading.root;
    game->slider = loading.slider;
    game->progressText = loading.progressText;
  });
}

}  // namespace dv::game
