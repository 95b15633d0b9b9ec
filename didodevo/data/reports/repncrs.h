#pragma once
// REPNCRS: the work table of the NCR statistics and rebatch statistics
// ("REPNCRS.DBF" in the report data folder), opened exclusively and empty, no
// index; printed through the layout "RepNCRS".
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPNCRS, "didodevo/data/reports/repncrs.def"
#include "peldll/tables/table_columns.h"

class REPNCRS : public peldll::ReportServer {
 public:
  explicit REPNCRS(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPNCRSDescription(); }
};

}  // namespace didodevo
