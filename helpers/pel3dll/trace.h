#pragma once
// Trace helpers: any values turned into one readable line for the log.
#include <string>

#include "platform/runtime/value.h"

namespace pel3dll {

// A number as the platform's default conversion (Str, leading blanks kept),
// a date as "dd/mm/yyyy", a text untouched, a logical "True" or "False", an
// array "Array", nil "Unknown Variable".
std::string TrapConvert(const runtime::Value& value);
// The trace texts of the elements joined by " : "; empty for no elements.
std::string TrapCompose(const runtime::Array& values);
// LogMessage of TrapCompose.
void TrapLog(const runtime::Array& values);
// A process-wide flag, false at start: stored when store is true; returns
// the stored flag.
bool WebLogFlag(bool value, bool store);

}  // namespace pel3dll
