#pragma once
// The pieces the accounting package's import files (the client cards, the
// sales file) share: the day in the file name, a text column and a value as
// the file holds it.
#include <string>

#include "peldll/reports/report_structure.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"

namespace didodevo::reports {

// The year, "-", the month and "-", the day, each of two digits after the
// year: 2024-03-05.
std::string DATEYMD(runtime::Date date);

// A text column of the file, 40 wide unless told; a hidden one is closed.
peldll::ReportColumn ExportColumn(const char* name, const char* heading, bool hidden = false, int width = 40);

// The value as the file holds it: no control character (CR and LF
// included), trimmed, no comma, within its column.
runtime::Value ExportField(const std::string& text, int width = 40);

// A text column's value; empty for a blank or non-text one.
std::string ColumnText(xbase::DataServer& s, const char* column);

// A numeric column's value as text without blanks ("0" for a blank one).
std::string ColumnNumberText(xbase::DataServer& s, const char* column);

}  // namespace didodevo::reports
