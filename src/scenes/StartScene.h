#pragma once
// The start screen "start": title art, the PLAY button, the cloud save and load buttons, the
// menu music and the persistent store services.
namespace dv {
class SceneBuild;
}

namespace dv::game {

void buildStartScene(SceneBuild& build);
/// The template "audio": the menu music object.
void registerMusicTemplate();

}  // namespace dv::game
