#pragma once
// How a value shows on the page.
#include <string>

#include "platform/runtime/value.h"
#include "platform/xbase/schema.h"

namespace report {

// With a picture: runtime::Transform. Without one: texts as they are, numbers
// of a field with the field's decimals, other numbers as NTrim gives them,
// dates as "dd/mm/yyyy" (the blank date as nothing), logicals "T"/"F".
// Trailing blanks are removed either way, so that right and centred
// alignment line up.
std::string ValueText(const runtime::Value& value, const std::string& picture, const xbase::FieldSpec* field = nullptr);

}  // namespace report
