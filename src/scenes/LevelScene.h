#pragma once
// The level scenes "Level1.1" .. "Level1.45", built from their data in steps (data, ground,
// objects, interface, the steps other parts register, pools) so an asynchronous load shows
// real progress.
#include <string>

#include "scenes/LevelData.h"

namespace dv {

class Engine;
struct LevelBuild;

/// Registers a level scene under data.scene; with autopilot on, the built-in driver plays it.
void registerLevelScene(Engine& engine, const LevelData& data, bool autopilot = false);
/// The driving interface of a level: controls, gauges, progress bar, toast, menu panel and
/// loading overlay, with the controllers that use them (LevelUi.cpp).
void buildLevelInterface(LevelBuild& b);

}  // namespace dv
