#include "scenes/Controls.h"

#include "frontend/FrontendKeys.h"
#include "frontend/SocialKeys.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputScript.h"
#include "platform/services/ServiceNames.h"
#include "run/RunKeys.h"
#include "services/DailyRewardKeys.h"

namespace dv {

void registerControls() {
  namespace run = keys::buttons;
  InputBindings b;
  b.keyboard = {
      {run::kGas, {"Right", "D"}},
      {run::kBrake, {"Left", "A"}},
      {run::kTiltBack, {"Up", "W"}},
      {run::kTiltForward, {"Down", "S"}},
      {run::kBoost, {"Space", "Left Shift"}},
      {run::kShoot, {"Left Ctrl", "F"}},
      {run::kPause, {"Escape", "P"}},
      // Menu panels: Escape closes the garage's pop-ups (in a level they are absent and it
      // pauses); the results and failure panels take R, N and G (the Garage button).
      {keys::buttons::kClosePopup, {"Escape"}},
      {keys::buttons::kClosePanel, {"Escape"}},
      // On the map, Escape takes the way back to the garage (the map's back button).
      {keys::buttons::kMapBack, {"Escape"}},
      // The settings panel: Escape says no to the reset's question, else closes the panel
      // (over the pause menu it comes back to the menu, which stays open).
      {keys::buttons::kCancelReset, {"Escape"}},
      {keys::buttons::kCloseSettings, {"Escape"}},
      // The start screen's "Enjoying Dravolt?" pop-up.
      {keys::social::kCloseRatePanel, {"Escape"}},
      // The screens over everything: Escape says no or closes them.
      {keys::daily::kCloseButton, {"Escape"}},
      {stores::names::kSignInRefuse, {"Escape"}},
      {stores::names::kLeaderboardClose, {"Escape"}},
      {stores::names::kSavedGameCancel, {"Escape"}},
      {stores::names::kArchiveClose, {"Escape"}},
      {stores::names::kReviewNotNow, {"Escape"}},
      {stores::names::kAdvertClose, {"Escape"}},
      {run::kRestart, {"R"}},
      {run::kNext, {"N"}},
      {run::kGarage, {"G"}},
  };
  b.gamepad = {
      {run::kGas, {"righttrigger", "a"}},
      {run::kBrake, {"lefttrigger", "b"}},
      {run::kTiltBack, {"leftx-"}},
      {run::kTiltForward, {"leftx+"}},
      {run::kBoost, {"x"}},
      {run::kShoot, {"rightshoulder"}},
      {run::kPause, {"start"}},
  };
  // The screens over everything come first: Enter signs in, claims the day's reward (and
  // closes its calendar once claimed), sends the stars.
  b.mainButtons = {stores::names::kSignInAccept, keys::daily::kClaimButton, keys::daily::kCloseButton,
                   stores::names::kReviewSubmit,
                   keys::buttons::kBuyItem, run::kNext, run::kResume, keys::buttons::kPlay, run::kRestart,
                   keys::buttons::kPlayLevel};
  b.fallbacks = {{run::kPause, run::kResume}};
  InputBindings::setDefaults(std::move(b));
  InputScript::setDrivingButtons({{"gas", run::kGas},
                                  {"brake", run::kBrake},
                                  {"left", run::kTiltBack},
                                  {"right", run::kTiltForward},
                                  {"boost", run::kBoost},
                                  {"shoot", run::kShoot}});
}

}  // namespace dv
