/*
 * Joins the car prefix and an index into a save key.
 */
#include "frontend/CarSelection.h"

#include "frontend/FrontendKeys.h"

namespace dv {

std::string CarSelection::keyOf(int index) { return keys::save::kCarPrefix + std::to_string(index); }

}  // namespace dv
