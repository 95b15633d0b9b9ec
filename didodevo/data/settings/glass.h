#pragma once
// GLASS: the branch settings and counters, one record in "GLASS.DBF" in the
// data folder; no index, natural order.
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"
#include "peldll/tables/secret_box.h"

namespace didodevo {

#define TABLE_COLUMNS GLASS, "didodevo/data/settings/glass.def"
#include "peldll/tables/table_columns.h"

class GLASS : public peldll::dbServerData {
 public:
  // Opens shared and read-write on the one record; see peldll::TableObject.
  explicit GLASS(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  // Label "Glass" (caption and help context).
  static const peldll::TableDesc& Description() { return GLASSDescription(); }
};

}  // namespace didodevo
