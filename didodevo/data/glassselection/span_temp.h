#pragma once
// SPANTEMP: the selection tool's work table of span coefficients,
// "SPANTemp.dbf" in the data folder, opened exclusive, natural order.
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS SPANTEMP, "didodevo/data/glassselection/span_temp.def"
#include "peldll/tables/table_columns.h"

class SPANTEMP : public peldll::dbServerData {
 public:
  explicit SPANTEMP(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return SPANTEMPDescription(); }
};

}  // namespace didodevo
