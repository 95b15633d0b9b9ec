#pragma once
// GlobSet: the per-user display settings ("GlobSet.dbf" in the data folder):
// one row per user, found by the user's pay number (USERREF; 0 while nobody
// is logged on) in the order "Userref". Colour-scheme numbers of the system,
// each module and each kind of grid colouring; the grids' font, text sizes,
// styles and refresh interval; the shell window's options.
#include <optional>
#include <string_view>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace peldll {

#define TABLE_COLUMNS GlobSet, "peldll/tables/glob_set.def"
#include "peldll/tables/table_columns.h"

class GlobSet : public dbServerCommon {
 public:
  explicit GlobSet(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description() { return GlobSetDescription(); }

  // The label a column's own format names for itself ("MOD1COLOUR": MOD1COLOUR, "Mod1colour", "",
  // "GlobSet_MOD1COLOUR"); every column but TITLEBOLD and HTEXTPITCH has
  // one. Nothing when the name is none of them.
  static std::optional<Label> GetFieldInfo(std::string_view field);

  // Makes the row of that pay number current (order "userref"); false at
  // end of file when the user has none.
  bool SeekUser(int payNo);
  // Appends the row of a user who has none: USERREF set, SYSCOLOUR set when
  // given (the shell passes the scheme it shows), every other column blank.
  // The new row is current. False when the append could not be made.
  bool AddUser(int payNo, std::optional<int> sysColour = std::nullopt);
};

}  // namespace peldll
