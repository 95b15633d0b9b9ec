#pragma once
// The pricing code's column readers, and the same for a number box.
#include "didodevo/pricing/table_values.h"

namespace quil {
class quillet;
}

namespace didodevo::pricing {

// A number box's value: 0 when it is empty or there is no box.
double NumberIn(const quil::quillet* box);

}  // namespace didodevo::pricing
