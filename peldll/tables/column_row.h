#pragma once
// One column of a table class, as its .def file describes it: the column the
// file stores with its format, how the column is used, and its value on a
// new installation. The table description, the field description, counters
// and first records all derive from these rows (table_columns.h makes them).
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "peldll/tables/table_desc.h"
#include "peldll/tables/table_object.h"
#include "platform/runtime/value.h"

namespace peldll {

enum class ColumnRole : uint8_t {
  kValue,    // a setting, or a field of the record
  kCounter,  // the last number given out; full at the largest its width holds, never restarting
  kHash,     // the stored form of a password or a code
  kSecret,   // a service password in protected form
};

struct ColumnRow {
  ColumnDesc column;
  ColumnRole role = ColumnRole::kValue;
  std::string_view initial;  // as text: "4", "T", "10"; empty for blank
};

// The initial text in the column's type: N a number, L a logic ("T" true),
// D a date ("YYYYMMDD"), C the text; nil when the initial text is empty.
runtime::Value InitialValue(const ColumnRow& row);

// Writes a text into a column of the current row only when the column is
// wide enough to hold all of it: a stored hash or protected form cut to an
// older file's narrower column would be lost for good. False, and nothing
// written, when it is not (or the column is missing, or the write fails).
bool PutWholeText(TableObject& table, std::string_view column, std::string_view text);

// The table description of a class: its label name, file, folder, default
// share mode and order, the columns of `rows` in order, and its index files.
struct TableFile {
  std::string_view className;
  std::string_view file;
  Folder folder = Folder::Data;
  bool shared = true;
  int order = 1;  // 0 selects none
  // A users, security or settings table (TableDesc::administered); a table
  // with a counter, hash or secret column is one whatever this says.
  bool administered = false;
  // May be missing from the data folder until its first use makes it
  // (TableDesc::firstUse).
  bool firstUse = false;
};
TableDesc MakeTableDesc(const TableFile& file, std::span<const ColumnRow> rows, std::vector<IndexDesc> indexes = {});

}  // namespace peldll
