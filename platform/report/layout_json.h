#pragma once
// The ".rpt" file: a layout as a JSON document (see README.md in this folder
// for the format). Reading is strict: an unknown key or value is a fault, so
// a misspelt "printWhen" is reported instead of silently ignored.
#include <string>

#include "platform/report/layout.h"
#include "platform/report/status.h"

namespace report {

// Reads path into *out. On failure *out is unspecified and the message names
// the layout (its file name) and the fault, with its line and column when the
// text does not parse, or the band and element it lies in:
//   Layout "repbank.rpt" does not parse: unterminated string at line 3, column 9
//   Layout "repbank.rpt": detail of BANK, element "amount": unknown type "fild"
Status ReadLayoutFile(const std::string& path, Layout* out);

// As ReadLayoutFile on text; name is the layout's name used in messages.
Status ParseLayout(const std::string& text, const std::string& name, Layout* out);

// The layout as a JSON document; values equal to their defaults are left out.
// ParseLayout(LayoutToJson(l)) gives l again.
std::string LayoutToJson(const Layout& layout);

// Writes the layout to path through a temporary file that replaces path only
// when complete, so a failed save leaves the old file as it was.
Status WriteLayoutFile(const Layout& layout, const std::string& path);

// The base name of a path, as messages name a layout ("repbank.rpt").
std::string LayoutName(const std::string& path);

}  // namespace report
