#pragma once
// REPSPPR: the work table of the team member performance report
// ("Repsppr.dbf" in the report data folder), opened exclusively and empty,
// no index.
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPSPPR, "didodevo/data/reports/repsppr.def"
#include "peldll/tables/table_columns.h"

class REPSPPR : public peldll::ReportServer {
 public:
  explicit REPSPPR(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPSPPRDescription(); }
};

}  // namespace didodevo
