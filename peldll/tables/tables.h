#pragma once
// Tables: the code tables, the user-maintained pick lists ("TABLES.DBF" in
// the data folder). One row is one named list: its title and up to 99
// element texts in the slots A1 to A99; a business record stores a slot
// number and shows that slot's text. Opens shared, in order "Title"
// (upper-cased title), on its first row.
#include <string>
#include <string_view>

#include "peldll/tables/db_server.h"
#include "platform/runtime/value.h"

namespace peldll {

inline constexpr ColumnFormat Tables_title = Character25;
inline constexpr ColumnFormat Tables_ELEMENTS = Numeric3;
inline constexpr ColumnFormat Tables_MAXELEM = Numeric3;
inline constexpr ColumnFormat Tables_SYSGEN = OwnFormat("SYSGEN", "Sysgen", "Tables_SYSGEN", 'L', 1);
// Tables_A1 to Tables_A99: the element slots, each Character50.
inline constexpr ColumnFormat Tables_A1 = Character50;
inline constexpr ColumnFormat Tables_A2 = Character50;
inline constexpr ColumnFormat Tables_A3 = Character50;
inline constexpr ColumnFormat Tables_A4 = Character50;
inline constexpr ColumnFormat Tables_A5 = Character50;
inline constexpr ColumnFormat Tables_A6 = Character50;
inline constexpr ColumnFormat Tables_A7 = Character50;
inline constexpr ColumnFormat Tables_A8 = Character50;
inline constexpr ColumnFormat Tables_A9 = Character50;
inline constexpr ColumnFormat Tables_A10 = Character50;
inline constexpr ColumnFormat Tables_A11 = Character50;
inline constexpr ColumnFormat Tables_A12 = Character50;
inline constexpr ColumnFormat Tables_A13 = Character50;
inline constexpr ColumnFormat Tables_A14 = Character50;
inline constexpr ColumnFormat Tables_A15 = Character50;
inline constexpr ColumnFormat Tables_A16 = Character50;
inline constexpr ColumnFormat Tables_A17 = Character50;
inline constexpr ColumnFormat Tables_A18 = Character50;
inline constexpr ColumnFormat Tables_A19 = Character50;
inline constexpr ColumnFormat Tables_A20 = Character50;
inline constexpr ColumnFormat Tables_A21 = Character50;
inline constexpr ColumnFormat Tables_A22 = Character50;
inline constexpr ColumnFormat Tables_A23 = Character50;
inline constexpr ColumnFormat Tables_A24 = Character50;
inline constexpr ColumnFormat Tables_A25 = Character50;
inline constexpr ColumnFormat Tables_A26 = Character50;
inline constexpr ColumnFormat Tables_A27 = Character50;
inline constexpr ColumnFormat Tables_A28 = Character50;
inline constexpr ColumnFormat Tables_A29 = Character50;
inline constexpr ColumnFormat Tables_A30 = Character50;
inline constexpr ColumnFormat Tables_A31 = Character50;
inline constexpr ColumnFormat Tables_A32 = Character50;
inline constexpr ColumnFormat Tables_A33 = Character50;
inline constexpr ColumnFormat Tables_A34 = Character50;
inline constexpr ColumnFormat Tables_A35 = Character50;
inline constexpr ColumnFormat Tables_A36 = Character50;
inline constexpr ColumnFormat Tables_A37 = Character50;
inline constexpr ColumnFormat Tables_A38 = Character50;
inline constexpr ColumnFormat Tables_A39 = Character50;
inline constexpr ColumnFormat Tables_A40 = Character50;
inline constexpr ColumnFormat Tables_A41 = Character50;
inline constexpr ColumnFormat Tables_A42 = Character50;
inline constexpr ColumnFormat Tables_A43 = Character50;
inline constexpr ColumnFormat Tables_A44 = Character50;
inline constexpr ColumnFormat Tables_A45 = Character50;
inline constexpr ColumnFormat Tables_A46 = Character50;
inline constexpr ColumnFormat Tables_A47 = Character50;
inline constexpr ColumnFormat Tables_A48 = Character50;
inline constexpr ColumnFormat Tables_A49 = Character50;
inline constexpr ColumnFormat Tables_A50 = Character50;
inline constexpr ColumnFormat Tables_A51 = Character50;
inline constexpr ColumnFormat Tables_A52 = Character50;
inline constexpr ColumnFormat Tables_A53 = Character50;
inline constexpr ColumnFormat Tables_A54 = Character50;
inline constexpr ColumnFormat Tables_A55 = Character50;
inline constexpr ColumnFormat Tables_A56 = Character50;
inline constexpr ColumnFormat Tables_A57 = Character50;
inline constexpr ColumnFormat Tables_A58 = Character50;
inline constexpr ColumnFormat Tables_A59 = Character50;
inline constexpr ColumnFormat Tables_A60 = Character50;
inline constexpr ColumnFormat Tables_A61 = Character50;
inline constexpr ColumnFormat Tables_A62 = Character50;
inline constexpr ColumnFormat Tables_A63 = Character50;
inline constexpr ColumnFormat Tables_A64 = Character50;
inline constexpr ColumnFormat Tables_A65 = Character50;
inline constexpr ColumnFormat Tables_A66 = Character50;
inline constexpr ColumnFormat Tables_A67 = Character50;
inline constexpr ColumnFormat Tables_A68 = Character50;
inline constexpr ColumnFormat Tables_A69 = Character50;
inline constexpr ColumnFormat Tables_A70 = Character50;
inline constexpr ColumnFormat Tables_A71 = Character50;
inline constexpr ColumnFormat Tables_A72 = Character50;
inline constexpr ColumnFormat Tables_A73 = Character50;
inline constexpr ColumnFormat Tables_A74 = Character50;
inline constexpr ColumnFormat Tables_A75 = Character50;
inline constexpr ColumnFormat Tables_A76 = Character50;
inline constexpr ColumnFormat Tables_A77 = Character50;
inline constexpr ColumnFormat Tables_A78 = Character50;
inline constexpr ColumnFormat Tables_A79 = Character50;
inline constexpr ColumnFormat Tables_A80 = Character50;
inline constexpr ColumnFormat Tables_A81 = Character50;
inline constexpr ColumnFormat Tables_A82 = Character50;
inline constexpr ColumnFormat Tables_A83 = Character50;
inline constexpr ColumnFormat Tables_A84 = Character50;
inline constexpr ColumnFormat Tables_A85 = Character50;
inline constexpr ColumnFormat Tables_A86 = Character50;
inline constexpr ColumnFormat Tables_A87 = Character50;
inline constexpr ColumnFormat Tables_A88 = Character50;
inline constexpr ColumnFormat Tables_A89 = Character50;
inline constexpr ColumnFormat Tables_A90 = Character50;
inline constexpr ColumnFormat Tables_A91 = Character50;
inline constexpr ColumnFormat Tables_A92 = Character50;
inline constexpr ColumnFormat Tables_A93 = Character50;
inline constexpr ColumnFormat Tables_A94 = Character50;
inline constexpr ColumnFormat Tables_A95 = Character50;
inline constexpr ColumnFormat Tables_A96 = Character50;
inline constexpr ColumnFormat Tables_A97 = Character50;
inline constexpr ColumnFormat Tables_A98 = Character50;
inline constexpr ColumnFormat Tables_A99 = Character50;
class Tables : public dbServerCommon {
 public:
  explicit Tables(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description();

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
