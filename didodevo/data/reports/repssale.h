#pragma once
// REPSSALE: the stock sales reports' work table ("Repssale.dbf" in the
// report data folder), opened exclusively and empty, no index. A stock
// sales window copies its grid rows into it and prints it through its
// layout (the size usage report: "repssize.rpt").
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPSSALE, "didodevo/data/reports/repssale.def"
#include "peldll/tables/table_columns.h"

class REPSSALE : public peldll::ReportServer {
 public:
  explicit REPSSALE(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPSSALEDescription(); }
};

}  // namespace didodevo
