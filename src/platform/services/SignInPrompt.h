#pragma once
// The sign-in prompt of a store: the account to sign in with (the user's login name at
// first, editable by typing) and a choice to sign in or to refuse.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/services/ScreenLook.h"
#include "platform/ui/TextEntry.h"

namespace dv {
class Text;
}

namespace dv::stores {

class SignInPrompt : public Component, public TextReceiver {
 public:
  /// The account name, or nothing when the player refused.
  using Answer = std::function<void(std::optional<std::string>)>;

  static SignInPrompt* open(const std::string& storeTitle, const std::string& suggestedName, const ScreenLook& look, Answer answer);
  /// The prompt on screen, if any (typed text goes to it).
  static SignInPrompt* shown();

  const std::string& accountName() const { return name_; }
  /// Editing the account name (the prompt takes the keyboard's text while it is shown):
  /// typed text is appended, erase takes the last letter.
  void typeText(std::string_view text) override;
  void erase() override;
  /// Signs in with the name shown (nothing happens while it is empty).
  void accept();
  void refuse();

  void onDestroy() override;

 private:
  void refresh();
  void finish(std::optional<std::string> result);

  std::string name_;
  Text* nameText_ = nullptr;
  Answer answer_;
  bool answered_ = false;
};

}  // namespace dv::stores
