// The driving interface of a level: the six controls and the pause button, the speed, fuel
// and boost gauges with the fuel lamp, the ammunition count, the progress bar, the toast,
// the menu panel and the loading overlay; and the level's controllers that use them.
#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "run/LevelController.h"
#include "run/UiController.h"
#include "run/PauseMenu.h"
#include "scenes/LevelBuild.h"
#include "scenes/LevelScene.h"
#include "scenes/UiBuilders.h"
#include "run/RunKeys.h"

namespace dv {

namespace {

std::shared_ptr<Sprite> uiSprite(const char* name) { return ui::art(fmt::format("ui/{}.svg", name)); }

// A dial with its needle; returns the needle, which the car turns about its centre.
GameObject* gauge(Scene& s, GameObject* parent, const char* name, const char* dial, Vec2 at, float size) {
  GameObject* d = ui::rect(s, parent, name, {0, 1}, at, {size, size});
  ui::image(d, uiSprite(dial), true);
  GameObject* needle = ui::fill(s, d, std::string(name) + "needle");
  ui::image(needle, uiSprite("gauge_needle"), true);
  return needle;
}

}  // namespace

void buildLevelInterface(LevelBuild& b) {
  Scene& s = b.scene;

  // The level's controllers.
  GameObject* hub = s.createObject("SceneController");
  auto* sc = hub->addComponent<LevelController>();
  sc->carSpawnHeight = b.data.carSpawnHeight;
  sc->spawnDistance = b.data.spawnDistance;
  b.controller = sc;

  GameObject* canvasObj = s.createObject("Canvas");
  canvasObj->addComponent<Canvas>()->sortingOrder = 0;
  canvasObj->addComponent<RectTransform>()->stretch();
  b.canvas = canvasObj;
  auto* uic = canvasObj->addComponent<UiController>();
  b.ui = uic;
  sc->uiController = uic;

  // Controls: brake at the bottom left with the tilts above it, gas at the bottom right with
  // boost and shoot above it; the middle of the screen stays free for the car and the road.
  GameObject* brake = ui::rect(s, canvasObj, keys::buttons::kBrake, {0, 0}, {40, 30}, {220, 260});
  uic->brakeImage = ui::image(brake, uiSprite("brake_up"), true);
  uic->brakeUpSprite = uiSprite("brake_up");
  uic->brakeDownSprite = uiSprite("brake_down");
  uic->brakeImage->alternateSprites = {uic->brakeUpSprite, uic->brakeDownSprite};
  ui::holdButton(brake, [uic](bool d) { uic->brake(d); });

  GameObject* left = ui::rect(s, canvasObj, keys::buttons::kTiltBack, {0, 0}, {30, 330}, {170, 170});
  ui::image(left, uiSprite("rotate_left"), true);
  uic->rotateLeftGroup = left->addComponent<CanvasGroup>();
  ui::holdButton(left, [uic](bool d) { uic->rotateLeft(d); });

  GameObject* right = ui::rect(s, canvasObj, keys::buttons::kTiltForward, {0, 0}, {215, 330}, {170, 170});
  ui::image(right, uiSprite("rotate_right"), true);
  uic->rotateRightGroup = right->addComponent<CanvasGroup>();
  ui::holdButton(right, [uic](bool d) { uic->rotateRight(d); });

  GameObject* gas = ui::rect(s, canvasObj, keys::buttons::kGas, {1, 0}, {-40, 30}, {260, 300});
  uic->gasImage = ui::image(gas, uiSprite("gas_up"), true);
  uic->gasUpSprite = uiSprite("gas_up");
  uic->gasDownSprite = uiSprite("gas_down");
  uic->gasImage->alternateSprites = {uic->gasUpSprite, uic->gasDownSprite};
  ui::holdButton(gas, [uic](bool d) { uic->gas(d); });

  GameObject* boost = ui::rect(s, canvasObj, keys::buttons::kBoost, {1, 0}, {-30, 370}, {170, 170});
  ui::image(boost, uiSprite("boost"), true);
  uic->boostGroup = boost->addComponent<CanvasGroup>();
  ui::holdButton(boost, [uic](bool d) { uic->turbo(d); });

  GameObject* shoot = ui::rect(s, canvasObj, keys::buttons::kShoot, {1, 0}, {-215, 370}, {170, 170});
  ui::image(shoot, uiSprite("shoot"), true);
  uic->shootGroup = shoot->addComponent<CanvasGroup>();
  ui::holdButton(shoot, [uic](bool d) { uic->shoot(d); });

  // Ammunition above the shoot and boost buttons.
  GameObject* ammoIcon = ui::rect(s, canvasObj, "ammoicon", {1, 0}, {-300, 560}, {77, 70});
  ui::image(ammoIcon, uiSprite("ammo_icon"), true);
  GameObject* ammo = ui::rect(s, canvasObj, "ammo", {1, 0}, {-90, 560}, {200, 70});
  uic->ammo = ui::text(ammo, 52, TextAlign::MiddleLeft);
  uic->ammo->setText("0");

  // Gauges at the top left.
  uic->speedometer = gauge(s, canvasObj, "speedometer", "gauge_dial", {24, -20}, 280);
  uic->fuelMeter = gauge(s, canvasObj, names::kFuelMeter, "fuel_dial", {320, -20}, 200);
  uic->turboMeter = gauge(s, canvasObj, "turbometer", "boost_dial", {535, -20}, 200);
  GameObject* lamp = ui::rect(s, canvasObj, names::kFuelLamp, {0, 1}, {375, -200}, {90, 90});
  ui::image(lamp, uiSprite("fuel_lamp"), true);
  uic->fuelLamp = lamp;

  // Level progress at the top.
  GameObject* bar = ui::rect(s, canvasObj, "progress", {0.5f, 1}, {0, -40}, {800, 40});
  auto* slider = Slider::build(*bar, uiSprite("progress_bar_bg"), uiSprite("progress_bar_fill"));
  sc->slider = slider;
  b.progress = slider;
  GameObject* flag = ui::rect(s, bar, "flag", {1, 0.5f}, {40, 10}, {56, 72});
  ui::image(flag, uiSprite("progress_flag"), true);
  GameObject* levelName = ui::rect(s, canvasObj, "levelname", {0.5f, 1}, {0, -88}, {600, 50});
  ui::text(levelName, 34)->setText(fmt::format("Level {}", b.data.number));

  // The toast: a pill with the text, both fading together.
  GameObject* toastObj = ui::rect(s, canvasObj, "toast", {0.5f, 0.5f}, {0, 170}, {900, 110});
  auto* toastBg = ui::image(toastObj, uiSprite("toast_bg"), true);
  (void)toastBg;
  GameObject* toastText = ui::fill(s, toastObj, "toasttext");
  auto* toast = ui::text(toastText, 54);
  toast->color = Color::rgba8(255, 244, 214);
  toast->setEnabled(false);
  sc->toast = toast;
  b.toast = toast;
  struct ToastBackdrop : Component {
    Text* t = nullptr;
    Image* bg = nullptr;
    void lateUpdate() override {
      bg->enabled() != t->enabled() ? bg->setEnabled(t->enabled()) : void();
      bg->color.a = t->color.a * 0.85f;
    }
  };
  auto* backdrop = toastObj->addComponent<ToastBackdrop>();
  backdrop->t = toast;
  backdrop->bg = toastBg;
  toastBg->setEnabled(false);

  // The menu panel and the loading overlay on a canvas above the controls.
  GameObject* overlay = s.createObject("MenuCanvas");
  overlay->addComponent<Canvas>()->sortingOrder = 10;
  overlay->addComponent<RectTransform>()->stretch();
  auto* menu = overlay->addComponent<PauseMenu>();
  b.menu = menu;
  sc->pauseMenu = menu;
  GameObject* pauseBtn = ui::rect(s, canvasObj, keys::buttons::kPause, {1, 1}, {-30, -30}, {130, 130});
  ui::image(pauseBtn, uiSprite("pause"), true);
  ui::button(pauseBtn, [menu] { menu->pause(); });
  menu->pauseButton = pauseBtn;
  menu->gas = gas;
  menu->rotateRight = right;
  menu->rotateLeft = left;

  // The menu panel itself is the pause menu's own build step (PauseMenuUi).

  GameObject* loading = ui::fill(s, overlay, "loadingscreen");
  ui::image(loading, nullptr, true)->color = Color::rgba8(20, 24, 34, 235);
  GameObject* lbar = ui::rect(s, loading, "loadingbar", {0.5f, 0.5f}, {0, -40}, {1000, 60});
  menu->slider = Slider::build(*lbar, uiSprite("loading_bar_bg"), uiSprite("loading_bar_fill"));
  GameObject* ltext = ui::rect(s, loading, "loadingtext", {0.5f, 0.5f}, {0, 60}, {1000, 90});
  menu->progressText = ui::text(ltext, 56);
  menu->progressText->setText("Loading 0 %");
  menu->loadingScreen = loading;
  loading->setActive(false);

  b.buttons = {{keys::buttons::kGas, gas},     {keys::buttons::kBrake, brake}, {keys::buttons::kTiltBack, left}, {keys::buttons::kTiltForward, right},
               {keys::buttons::kBoost, boost}, {keys::buttons::kShoot, shoot}, {keys::buttons::kPause, pauseBtn}};
}

}  // namespace dv
