#pragma once
// REPSALES: the work table of the order volume reports ("Repsales.dbf" in
// the report data folder), opened exclusively and empty, no index. The
// invoice volumes and work-in-progress reports copy their grids into it by
// column name.
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPSALES, "didodevo/data/reports/repsales.def"
#include "peldll/tables/table_columns.h"

class REPSALES : public peldll::ReportServer {
 public:
  explicit REPSALES(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPSALESDescription(); }
};

}  // namespace didodevo
