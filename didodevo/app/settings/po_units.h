#pragma once
// APOUNITS: the purchase-order units, the code table "P/O UNITS" as
// {text, element number} pairs, read on first use and kept for the run.
#include "platform/runtime/value.h"

namespace didodevo {

// The pairs of "P/O UNITS" (TableExpand's pair form); the first non-empty
// answer is kept and returned by every later call, so a list that cannot
// be read yet is asked again next time.
runtime::Array APOUNITS();

}  // namespace didodevo
