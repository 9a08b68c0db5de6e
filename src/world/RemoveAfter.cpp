/*
 * Hands its object to ObjectPooler::retire with the set delay.
 */
#include "world/RemoveAfter.h"

#include "world/ObjectPooler.h"

namespace dv {

void RemoveAfter::start() { ObjectPooler::retire(gameObject(), seconds); }

}  // namespace dv
