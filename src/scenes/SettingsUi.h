#pragma once
// The settings panel of a scene, on a canvas of its own above the scene's others.
namespace dv {
class Scene;
class SettingsPanel;
}  // namespace dv

namespace dv::game {

/// Builds the hidden panel; its open() shows it.
SettingsPanel* buildSettingsPanel(Scene& scene);

}  // namespace dv::game
