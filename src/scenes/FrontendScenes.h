#pragma once
// The front-end scenes: the start screen ("start"), the garage ("shopscene") and the map
// ("Map"), and the menu music template "audio".
namespace dv {
class Engine;
}

namespace dv::game {

/// Registers "start" first (the scene a plain start opens), then "shopscene" and "Map".
void registerFrontendScenes(Engine& engine);

}  // namespace dv::game
