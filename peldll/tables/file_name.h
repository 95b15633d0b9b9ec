#pragma once
// The table file-name rule of the table-class base: every table file name
// carries the extension ".dbf".
#include <string>
#include <string_view>

namespace peldll {

// A name that contains ".dbf" (lower case) stays as it is; a name without a
// dot is trimmed and gains ".dbf"; otherwise the part before the first dot
// gains ".dbf". "TABLES.DBF" -> "TABLES.dbf", "Reports" -> "Reports.dbf".
std::string GetcNameRule(std::string_view name);

}  // namespace peldll
