/*
 * Gathers the names of all null references first, so one error lists every gap before the
 * component is disabled.
 */
#include "frontend/Wiring.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace dv {

bool checkWiring(Component& component, const char* owner, std::initializer_list<Wire> wires) {
  // Null `a` and `b` give "a, b".
  std::string missing;
  for (const auto& [name, value] : wires)
    if (!value) missing += missing.empty() ? name : std::string(", ") + name;
  if (missing.empty()) return true;
  log::error("{}: not wired: {}; it stays switched off", owner, missing);
  component.setEnabled(false);
  return false;
}

}  // namespace dv
