#pragma once
// REPRUN: the running sheet's work table ("REPRUN.DBF" in the report data
// folder), opened exclusively and empty, no index. The sheet print fills it
// with the sheet's orders then its items for "reprun.rpt"; the item list
// print with the printable items for "repruni.rpt".
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPRUN, "didodevo/data/delivery/reprun.def"
#include "peldll/tables/table_columns.h"

class REPRUN : public peldll::ReportServer {
 public:
  explicit REPRUN(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPRUNDescription(); }
};

}  // namespace didodevo
