#pragma once
// The pause and failure panel of a level: a dimmed backdrop, the panel with its title band,
// a hint line under the title for the failure roles, and the panel's buttons, each named after
// what it calls ("resumebutton", "adbutton", "restart", "menu", "exit"). The panel shrinks to
// fit small or narrow windows. Built on the menu canvas of the level and wired to its
// PauseMenu.
namespace dv {

struct LevelBuild;
class GameObject;

/// Builds the panel under the menu's canvas and sets the menu's menuPanel, titleText,
/// resumeButton and advertButton. Replaces a panel the menu had before. Returns the panel root.
GameObject* buildPauseMenuUi(LevelBuild& b);
/// Adds the panel step to every level scene.
void registerPauseMenuUi();

}  // namespace dv
