#pragma once
// REPDAYP: the work table of the daily production invoiced report
// ("Repdayp.dbf" in the report data folder), opened exclusively and empty,
// no index.
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPDAYP, "didodevo/data/reports/repdayp.def"
#include "peldll/tables/table_columns.h"

class REPDAYP : public peldll::ReportServer {
 public:
  explicit REPDAYP(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPDAYPDescription(); }
};

}  // namespace didodevo
