#include "didodevo/pricing/windows/column_values.h"

#include "platform/runtime/value.h"
#include "quillet/quillet_edit.h"

namespace didodevo::pricing {

double NumberIn(const quil::quillet* box) { return box == nullptr ? 0 : box->value().number(); }

}  // namespace didodevo::pricing
