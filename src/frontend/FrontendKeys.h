#pragma once
// Every name the front end stores, shows or answers to from outside, spelled once: save file
// and preference keys, scene and template names, the names of the objects and buttons that
// input scripts, controls.json and the tests press or look up, and the texts on screen.
// They are stored in players' save files and bound by scripts, so each keeps its exact
// spelling, the old typos included. Keys the level run shares are taken from run/RunKeys.h.
#include "run/RunKeys.h"

namespace dv {

namespace keys {

/// The save file of the game and its keys.
namespace save {
inline constexpr const char* kFile = ::dv::keys::kSaveFile;
inline constexpr const char* kMoneyAmount = ::dv::keys::kMoneyAmount;
/// The car of the next run ("car" + index).
inline constexpr const char* kCarName = ::dv::keys::kCarName;
/// The index of the car the garage opens on.
inline constexpr const char* kLastCar = "lastcar";
/// "car" + index: 1 once that car is owned; also the prefix of its upgrade keys.
inline constexpr const char* kCarPrefix = "car";
/// The level the garage's play button starts ("Level1." + n).
inline constexpr const char* kLevelNumber = "levelnumber";
inline constexpr const char* kDayNumber = "daynumber";
/// The level after the one being played, written by the level.
inline constexpr const char* kNextLevel = ::dv::keys::kNextLevel;
/// "level1:" + n: 1 once level n is unlocked.
inline constexpr const char* kLevelUnlockedPrefix = ::dv::keys::kUnlockPrefix;
}  // namespace save

// The upgrade items (keys::items) are the run's: see run/RunKeys.h.

/// Preference keys.
namespace prefs {
/// The index of the gun the gun strip opens on.
inline constexpr const char* kLastWeapon = "lastweapon";
/// The gun of the next run ("weapon" + index).
inline constexpr const char* kWeapon = "weapon";
/// "weapon" + index: non-zero once that gun is owned.
inline constexpr const char* kWeaponPrefix = "weapon";
/// The index of the level card the map's card strip opens on.
inline constexpr const char* kLastLevel = "lastlevel";
/// The level picked on the map's card strip.
inline constexpr const char* kLevelNumber = "levelnumber";
}  // namespace prefs

/// The player's settings, in the preference store: volumes in tenths (0 to 10), fullscreen
/// 0 or 1, the window size as an index into the sizes offered; whether the ghost shows is
/// ::dv::keys::kShowGhost. A progress reset asked for waits under kResetProgress (1) until
/// the start screen carries it out.
namespace settings {
inline constexpr const char* kMasterVolume = "mastervolume";
inline constexpr const char* kMusicVolume = "musicvolume";
inline constexpr const char* kEffectsVolume = "effectsvolume";
inline constexpr const char* kFullscreen = "fullscreen";
inline constexpr const char* kWindowSize = "windowsize";
inline constexpr const char* kShowGhost = ::dv::keys::kShowGhost;
inline constexpr const char* kResetProgress = "resetprogress";
// The report's section of the settings in force.
inline constexpr const char* kReportSection = "settings";
inline constexpr const char* kReportWindow = "window";
inline constexpr const char* kControlsFile = "controls.json";
inline constexpr const char* kKeyboard = "keyboard";
inline constexpr const char* kGamepad = "gamepad";
}  // namespace settings

/// Scene names, as loaded by the game and by --scene.
namespace scenes {
inline constexpr const char* kStart = "start";
inline constexpr const char* kGarage = ::dv::scenes::kGarage;
inline constexpr const char* kMap = "Map";
/// A level's scene is "Level" + world + "." + number.
inline constexpr const char* kLevelPrefix = "Level";
}  // namespace scenes

/// Report events of the front end and their fields.
namespace events {
/// A locked level was pressed on the map; its scene name is in "level".
inline constexpr const char* kLevelLocked = "level_locked";
inline constexpr const char* kLevel = "level";
/// The settings panel: a control rebound, a rebinding refused (the control that already uses
/// the key or button in kUsedBy), and a progress reset carried out.
inline constexpr const char* kRebind = "rebind";
inline constexpr const char* kRebindRefused = "rebind_refused";
inline constexpr const char* kButton = "button";
inline constexpr const char* kName = "name";
inline constexpr const char* kGamepad = "gamepad";
inline constexpr const char* kUsedBy = "used_by";
inline constexpr const char* kProgressReset = "progress_reset";
}  // namespace events

/// The menu music's template and tag.
inline constexpr const char* kMusicTemplate = ::dv::tags::kAudio;
inline constexpr const char* kMusicTag = ::dv::tags::kAudio;

/// Objects the front end and its tests look up by name.
namespace objects {
/// The settings panel's own canvas.
inline constexpr const char* kSettingsCanvas = "settingscanvas";
/// The buy button group of a car or gun entry.
inline constexpr const char* kBuyGroup = "Button";
/// Car entries "car" + index, gun entries "weapon" + index.
inline constexpr const char* kCarPrefix = "car";
inline constexpr const char* kWeaponPrefix = "weapon";
inline constexpr const char* kMoney = "money";
inline constexpr const char* kDay = "day";
inline constexpr const char* kCarsPage = "carspanel";
inline constexpr const char* kWeaponsPage = "weaponspanel";
inline constexpr const char* kLevelsPage = "levelspanel";
inline constexpr const char* kPurchasePanel = "purchasepanel";
inline constexpr const char* kPanelTitle = "title";
inline constexpr const char* kPanelDescription = "discribtion";
inline constexpr const char* kPanelPrice = "price";
inline constexpr const char* kAdvertPopup = "popupad";
inline constexpr const char* kNextLevelHeading = "nextlevel";
inline constexpr const char* kFinishedLevels = "finished";
/// The map's level cards ("card" + level) and their star and padlock.
inline constexpr const char* kCardPrefix = "card";
inline constexpr const char* kCardStar = "icon";
inline constexpr const char* kCardLock = "lock";
/// The stars under a map marker, "markerstar" + 1..3.
inline constexpr const char* kMarkerStar = "markerstar";
/// The level bar segments of the upgrade panel, "levelon" + segment.
inline constexpr const char* kPanelBar = "level";
/// A lit segment of a level bar is its bar's name + "on" + segment.
inline constexpr const char* kBarLit = "on";
}  // namespace objects

/// Buttons, pressed by name by input scripts, controls.json and the tests.
namespace buttons {
// Garage.
inline constexpr const char* kBack = "back";
inline constexpr const char* kOpenLeaderboards = "openleaderboards";
inline constexpr const char* kCarsTab = "Cars";
inline constexpr const char* kWeaponsTab = "Weapons";
inline constexpr const char* kLevelsTab = "Levels";
inline constexpr const char* kBuyCar = "buyCar";
inline constexpr const char* kCarLeft = "lerpleft";
inline constexpr const char* kCarRight = "lerpright";
inline constexpr const char* kOpenEngine = "openengine";
inline constexpr const char* kOpenWheels = "openwheels";
inline constexpr const char* kOpenSuspension = "opencoils";
inline constexpr const char* kOpenTurbo = "openturbo";
inline constexpr const char* kOpenTank = "opentank";
inline constexpr const char* kOpenSword = "opensoward";
inline constexpr const char* kOpenWeapons = "openweapons";
inline constexpr const char* kOpenGunMenu = "openmenu";
inline constexpr const char* kUpgradeGun = "upgradegun";
inline constexpr const char* kWeaponLeft = "weaponleft";
inline constexpr const char* kWeaponRight = "weaponright";
inline constexpr const char* kPlay = "startgame";
inline constexpr const char* kBuyItem = "buyitem";
inline constexpr const char* kClosePanel = "closepanel";
inline constexpr const char* kShowAdvert = "showad";
inline constexpr const char* kClosePopup = "close";
// Map.
/// A level marker is "Selectlevel:" + world + "." + number.
inline constexpr const char* kSelectLevelPrefix = "Selectlevel:";
inline constexpr const char* kCardLeft = "cardleft";
inline constexpr const char* kCardRight = "cardright";
/// Plays the level of the card on show.
inline constexpr const char* kPlayLevel = "playlevel";
/// Plays back the best run of the level of the card on show.
inline constexpr const char* kWatchBest = "watchbest";
inline constexpr const char* kMapBack = "start";
inline constexpr const char* kPageLeft = "lerpleft";
inline constexpr const char* kPageRight = "lerpright";
// Start screen.
inline constexpr const char* kStartGame = "startgame";
inline constexpr const char* kSaveGame = "savegame";
inline constexpr const char* kLoadGame = "loadgame";
inline constexpr const char* kQuit = "quit";
// The settings panel (start screen, garage, pause menu) and its controls.
inline constexpr const char* kSettings = "settings";
inline constexpr const char* kCloseSettings = "closesettings";
inline constexpr const char* kVolumeDown = "down";
inline constexpr const char* kVolumeUp = "up";
inline constexpr const char* kToggleFullscreen = "fullscreen";
inline constexpr const char* kWindowSize = "windowsize";
inline constexpr const char* kToggleGhost = "showghost";
/// "rebindkey:" / "rebindpad:" + the button object's name.
inline constexpr const char* kRebindKeyPrefix = "rebindkey:";
inline constexpr const char* kRebindPadPrefix = "rebindpad:";
inline constexpr const char* kResetProgress = "resetprogress";
inline constexpr const char* kConfirmReset = "confirmreset";
inline constexpr const char* kCancelReset = "cancelreset";
}  // namespace buttons

}  // namespace keys

/// Texts on the front-end screens.
namespace texts {
inline constexpr const char* kDayPrefix = "Day ";
inline constexpr const char* kFirstDay = "Day 1";
inline constexpr const char* kMoney = "$";
inline constexpr const char* kNoMoney = "0$";
inline constexpr const char* kMaxedOut = "Maxed Out";
inline constexpr const char* kLoadingPrefix = "Loading ";
inline constexpr const char* kLoadingSuffix = " %";
inline constexpr const char* kLoadingStart = "Loading 0 %";
inline constexpr const char* kLevelPrefix = "Level ";
inline constexpr const char* kFirstLevel = "Level 1";
/// Toast on a locked level: "Level " + n + " is locked".
inline constexpr const char* kLockedSuffix = " is locked";
inline constexpr const char* kFinishedOf = " of ";
inline constexpr const char* kFinishedSuffix = " finished";
inline constexpr const char* kBuyCarPrefix = "BUY  ";
inline constexpr const char* kCars = "CARS";
inline constexpr const char* kWeapons = "WEAPONS";
inline constexpr const char* kLevels = "LEVELS";
inline constexpr const char* kGuns = "GUNS";
inline constexpr const char* kPlay = "PLAY";
inline constexpr const char* kBuy = "BUY";
inline constexpr const char* kWatch = "WATCH";
inline constexpr const char* kNotEnoughMoney = "Not Enough Money";
inline constexpr const char* kWatchForMoney = "Watch a video to earn more money";
inline constexpr const char* kFirstPrice = "150$";
/// Toast when an upgrade of a car not owned is pressed.
inline constexpr const char* kBuyCarFirst = "Buy this car first";
inline constexpr const char* kCloudSave = "Cloud Save";
inline constexpr const char* kCloudLoad = "Cloud Load";
inline constexpr const char* kWatchBest = "Watch best run";
// The settings panel.
inline constexpr const char* kQuit = "QUIT";
inline constexpr const char* kSettingsTitle = "Settings";
inline constexpr const char* kMasterVolume = "Master volume";
inline constexpr const char* kMusicVolume = "Music volume";
inline constexpr const char* kEffectsVolume = "Effects volume";
inline constexpr const char* kFullscreen = "Fullscreen";
inline constexpr const char* kWindowSize = "Window size";
inline constexpr const char* kShowGhost = "Show ghost";
inline constexpr const char* kOn = "On";
inline constexpr const char* kOff = "Off";
inline constexpr const char* kControls = "Controls";
inline constexpr const char* kKey = "Key";
inline constexpr const char* kPad = "Pad";
inline constexpr const char* kPressKeyFor = "Press a key for ";
inline constexpr const char* kPressPadFor = "Press a gamepad button for ";
inline constexpr const char* kRebindCancelled = "Nothing changed";
inline constexpr const char* kAlreadyUsedFor = " is already used for ";
inline constexpr const char* kNowBoundTo = " now: ";
inline constexpr const char* kNotSaved = "The controls could not be saved: ";
inline constexpr const char* kResetProgress = "Reset progress";
inline constexpr const char* kResetQuestion = "Reset all progress?\nMoney, cars, levels and best runs are lost.";
inline constexpr const char* kYesReset = "Reset";
inline constexpr const char* kNoReset = "Keep";
inline constexpr const char* kClose = "Close";
inline constexpr const char* kVolumeDown = "-";
inline constexpr const char* kVolumeUp = "+";
inline constexpr const char* kPercent = " %";
/// Between a control's keys and its gamepad controls.
inline constexpr const char* kKeysAndPad = "  |  ";
inline constexpr const char* kListSeparator = ", ";
// The controls the panel rebinds.
inline constexpr const char* kGasControl = "Gas";
inline constexpr const char* kBrakeControl = "Brake";
inline constexpr const char* kTiltBackControl = "Tilt back";
inline constexpr const char* kTiltForwardControl = "Tilt forward";
inline constexpr const char* kBoostControl = "Boost";
inline constexpr const char* kShootControl = "Shoot";
inline constexpr const char* kPauseControl = "Pause";

/// The labels under the garage's upgrade buttons.
namespace tiles {
inline constexpr const char* kEngine = "Engine";
inline constexpr const char* kWheels = "Wheels";
inline constexpr const char* kSuspension = "Suspension";
inline constexpr const char* kTurbo = "Turbo";
inline constexpr const char* kTank = "Tank";
inline constexpr const char* kSword = "Sword";
inline constexpr const char* kWeapons = "Weapons";
}  // namespace tiles

/// The gun strip's names, lowest model first.
inline constexpr const char* kGunNames[] = {"Rifle", "Rifle Mk1", "Rifle Mk2", "Rifle Mk3"};

/// What the upgrade panel says of each upgrade.
namespace descriptions {
inline constexpr const char* kWeapons = "Shoot down the zombies wih a stronger Rifle and more ammo";
inline constexpr const char* kSuspension = "Improves car stability at high Speed";
inline constexpr const char* kSword = "Kills zombies as soon as you hit them";
inline constexpr const char* kWheels = "Improves the ability to climb uphill";
inline constexpr const char* kTurbo = "Drive at High Speed";
inline constexpr const char* kTank = "Increases Gas Tank Capacity";
inline constexpr const char* kEngine = "Increases Engine Performance";
}  // namespace descriptions

}  // namespace texts

}  // namespace dv
