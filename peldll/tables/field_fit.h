#pragma once
// Whether a value can go into a field of a given structure, and if not why,
// in the words a user is told. No Qt: a report's run checks its rows with it
// as a window's save checks what its controls hold.
#include <string>

#include "platform/runtime/value.h"
#include "platform/xbase/schema.h"

namespace peldll {

// Empty when value can be written into a field of that structure; otherwise the
// reason with what fits ("Value Too Large For Field AMOUNT - It Holds Up To
// 9999.99").
std::string FitProblem(const runtime::Value& value, const xbase::FieldSpec& spec);

}  // namespace peldll
