#pragma once
// REPPSALE: the client product sales report's work table ("Reppsale.dbf"
// in the report data folder), opened exclusively and empty, no index. The
// report copies its grid rows into it by column name and prints it through
// "reppsale.rpt"; STOCK has no grid column and stays 0.
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPPSALE, "didodevo/data/reports/reppsale.def"
#include "peldll/tables/table_columns.h"

class REPPSALE : public peldll::ReportServer {
 public:
  explicit REPPSALE(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPPSALEDescription(); }
};

}  // namespace didodevo
