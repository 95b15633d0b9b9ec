#pragma once
// REPPRSCH: the stock rate reports' and production batch sheets' work
// table ("Repprsch.dbf" in the report data folder), opened exclusively and
// empty, no index. The sales rate analysis copies its grid rows into it and
// prints it through its layout ("RepSAnal.rpt"); a batch sheet's rows go
// into the production columns (reppbat*.rpt).
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPPRSCH, "didodevo/data/reports/repprsch.def"
#include "peldll/tables/table_columns.h"

class REPPRSCH : public peldll::ReportServer {
 public:
  explicit REPPRSCH(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPPRSCHDescription(); }
};

}  // namespace didodevo
