#pragma once
// REPGOO: the work table of the goods on order ("REPGOO.DBF" in the report
// data folder), opened exclusively and empty, no index; printed through
// "repgoo.rpt".
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPGOO, "didodevo/data/reports/repgoo.def"
#include "peldll/tables/table_columns.h"

class REPGOO : public peldll::ReportServer {
 public:
  explicit REPGOO(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPGOODescription(); }
};

}  // namespace didodevo
