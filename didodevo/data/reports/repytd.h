#pragma once
// REPYTD: a year-to-date work table ("REPYTD.DBF" in the report data
// folder), opened exclusively and empty, no index; no window fills it yet
// (the year-to-date volume reports print through REPSSALE).
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPYTD, "didodevo/data/reports/repytd.def"
#include "peldll/tables/table_columns.h"

class REPYTD : public peldll::ReportServer {
 public:
  explicit REPYTD(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPYTDDescription(); }
};

}  // namespace didodevo
