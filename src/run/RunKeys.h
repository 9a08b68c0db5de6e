#pragma once
// The names a level run is known by outside the code: save and preference keys, the car's
// upgrade item keys, template paths and pool tags, the texts the driver reads, the pause
// menu's roles, the scene names it loads and the report's event and field names. The
// spellings are the ones the game has always used ("soward", "feul", "killedenemes",
// "lvlfinished", "Out Of Feul"): saves, reports, input scripts and other builds depend on
// them byte for byte. Tags shared with the world are in world/WorldKeys.h.
#include <string>

#include "world/WorldKeys.h"

namespace dv {

namespace keys {
/// The save file of a level run.
inline constexpr const char* kSaveFile = ".dted.sf";
// Save keys a run adds its totals to.
inline constexpr const char* kMoneyAmount = "MoneyAmount";
inline constexpr const char* kTotalMoneyAmount = "TotalMoneyAmount";
inline constexpr const char* kKilledZombies = "KilledZombies";
inline constexpr const char* kPlayTime = "PlayTime";
/// The chosen car's name, and the one a save without it drives.
inline constexpr const char* kCarName = "carname";
inline constexpr const char* kDefaultCar = "car0";
/// The level the next button opens (level 2 when none is saved).
inline constexpr const char* kNextLevel = "nextlevel";
/// A finished level unlocks the next under this prefix and the next level's number.
inline constexpr const char* kUnlockPrefix = "level1:";
/// Preference: direct returns to the garage since the last return-to-garage advert.
inline constexpr const char* kAdPerClickCount = "adPerClickCount";

/// The upgrades of a car: saved under the car's name, the separator and the item's name
/// ("car0/Tank"); the garage titles its panels with the same names.
namespace items {
inline constexpr const char* kWeapons = "Weapons";
inline constexpr const char* kSuspension = "Suspension";
inline constexpr const char* kSword = "soward";
inline constexpr const char* kWheels = "Wheels";
inline constexpr const char* kTurbo = "Turbo";
inline constexpr const char* kTank = "Tank";
inline constexpr const char* kEngine = "Engine";
inline constexpr const char* kSeparator = "/";
}  // namespace items
/// The save key of one upgrade item of a car.
inline std::string upgradeKey(const std::string& car, const std::string& item) { return car + items::kSeparator + item; }

/// A level's best stars (1 to 3) are kept under this prefix and the level's number.
inline constexpr const char* kStarsPrefix = "stars1:";
inline std::string starsKey(int number) { return kStarsPrefix + std::to_string(number); }
// The level file's pars: finish within parTime seconds for the second star, kill parKills
// zombies for the third.
inline constexpr const char* kParTimeField = "parTime";
inline constexpr const char* kParKillsField = "parKills";

/// The unlock key of a level number ("level1:7").
inline std::string unlockKey(int number) { return kUnlockPrefix + std::to_string(number); }

// Report events of a run and their fields.
inline constexpr const char* kLevelFinishedEvent = "level_finished";
inline constexpr const char* kMenuEvent = "menu";
inline constexpr const char* kResumeEvent = "resume";
inline constexpr const char* kLevelField = "level";
inline constexpr const char* kTimeField = "time";
inline constexpr const char* kKillsField = "kills";
inline constexpr const char* kMoneyField = "money";
inline constexpr const char* kRoleField = "role";
inline constexpr const char* kTitleField = "title";
/// The role a resume reports when no menu was open.
inline constexpr const char* kNoRole = "none";

// The report's fields of the live car.
inline constexpr const char* kCarX = "x";
inline constexpr const char* kCarY = "y";
inline constexpr const char* kCarSpeed = "speed";
inline constexpr const char* kCarCurrentSpeed = "currentspeed";
inline constexpr const char* kCarFuelLeft = "feulleft";
inline constexpr const char* kCarTurboAmount = "turboamount";
inline constexpr const char* kCarAmmoCount = "ammocount";
inline constexpr const char* kCarMoney = "Money";
inline constexpr const char* kCarKilledEnemies = "killedenemes";
inline constexpr const char* kCarSwordHealth = "sowardhealth";
inline constexpr const char* kCarLevelFinished = "lvlfinished";
// Run records (replays) in the data folder: "replays/" + level + "-best" is the level's best
// finished run, "-last" its latest run.
inline constexpr const char* kReplayFolder = "replays";
inline constexpr const char* kBestReplaySuffix = "-best";
inline constexpr const char* kLastReplaySuffix = "-last";
/// The save file a played-back run writes into instead of the player's.
inline constexpr const char* kPlaybackSaveFile = "replays/playback.sf";
// Report: the run's exact state, and the events of a record played back.
inline constexpr const char* kRunSection = "run";
inline constexpr const char* kRunAngle = "angle";
inline constexpr const char* kRunFrames = "frames";
inline constexpr const char* kRunPlayback = "playback";
inline constexpr const char* kReplayStartedEvent = "replay_started";
inline constexpr const char* kReplayEndedEvent = "replay_ended";
inline constexpr const char* kReplayRefusedEvent = "replay_refused";
inline constexpr const char* kReplaySavedEvent = "replay_saved";
inline constexpr const char* kReasonField = "reason";
inline constexpr const char* kGhostField = "ghost";
inline constexpr const char* kStarsEvent = "stars";
inline constexpr const char* kStarsField = "stars";
inline constexpr const char* kNewBestField = "new_best";
/// Preference: 1 (the default) shows the ghost of the level's best run, 0 hides it.
inline constexpr const char* kShowGhost = "showghost";
inline constexpr const char* kFileField = "file";
inline constexpr const char* kBestField = "best";
}  // namespace keys

namespace scenes {
/// The garage.
inline constexpr const char* kGarage = "shopscene";
}  // namespace scenes

namespace templates {
/// Car templates are this prefix and the car's name.
inline constexpr const char* kCarPrefix = "cars/";
/// The see-through look of a car that drives a recorded run: this prefix and the car's name.
inline constexpr const char* kGhostPrefix = "ghosts/";
/// The gun's tracer.
inline constexpr const char* kBullet = "world/bullet";
}  // namespace templates

namespace pools {
/// The gun's tracers (the zombie pools are in world/WorldKeys.h).
inline constexpr const char* kBullet = "bullet";
}  // namespace pools

namespace tags {
/// The music of the scene before, removed when a level starts.
inline constexpr const char* kAudio = "audio";
}  // namespace tags

// Buttons of the driving screen and of the level's menus, named as input scripts, controls.json
// and the keyboard bindings call them.
namespace keys::buttons {
inline constexpr const char* kGas = "gas";
inline constexpr const char* kBrake = "breack";
inline constexpr const char* kTiltBack = "rotateleft";
inline constexpr const char* kTiltForward = "rotateright";
inline constexpr const char* kBoost = "turbo";
inline constexpr const char* kShoot = "shoot";
inline constexpr const char* kPause = "pausebutton";
inline constexpr const char* kResume = "resumebutton";
inline constexpr const char* kAdvert = "adbutton";
inline constexpr const char* kRestart = "restart";
inline constexpr const char* kGarage = "menu";
inline constexpr const char* kExit = "exit";
inline constexpr const char* kNext = "next";
/// On the results panel after a new best: the level again, against the new best's ghost.
inline constexpr const char* kRaceGhost = "raceghost";
}  // namespace keys::buttons

// Preferences of our own: the window as the game last left it.
namespace keys::window {
inline constexpr const char* kWidth = "windowWidth";
inline constexpr const char* kHeight = "windowHeight";
inline constexpr const char* kX = "windowX";
inline constexpr const char* kY = "windowY";
inline constexpr const char* kFullscreen = "windowFullscreen";
}  // namespace keys::window

namespace names {
// Objects of the driving screen, named as the level interface has always named them.
inline constexpr const char* kFuelMeter = "feulmeter";
inline constexpr const char* kFuelLamp = "feullamp";
}  // namespace names

namespace roles {
// The pause menu's roles, as the report and the panel's hint know them.
inline constexpr const char* kPause = "pause";
inline constexpr const char* kFlipped = "dead";
inline constexpr const char* kTooSlow = "toslow";
inline constexpr const char* kFuel = "feul";
}  // namespace roles

namespace texts {
// Toasts.
inline constexpr const char* kOutOfFuelToast = "Out of Fuel";
inline constexpr const char* kTooSlowToast = "TOO SLOW";
inline constexpr const char* kOutOfBoost = "Out Of Boost";
inline constexpr const char* kMissionDone = "Mission Done";
inline constexpr const char* kOutOfAmmo = "Out Of Ammo";
// Titles of the failure menus.
inline constexpr const char* kPausedTitle = "Paused";
inline constexpr const char* kFlippedTitle = "Flipped";
// The level menus' button labels.
inline constexpr const char* kResume = "Resume";
inline constexpr const char* kContinue = "Continue";
inline constexpr const char* kRestart = "Restart";
inline constexpr const char* kGarage = "Garage";
inline constexpr const char* kExit = "Exit";
inline constexpr const char* kNext = "Next";
inline constexpr const char* kTooSlowTitle = "Too Slow";
inline constexpr const char* kOutOfFuelTitle = "Out Of Feul";
// The line under a failure menu's title.
inline constexpr const char* kFuelHint = "Watch a video to fill the tank and drive on";
inline constexpr const char* kTooSlowHint = "Watch a video to get going again";
inline constexpr const char* kFlippedHint = "Watch a video to get back on your wheels";
// The results panel's best time.
inline constexpr const char* kBestPrefix = "Best ";
inline constexpr const char* kNewBest = "New best!";
inline constexpr const char* kRaceGhost = "Race it";
// Playing back a run record.
inline constexpr const char* kReplayToast = "Replay";
inline constexpr const char* kReplayOtherVersion = "it was recorded by another version of the game";
inline constexpr const char* kReplayLevelChanged = "the level or its car has changed since the run was recorded";
inline constexpr const char* kReplayUnknownLevel = "its level is not in this game";
inline constexpr const char* kReplayRefusedPrefix = "Cannot play the replay: ";
inline constexpr const char* kReplayNoBest = "the level has no best run yet";
}  // namespace texts

}  // namespace dv
