#pragma once
// Where typed text goes: an interface object that edits text (a name field) takes the
// keyboard's text while it is the receiver. The input system hands it the typed letters and
// Backspace, and while a receiver is set the letter keys do not press bound buttons.
#include <string_view>

namespace dv {

class TextReceiver {
 public:
  virtual ~TextReceiver() = default;
  virtual void typeText(std::string_view text) = 0;
  virtual void erase() = 0;
};

namespace textentry {
/// Makes r the receiver (null: none) and switches the platform's text input on or off.
void setReceiver(TextReceiver* r);
/// Clears the receiver when it is r.
void release(TextReceiver* r);
TextReceiver* receiver();
}  // namespace textentry

}  // namespace dv
