#pragma once
// REPSTATS: the work table of the sales totals and the new clients list
// ("Repstats.dbf" in the report data folder), opened exclusively and
// empty, no index. The new clients list copies its grid into it by column
// name.
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPSTATS, "didodevo/data/reports/repstats.def"
#include "peldll/tables/table_columns.h"

class REPSTATS : public peldll::ReportServer {
 public:
  explicit REPSTATS(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPSTATSDescription(); }
};

}  // namespace didodevo
