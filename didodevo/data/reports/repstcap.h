#pragma once
// REPSTATIONCAPACITY: the station capacity report's work table
// ("Repstcap.dbf" in the report data folder), opened exclusively and empty,
// no index. The report copies its grid into it by column name and the
// layout "RepStCap" prints it.
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPSTATIONCAPACITY, "didodevo/data/reports/repstcap.def"
#include "peldll/tables/table_columns.h"

class REPSTATIONCAPACITY : public peldll::ReportServer {
 public:
  explicit REPSTATIONCAPACITY(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPSTATIONCAPACITYDescription(); }
};

}  // namespace didodevo
