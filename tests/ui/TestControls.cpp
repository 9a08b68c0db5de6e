// The platform's input tests play a small game of their own: these are its default bindings
// and the driving buttons its scripts press by short names.
#include "platform/input/InputBindings.h"
#include "platform/input/InputScript.h"

namespace dv::test {
namespace {

const bool kRegistered = [] {
  InputBindings b;
  b.keyboard = {{"gas", {"Right", "D"}},        {"breack", {"Left", "A"}},    {"rotateleft", {"Up", "W"}},
                {"rotateright", {"Down", "S"}}, {"turbo", {"Space", "Left Shift"}}, {"shoot", {"Left Ctrl", "F"}},
                {"pausebutton", {"Escape", "P"}}, {"close", {"Escape"}},      {"closepanel", {"Escape"}},
                {"start", {"Escape"}},          {"restart", {"R"}},           {"next", {"N"}},
                {"menu", {"G"}}};
  b.gamepad = {{"gas", {"righttrigger", "a"}}, {"breack", {"lefttrigger", "b"}}, {"rotateleft", {"leftx-"}},
               {"rotateright", {"leftx+"}},    {"turbo", {"x"}},                 {"shoot", {"rightshoulder"}},
               {"pausebutton", {"start"}}};
  b.mainButtons = {"buyitem", "next", "resumebutton", "startgame", "restart"};
  b.fallbacks = {{"pausebutton", "resumebutton"}};
  InputBindings::setDefaults(std::move(b));
  InputScript::setDrivingButtons({{"gas", "gas"},
                                  {"brake", "breack"},
                                  {"left", "rotateleft"},
                                  {"right", "rotateright"},
                                  {"boost", "turbo"},
                                  {"shoot", "shoot"}});
  return true;
}();

}  // namespace
}  // namespace dv::test
