/*
 * Keeps one process-wide list of callbacks and the last reported focus state. changed() stores the
 * new state before it calls anyone, so focused() already gives the new value inside a callback.
 */
#include "platform/core/AppFocus.h"

#include <utility>
#include <vector>

namespace dv {

namespace {

struct Listener {
  int id;
  std::function<void(bool)> fn;
};

struct State {
  std::vector<Listener> listeners;
  int nextId = 1;
  bool focused = true;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

int AppFocus::subscribe(std::function<void(bool)> fn) {
  State& s = state();
  s.listeners.push_back({s.nextId, std::move(fn)});
  return s.nextId++;
}

void AppFocus::unsubscribe(int id) {
  auto& l = state().listeners;
  std::erase_if(l, [id](const Listener& e) { return e.id == id; });
}

void AppFocus::changed(bool focused) {
  State& s = state();
  if (s.focused == focused) return;
  s.focused = focused;
  // A listener may unsubscribe while it runs: call a copy.
  std::vector<Listener> copy = s.listeners;
  // A listener added during these calls is not in the copy and first hears the next change.
  for (const Listener& e : copy) e.fn(focused);
}

bool AppFocus::focused() { return state().focused; }

}  // namespace dv
