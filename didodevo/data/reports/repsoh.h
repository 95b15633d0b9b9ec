#pragma once
// REPSOH: the work table of the stock on hand and the stock re-order reports ("Repsoh.dbf" in
// the report data folder), opened exclusively and empty, no index.
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPSOH, "didodevo/data/reports/repsoh.def"
#include "peldll/tables/table_columns.h"

class REPSOH : public peldll::ReportServer {
 public:
  explicit REPSOH(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPSOHDescription(); }
};

}  // namespace didodevo
