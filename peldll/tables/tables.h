#pragma once
// Tables: the code tables, the user-maintained pick lists ("TABLES.DBF" in
// the data folder). One row is one named list: its title and up to 99
// element texts in the slots A1 to A99; a business record stores a slot
// number and shows that slot's text. Opens shared, in order "Title"
// (upper-cased title), on its first row.
#include <string>
#include <string_view>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"
#include "platform/runtime/value.h"

namespace peldll {

#define TABLE_COLUMNS Tables, "peldll/tables/tables.def"
#include "peldll/tables/table_columns.h"

class Tables : public dbServerCommon {
 public:
  explicit Tables(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description() { return TablesDescription(); }

  // The placeholder texts of a list created by a look-up.
  static constexpr std::string_view kPlaceholder1 = "Add To Tables 1";
  static constexpr std::string_view kPlaceholder2 = "Add To Tables 2";

  // Seeks the list of that title (trimmed, upper case, whole title: "PAYMENT"
  // does not find "PAYMENT TERMS") in the order "Title", which it selects;
  // true when found, the row current.
  bool SeekTitle(std::string_view title);
  // The current row's list: ELEMENTS entries in slot order, each the slot's
  // text as stored (blank-padded to 50), in pair form ({text, slot}; mode 2)
  // or plain (mode 1). A blank slot keeps its place. Empty at end of file.
  runtime::Array ListEntries(int mode = 2);
  // The list of that title, created with the two placeholder elements when
  // it is missing. Creation happens under the file lock, after looking again,
  // so two workstations cannot both add it. Empty when it neither exists
  // nor can be created.
  runtime::Array Lookup(std::string_view title, int mode = 2);
  // Writes `text` into the first blank slot among 1 to ELEMENTS of the
  // current list under a row lock, unless a slot already holds it
  // (trimmed); ELEMENTS stays. False when no slot is blank or the lock fails.
  bool AddMissingElement(std::string_view text);
};

}  // namespace peldll
