/*
 * Builds the daily reward calendar with its hidden panel, and the garage button that opens it.
 * Every call makes a button, but the calendar is built only when none is alive, so the button
 * looks it up at the moment of the press. The panel gets its parts as pointers and its tiles
 * through a stored function that calls makeTile() for a given day.
 */
#include "scenes/DailyRewardUi.h"

#include "frontend/FrontendKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/FrontendUi.h"
#include "services/BuildSettings.h"
#include "services/DailyRewardKeys.h"
#include "services/DailyRewardTile.h"
#include "services/DailyRewardTotal.h"
#include "services/DailyRewards.h"
#include "services/DailyRewardsPanel.h"

namespace dv::game {

using fe::Anchor;

namespace {

// The panel: 1300x720 on the reference screen, seven tiles of 160x230 across its body.
constexpr Vec2 kPanelSize{1300, 720};
constexpr Vec2 kTileSize{160, 230};
constexpr float kTileGap = 14;
// Above the garage (0), under the loading display (50) and the toasts.
constexpr int kSortingOrder = 40;

DailyRewardTile* makeTile(GameObject* group, int day, const DailyRewardDay& reward, int days) {
  float step = kTileSize.x + kTileGap;
  // Centres the row on the group: with 7 days and a step of 174, day 1 lies at -522, day 4 at 0
  // and day 7 at 522.
  float x = (static_cast<float>(day - 1) - static_cast<float>(days - 1) * 0.5f) * step;
  GameObject* root = fe::node(group, keys::daily::kTilePrefix + std::to_string(day), Anchor::Centre, {x, 0}, kTileSize);
  auto* tile = root->addComponent<DailyRewardTile>();
  tile->background = fe::image(root, "background", "daily/tile.svg", Anchor::Centre, {0, 0}, kTileSize);
  tile->dayText = fe::text(root, keys::daily::kTileDay, "", Anchor::Top, {0, 30}, {150, 40}, 30);
  tile->picture = fe::image(root, "picture", reward.sprite, Anchor::Centre, {0, 0}, {120, 110});
  tile->picture->preserveAspect = true;
  tile->rewardText = fe::text(root, keys::daily::kTileReward, "", Anchor::Bottom, {0, -34}, {150, 44}, 32, fe::colour::gold);
  // Made last so that it lies over the picture, and kept as an object, not an image, because the
  // whole object is switched on and off.
  tile->claimedMark = &fe::image(root, keys::daily::kTileClaimed, "daily/claimed.svg", Anchor::Centre, {0, 0}, {150, 150})
                           ->gameObject();
  tile->claimedMark->setActive(false);
  return tile;
}

}  // namespace

void buildDailyRewards(Scene& scene, GameObject* garageCanvas) {
  fe::button(garageCanvas, keys::daily::kOpenButton, "ui/icon_calendar.svg", Anchor::TopRight, {-260, 95}, {140, 140}, [] {
    if (auto* calendar = DailyRewards::instance)
      if (auto* panel = calendar->gameObject().getComponent<DailyRewardsPanel>()) panel->open();
  });
  // Must stay below the button: a garage entered again has a new canvas that needs its button even
  // though the calendar lives on.
  if (DailyRewards::instance) return;

  const BuildSettings& settings = BuildSettings::get();
  GameObject* root = fe::canvas(scene, keys::daily::kRoot, kSortingOrder);
  auto* calendar = root->addComponent<DailyRewards>();
  calendar->rewards = settings.dailyRewards;
  auto* panel = root->addComponent<DailyRewardsPanel>();
  panel->homeScene = keys::scenes::kGarage;
  root->addComponent<DailyRewardTotal>();

  // The panel's visible part is a child of the root, so hiding it leaves the root and its calendar
  // components active.
  GameObject* view = fe::fill(root, keys::daily::kPanel);
  panel->panel = view;
  // The shade keeps presses off the garage while the panel shows.
  fe::tint(view, "shade", {0, 0, 0, 0.6f}, Anchor::Centre, {0, 0}, {4000, 3000});
  GameObject* box = fe::node(view, "box", Anchor::Centre, {0, 0}, kPanelSize);
  fe::image(box, "bg", "ui/popup.svg", Anchor::Centre, {0, 0}, kPanelSize);
  fe::text(box, "title", texts::daily::kTitle, Anchor::Top, {0, 106}, {900, 100}, 62);
  panel->tileGroup = fe::node(box, keys::daily::kTiles, Anchor::Centre, {0, -30}, {kPanelSize.x - 100, kTileSize.y});
  int days = static_cast<int>(settings.dailyRewards.size());
  // Days count from 1 and the list from 0, so day 1 reads rewards[0]. The captured calendar sits
  // on the same object as the panel that holds this function.
  panel->makeTile = [days, calendar](GameObject* group, int day) {
    return makeTile(group, day, calendar->rewards[static_cast<size_t>(day - 1)], days);
  };
  panel->countdownText = fe::text(box, keys::daily::kCountdown, "", Anchor::Top, {0, 500}, {1150, 56}, 40);
  panel->noticeText = fe::text(box, keys::daily::kNotice, "", Anchor::Top, {0, 548}, {1150, 40}, 26, fe::colour::gold,
                               fe::Align::Centre, false);
  panel->claimButton = &fe::labelButton(box, keys::daily::kClaimButton, "ui/button_green.svg", texts::daily::kClaim,
                                        Anchor::Bottom, {0, -88}, {380, 116}, 50, [panel] { panel->claim(); })
                            ->gameObject();
  panel->closeButton = &fe::button(box, keys::daily::kCloseButton, "ui/icon_close.svg", Anchor::TopRight, {-86, 72},
                                   {110, 110}, [panel] { panel->close(); })
                            ->gameObject();
  // Hides the finished panel until open() is called from the garage button or elsewhere.
  view->setActive(false);
}

}  // namespace dv::game
