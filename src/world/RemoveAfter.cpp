#include "world/RemoveAfter.h"

#include "platform/core/World.h"

namespace dv {

void RemoveAfter::start() { destroy(&gameObject(), seconds); }

}  // namespace dv
