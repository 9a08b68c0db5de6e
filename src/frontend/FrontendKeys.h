#pragma once
// Every name the front end stores, shows or answers to from outside, spelled once: save file
// and preference keys, scene and template names, the names of the objects and buttons that
// input scripts, controls.json and the tests press or look up, and the texts on screen.
// They are stored in players' save files and bound by scripts, so each keeps its exact
// spelling, the old typos included.
namespace dv {

namespace keys {

/// The save file of the game and its keys.
namespace save {
inline constexpr const char* file = ".dted.sf";
inline constexpr const char* moneyAmount = "MoneyAmount";
/// The car of the next run ("car" + index).
inline constexpr const char* carName = "carname";
/// The index of the car the garage opens on.
inline constexpr const char* lastCar = "lastcar";
/// "car" + index: 1 once that car is owned; also the prefix of its upgrade keys.
inline constexpr const char* carPrefix = "car";
/// The level the garage's play button starts ("Level1." + n).
inline constexpr const char* levelNumber = "levelnumber";
inline constexpr const char* dayNumber = "daynumber";
/// The level after the one being played, written by the level.
inline constexpr const char* nextLevel = "nextlevel";
/// "level1:" + n: 1 once level n is unlocked.
inline constexpr const char* levelUnlockedPrefix = "level1:";
}  // namespace save

/// The upgrades of a car: the part after "car" + index + "/" in their save keys, and the
/// titles of their panels.
namespace items {
inline constexpr const char* weapons = "Weapons";
inline constexpr const char* suspension = "Suspension";
inline constexpr const char* sword = "soward";
inline constexpr const char* wheels = "Wheels";
inline constexpr const char* turbo = "Turbo";
inline constexpr const char* tank = "Tank";
inline constexpr const char* engine = "Engine";
inline constexpr const char* separator = "/";
}  // namespace items

/// Preference keys.
namespace prefs {
/// The index of the gun the gun strip opens on.
inline constexpr const char* lastWeapon = "lastweapon";
/// The gun of the next run ("weapon" + index).
inline constexpr const char* weapon = "weapon";
/// "weapon" + index: non-zero once that gun is owned.
inline constexpr const char* weaponPrefix = "weapon";
/// The index of the level card the map's card strip opens on.
inline constexpr const char* lastLevel = "lastlevel";
/// The level picked on the map's card strip.
inline constexpr const char* levelNumber = "levelnumber";
}  // namespace prefs

/// Scene names, as loaded by the game and by --scene.
namespace scenes {
inline constexpr const char* start = "start";
inline constexpr const char* garage = "shopscene";
inline constexpr const char* map = "Map";
/// A level's scene is "Level" + world + "." + number.
inline constexpr const char* levelPrefix = "Level";
}  // namespace scenes

/// Report events of the front end and their fields.
namespace events {
/// A locked level was pressed on the map; its scene name is in "level".
inline constexpr const char* levelLocked = "level_locked";
inline constexpr const char* level = "level";
}  // namespace events

/// The menu music's template and tag.
inline constexpr const char* musicTemplate = "audio";
inline constexpr const char* musicTag = "audio";

/// Objects the front end and its tests look up by name.
namespace objects {
/// The buy button group of a car or gun entry.
inline constexpr const char* buyGroup = "Button";
/// Car entries "car" + index, gun entries "weapon" + index.
inline constexpr const char* carPrefix = "car";
inline constexpr const char* weaponPrefix = "weapon";
inline constexpr const char* money = "money";
inline constexpr const char* day = "day";
inline constexpr const char* carsPage = "carspanel";
inline constexpr const char* weaponsPage = "weaponspanel";
inline constexpr const char* levelsPage = "levelspanel";
inline constexpr const char* purchasePanel = "purchasepanel";
inline constexpr const char* panelTitle = "title";
inline constexpr const char* panelDescription = "discribtion";
inline constexpr const char* panelPrice = "price";
inline constexpr const char* advertPopup = "popupad";
inline constexpr const char* nextLevelHeading = "nextlevel";
inline constexpr const char* finishedLevels = "finished";
/// The map's level cards ("card" + level) and their star and padlock.
inline constexpr const char* cardPrefix = "card";
inline constexpr const char* cardStar = "icon";
inline constexpr const char* cardLock = "lock";
/// The level bar segments of the upgrade panel, "levelon" + segment.
inline constexpr const char* panelBar = "level";
/// A lit segment of a level bar is its bar's name + "on" + segment.
inline constexpr const char* barLit = "on";
}  // namespace objects

/// Buttons, pressed by name by input scripts, controls.json and the tests.
namespace buttons {
// Garage.
inline constexpr const char* back = "back";
inline constexpr const char* openLeaderboards = "openleaderboards";
inline constexpr const char* carsTab = "Cars";
inline constexpr const char* weaponsTab = "Weapons";
inline constexpr const char* levelsTab = "Levels";
inline constexpr const char* buyCar = "buyCar";
inline constexpr const char* carLeft = "lerpleft";
inline constexpr const char* carRight = "lerpright";
inline constexpr const char* openEngine = "openengine";
inline constexpr const char* openWheels = "openwheels";
inline constexpr const char* openSuspension = "opencoils";
inline constexpr const char* openTurbo = "openturbo";
inline constexpr const char* openTank = "opentank";
inline constexpr const char* openSword = "opensoward";
inline constexpr const char* openWeapons = "openweapons";
inline constexpr const char* openGunMenu = "openmenu";
inline constexpr const char* upgradeGun = "upgradegun";
inline constexpr const char* weaponLeft = "weaponleft";
inline constexpr const char* weaponRight = "weaponright";
inline constexpr const char* play = "startgame";
inline constexpr const char* buyItem = "buyitem";
inline constexpr const char* closePanel = "closepanel";
inline constexpr const char* showAdvert = "showad";
inline constexpr const char* closePopup = "close";
// Map.
/// A level marker is "Selectlevel:" + world + "." + number.
inline constexpr const char* selectLevelPrefix = "Selectlevel:";
inline constexpr const char* cardLeft = "cardleft";
inline constexpr const char* cardRight = "cardright";
/// Plays the level of the card on show.
inline constexpr const char* playLevel = "playlevel";
inline constexpr const char* mapBack = "start";
inline constexpr const char* pageLeft = "lerpleft";
inline constexpr const char* pageRight = "lerpright";
// Start screen.
inline constexpr const char* startGame = "startgame";
inline constexpr const char* saveGame = "savegame";
inline constexpr const char* loadGame = "loadgame";
}  // namespace buttons

}  // namespace keys

/// Texts on the front-end screens.
namespace texts {
inline constexpr const char* dayPrefix = "Day ";
inline constexpr const char* firstDay = "Day 1";
inline constexpr const char* money = "$";
inline constexpr const char* noMoney = "0$";
inline constexpr const char* maxedOut = "Maxed Out";
inline constexpr const char* loadingPrefix = "Loading ";
inline constexpr const char* loadingSuffix = " %";
inline constexpr const char* loadingStart = "Loading 0 %";
inline constexpr const char* levelPrefix = "Level ";
inline constexpr const char* firstLevel = "Level 1";
/// Toast on a locked level: "Level " + n + " is locked".
inline constexpr const char* lockedSuffix = " is locked";
inline constexpr const char* finishedOf = " of ";
inline constexpr const char* finishedSuffix = " finished";
inline constexpr const char* buyCarPrefix = "BUY  ";
inline constexpr const char* cars = "CARS";
inline constexpr const char* weapons = "WEAPONS";
inline constexpr const char* levels = "LEVELS";
inline constexpr const char* guns = "GUNS";
inline constexpr const char* play = "PLAY";
inline constexpr const char* buy = "BUY";
inline constexpr const char* watch = "WATCH";
inline constexpr const char* notEnoughMoney = "Not Enough Money";
inline constexpr const char* watchForMoney = "Watch a video to earn more money";
inline constexpr const char* firstPrice = "150$";
/// Toast when an upgrade of a car not owned is pressed.
inline constexpr const char* buyCarFirst = "Buy this car first";
inline constexpr const char* cloudSave = "Cloud Save";
inline constexpr const char* cloudLoad = "Cloud Load";

/// The labels under the garage's upgrade buttons.
namespace tiles {
inline constexpr const char* engine = "Engine";
inline constexpr const char* wheels = "Wheels";
inline constexpr const char* suspension = "Suspension";
inline constexpr const char* turbo = "Turbo";
inline constexpr const char* tank = "Tank";
inline constexpr const char* sword = "Sword";
inline constexpr const char* weapons = "Weapons";
}  // namespace tiles

/// The gun strip's names, lowest model first.
inline constexpr const char* gunNames[] = {"Rifle", "Rifle Mk1", "Rifle Mk2", "Rifle Mk3"};

/// What the upgrade panel says of each upgrade.
namespace descriptions {
inline constexpr const char* weapons = "Shoot down the zombies wih a stronger Rifle and more ammo";
inline constexpr const char* suspension = "Improves car stability at high Speed";
inline constexpr const char* sword = "Kills zombies as soon as you hit them";
inline constexpr const char* wheels = "Improves the ability to climb uphill";
inline constexpr const char* turbo = "Drive at High Speed";
inline constexpr const char* tank = "Increases Gas Tank Capacity";
inline constexpr const char* engine = "Increases Engine Performance";
}  // namespace descriptions

}  // namespace texts

}  // namespace dv
