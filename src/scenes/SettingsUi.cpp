#include "scenes/SettingsUi.h"

#include <functional>
#include <string>

#include "frontend/FrontendKeys.h"
#include "frontend/SettingsPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/RunKeys.h"
#include "scenes/FrontendUi.h"

namespace dv::game {

using fe::Align;
using fe::Anchor;

namespace {
// Above every other canvas of a scene, the pause menu's included.
constexpr int kSettingsOrder = 80;
constexpr float kRow = 70;
constexpr float kTop = 290;
constexpr Vec2 kBoxSize{1700, 960};
constexpr Vec2 kConfirmSize{1100, 420};
// The pop-up picture's title bar is centred 89 units down its 600: a title sits in it at any
// height of the picture.
constexpr float titleCentre(float popupHeight) { return 89.0f * popupHeight / 600.0f; }
}  // namespace

SettingsPanel* buildSettingsPanel(Scene& scene) {
  GameObject* canvas = fe::canvas(scene, keys::objects::kSettingsCanvas, kSettingsOrder);
  auto* settings = canvas->addComponent<SettingsPanel>();
  GameObject* root = fe::fill(canvas, "settingspanel");
  settings->panel = root;
  // A shade over the screen below that also keeps presses off it.
  fe::tint(root, "shade", Color{0.02f, 0.04f, 0.07f, 0.72f}, Anchor::Centre, {0, 0}, {4000, 3000})->raycastTarget = true;
  GameObject* box = fe::node(root, "box", Anchor::Centre, {0, 0}, kBoxSize);
  fe::image(box, "bg", "ui/popup.svg", Anchor::Centre, {0, 0}, kBoxSize);
  fe::text(box, "title", texts::kSettingsTitle, Anchor::Top, {0, titleCentre(kBoxSize.y)}, {800, 90}, 62);

  // Left column: sound, screen, ghost.
  const float lx = -820;
  auto label = [&](const char* name, const char* text, float y) {
    fe::text(box, std::string(name) + "label", text, Anchor::Top, {lx + 240, y}, {420, 60}, 36, fe::colour::white,
             Align::Left);
  };
  const struct {
    const char* name;
    const char* text;
    SettingsPanel::Volume which;
  } volumes[3] = {{keys::settings::kMasterVolume, texts::kMasterVolume, SettingsPanel::kMaster},
                  {keys::settings::kMusicVolume, texts::kMusicVolume, SettingsPanel::kMusic},
                  {keys::settings::kEffectsVolume, texts::kEffectsVolume, SettingsPanel::kEffects}};
  float y = kTop;
  for (const auto& v : volumes) {
    label(v.name, v.text, y);
    auto which = v.which;
    fe::labelButton(box, std::string(v.name) + keys::buttons::kVolumeDown, "ui/button_orange.svg", texts::kVolumeDown, Anchor::Top,
                    {lx + 540, y}, {80, 64}, 44, [settings, which] { settings->stepVolume(which, -1); });
    settings->volumeTexts[static_cast<size_t>(which)] =
        fe::text(box, std::string(v.name) + "value", "", Anchor::Top, {lx + 650, y}, {130, 60}, 34);
    fe::labelButton(box, std::string(v.name) + keys::buttons::kVolumeUp, "ui/button_green.svg", texts::kVolumeUp, Anchor::Top,
                    {lx + 760, y}, {80, 64}, 44, [settings, which] { settings->stepVolume(which, 1); });
    y += kRow;
  }
  auto toggle = [&](const char* name, const char* text, Text*& value, std::function<void()> click) {
    label(name, text, y);
    Button* b = fe::labelButton(box, name, "ui/button_blue.svg", "", Anchor::Top, {lx + 650, y}, {300, 64}, 32,
                                std::move(click));
    value = fe::text(&b->gameObject(), std::string(name) + "value", "", Anchor::Centre, {0, 2}, {280, 56}, 32);
    y += kRow;
  };
  toggle(keys::buttons::kToggleFullscreen, texts::kFullscreen, settings->fullscreenText, [settings] { settings->toggleFullscreen(); });
  toggle(keys::buttons::kWindowSize, texts::kWindowSize, settings->windowText, [settings] { settings->nextWindowSize(); });
  toggle(keys::buttons::kToggleGhost, texts::kShowGhost, settings->ghostText, [settings] { settings->toggleGhost(); });
  y += 20;
  fe::labelButton(box, keys::buttons::kResetProgress, "ui/button_red.svg", texts::kResetProgress, Anchor::Top,
                  {lx + 420, y}, {420, 70}, 32, [settings] { settings->askReset(); });

  // Right column: the controls, each with its keys (and gamepad controls after the bar).
  const float rx = 60;
  fe::text(box, "controlstitle", texts::kControls, Anchor::Top, {rx + 330, kTop}, {600, 60}, 40);
  const struct {
    const char* button;
    const char* text;
  } controls[] = {{keys::buttons::kGas, texts::kGasControl},
                  {keys::buttons::kBrake, texts::kBrakeControl},
                  {keys::buttons::kTiltBack, texts::kTiltBackControl},
                  {keys::buttons::kTiltForward, texts::kTiltForwardControl},
                  {keys::buttons::kBoost, texts::kBoostControl},
                  {keys::buttons::kShoot, texts::kShootControl},
                  {keys::buttons::kPause, texts::kPauseControl}};
  float cy = kTop + 62;
  for (const auto& c : controls) {
    std::string button = c.button;
    fe::text(box, button + "label", c.text, Anchor::Top, {rx + 90, cy}, {220, 56}, 30, fe::colour::white, Align::Left);
    Text* keysText = fe::text(box, button + "keys", "", Anchor::Top, {rx + 365, cy}, {320, 56}, 21, fe::colour::gold,
                              Align::Left);
    fe::labelButton(box, keys::buttons::kRebindKeyPrefix + button, "ui/button_blue.svg", texts::kKey, Anchor::Top,
                    {rx + 610, cy}, {110, 58}, 28, [settings, button] { settings->rebind(button, false); });
    fe::labelButton(box, keys::buttons::kRebindPadPrefix + button, "ui/button_blue.svg", texts::kPad, Anchor::Top,
                    {rx + 730, cy}, {110, 58}, 28, [settings, button] { settings->rebind(button, true); });
    settings->bindings.push_back({button, c.text, keysText});
    cy += 60;
  }

  settings->message = fe::text(box, "settingsmessage", "", Anchor::Bottom, {0, -150}, {1500, 56}, 32, fe::colour::gold);
  fe::labelButton(box, keys::buttons::kCloseSettings, "ui/button_green.svg", texts::kClose, Anchor::Bottom, {0, -70},
                  {300, 86}, 40, [settings] { settings->close(); });

  // The reset's question, over the panel.
  GameObject* confirm = fe::fill(root, "resetconfirmation");
  fe::tint(confirm, "shade", Color{0, 0, 0, 0.6f}, Anchor::Centre, {0, 0}, {4000, 3000})->raycastTarget = true;
  GameObject* question = fe::node(confirm, "box", Anchor::Centre, {0, 0}, kConfirmSize);
  fe::image(question, "bg", "ui/popup.svg", Anchor::Centre, {0, 0}, kConfirmSize);
  fe::text(question, "title", texts::kResetProgress, Anchor::Top, {0, titleCentre(kConfirmSize.y)}, {700, 60}, 40);
  fe::text(confirm, "question", texts::kResetQuestion, Anchor::Centre, {0, -35}, {1000, 120}, 34);
  fe::labelButton(confirm, keys::buttons::kConfirmReset, "ui/button_red.svg", texts::kYesReset, Anchor::Centre,
                  {-180, 90}, {300, 90}, 40, [settings] { settings->confirmReset(); });
  fe::labelButton(confirm, keys::buttons::kCancelReset, "ui/button_green.svg", texts::kNoReset, Anchor::Centre,
                  {180, 90}, {300, 90}, 40, [settings] { settings->cancelReset(); });
  settings->confirmation = confirm;
  return settings;
}

}  // namespace dv::game
