#pragma once
// The level-completed panel: "Level Complete" on the ribbon, the rows of time, kills and
// money sliding in one after another and counting up, then the "next", "menu" and "restart"
// buttons. Built hidden on the level's canvas; ScoreUiCount shows it at the finish.
namespace dv {

struct LevelBuild;
class ScoreUiCount;

/// Adds the panel and its ScoreUiCount to the level's canvas (b.canvas).
ScoreUiCount* buildResultsUi(LevelBuild& b);
/// Adds the results step to every level scene.
void registerResultsUi();
/// Loads the panel's sounds (kept by the clip cache), so that a level's load can have them
/// read on another core before its results step. Safe on any thread.
void preloadResultsSounds();

}  // namespace dv
