#pragma once
// A rewarded advert playing: it covers the whole window above everything, shows the
// sponsor's card and counts down in real time (it plays while the game is paused). Played
// to the end it reports "watched" and closes; the close button ends it early.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include "platform/services/ScreenLook.h"
#include "platform/services/ServiceNames.h"

namespace dv {
class Button;
class Image;
class Text;
}  // namespace dv

namespace dv::stores {

/// What an advert shows; the game passes its picture.
struct AdvertCard {
  std::shared_ptr<Sprite> picture;
  std::string sponsor = texts::kSponsored;
  std::string line = texts::kThanksForWatching;
};

class AdvertScreen : public Component {
 public:
  struct Playback {
    double seconds = 5;
    /// Whether the close button works before the end.
    bool closable = true;
    /// Closes itself this many seconds in (a scripted early close); negative: never.
    double closeAfter = -1;
  };

  /// onEnd(true) when played to the end, onEnd(false) when closed early.
  static AdvertScreen* open(const AdvertCard& card, Playback playback, const ScreenLook& look, std::function<void(bool)> onEnd);

  double elapsed() const { return elapsed_; }
  double remaining() const;
  /// The close button.
  void closeEarly();

  void update() override;

 private:
  void refresh();
  void finish(bool watched);

  Playback playback_;
  std::function<void(bool)> onEnd_;
  Text* countdown_ = nullptr;
  Image* bar_ = nullptr;
  Button* close_ = nullptr;
  double elapsed_ = 0;
  bool finished_ = false;
};

}  // namespace dv::stores
