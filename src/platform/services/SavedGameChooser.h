#pragma once
// The saved-game selection screen: the newest saved games (at most five), each with its
// cover picture, description and played time; picking one or cancelling closes it. It
// neither makes nor deletes saved games.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/LocalCloud.h"
#include "platform/services/ScreenLook.h"

namespace dv::stores {

class SavedGameChooser : public Component {
 public:
  static constexpr int kMostShown = 5;
  /// The chosen saved game, or nothing when the player cancelled.
  using Choice = std::function<void(std::optional<SavedGameRecord>)>;

  /// games: newest first; at most min(maxShown, 5) are listed.
  static SavedGameChooser* open(const std::string& title, std::vector<SavedGameRecord> games, int maxShown, const ScreenLook& look,
                                Choice choice);

  const std::vector<SavedGameRecord>& listed() const { return games_; }
  void choose(size_t index);
  void cancel();

 private:
  void finish(std::optional<SavedGameRecord> result);

  std::vector<SavedGameRecord> games_;
  Choice choice_;
  bool finished_ = false;
};

}  // namespace dv::stores
