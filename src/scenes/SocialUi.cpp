/*
 * Builds the two groups of outward links, one for the start screen and one for the garage. Both
 * follow the same pattern: components are created and given their addresses from BuildSettings,
 * then buttons are made whose clicks call those components. The addresses therefore come from the
 * build's settings, and none is written here.
 */
#include "scenes/SocialUi.h"

#include "frontend/FollowOffer.h"
#include "frontend/OtherGameLink.h"
#include "frontend/RateMePrompt.h"
#include "frontend/RatePanel.h"
#include "frontend/SocialKeys.h"
#include "frontend/SocialLinks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/FrontendUi.h"
#include "services/BuildSettings.h"

namespace dv::game {

using fe::Anchor;

// The components go on an object of their own, apart from the canvas, while the buttons hang in
// the canvas's bottom corners: three on the left, two on the right. Handlers hold raw pointers to
// the components, so that object has to outlive the buttons.
void buildStartSocial(Scene& scene, GameObject* canvas) {
  const BuildSettings& settings = BuildSettings::get();
  GameObject* controller = scene.createObject("links");
  auto* links = controller->addComponent<SocialLinks>();
  links->addresses = settings.links;
  controller->addComponent<RateMePrompt>();
  auto* other = controller->addComponent<OtherGameLink>();
  other->address = settings.links.otherGame;
  auto* rating = controller->addComponent<RatePanel>();
  rating->storeAddress = settings.links.storePage;

  fe::button(canvas, keys::social::kInstagram, "ui/icon_photos.svg", Anchor::BottomLeft, {100, -95}, {130, 130},
             [links] { links->followInstagram(); });
  fe::button(canvas, keys::social::kFacebook, "ui/icon_friends.svg", Anchor::BottomLeft, {245, -95}, {130, 130},
             [links] { links->followFacebook(); });
  fe::button(canvas, keys::social::kDeveloperPage, "ui/icon_store.svg", Anchor::BottomLeft, {390, -95}, {130, 130},
             [links] { links->playStore(); });
  fe::button(canvas, keys::social::kOtherGame, "ui/icon_other_game.svg", Anchor::BottomRight, {-245, -95}, {130, 130},
             [other] { other->direct(); });
  // The panel itself is made and assigned just below; that is early enough, because the handler
  // reads the component only when pressed.
  fe::button(canvas, keys::social::kOpenRatePanel, "ui/icon_rate.svg", Anchor::BottomRight, {-100, -95}, {130, 130},
             [rating] { rating->open(); });

  GameObject* panel = fe::node(canvas, keys::social::kRatePanel, Anchor::Centre, {0, 0}, {900, 600});
  rating->ratePanel = panel;
  fe::tint(panel, "shade", {0, 0, 0, 0.55f}, Anchor::Centre, {0, 0}, {4000, 3000});
  fe::image(panel, "bg", "ui/popup.svg", Anchor::Centre, {0, 0}, {900, 600});
  // Contents are placed from the panel's top left corner, so x = 450 is the middle of its 900
  // width.
  fe::text(panel, "title", texts::social::kRateTitle, Anchor::TopLeft, {450, 89}, {760, 90}, 54);
  fe::image(panel, "stars", "ui/icon_rate.svg", Anchor::TopLeft, {450, 250}, {120, 120});
  fe::text(panel, "offer", texts::social::kRateOffer, Anchor::TopLeft, {450, 355}, {760, 60}, 32, fe::colour::white,
           fe::Align::Centre, false);
  fe::labelButton(panel, keys::social::kRate, "ui/button_green.svg", texts::social::kRate, Anchor::TopLeft, {450, 470},
                  {340, 105}, 48, [rating] { rating->direct(); });
  fe::button(panel, keys::social::kCloseRatePanel, "ui/icon_close.svg", Anchor::TopLeft, {840, 60}, {100, 100},
             [rating] { rating->close(); });
  // Hidden once it is complete. RatePanel lives on the "links" object, not on this one, so open()
  // still has an active component to run on.
  panel->setActive(false);
}

// Unlike the rating panel, the component sits on the very object it is given as `parent`, so
// switching that object off takes the component with it. The offer is left active here.
void buildFollowOffer(Scene& scene, GameObject* canvas) {
  const BuildSettings& settings = BuildSettings::get();
  GameObject* offer = fe::node(canvas, keys::social::kFollowOffer, Anchor::BottomLeft, {250, -130}, {400, 190});
  auto* follow = offer->addComponent<FollowOffer>();
  follow->parent = offer;
  follow->followReward = settings.followReward;
  follow->instagramAddress = settings.links.instagram;
  follow->facebookAddress = settings.links.facebook;
  fe::tint(offer, "bg", {0.05f, 0.07f, 0.1f, 0.78f}, Anchor::Centre, {0, 0}, {400, 190});
  fe::text(offer, "title", texts::social::kFollowUs, Anchor::Top, {-75, 36}, {210, 50}, 34);
  // Starts empty: the amount is in followReward, and this is the text the component has for
  // showing it.
  follow->followRewardText =
      fe::text(offer, keys::social::kFollowRewardText, "", Anchor::Top, {110, 36}, {150, 50}, 36, fe::colour::gold);
  // The address is taken of what gameObject() returns, not of the button. The component thus holds
  // each icon as a whole object and can treat the two networks separately.
  follow->instagramIcon = &fe::button(offer, keys::social::kFollowInstagram, "ui/icon_photos.svg", Anchor::Bottom,
                                      {-80, -62}, {110, 110}, [follow] { follow->followInstagram(); })
                               ->gameObject();
  follow->facebookIcon = &fe::button(offer, keys::social::kFollowFacebook, "ui/icon_friends.svg", Anchor::Bottom,
                                     {80, -62}, {110, 110}, [follow] { follow->followFacebook(); })
                              ->gameObject();
}

}  // namespace dv::game
