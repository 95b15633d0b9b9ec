#pragma once
// REPSTATEFILE: the statement work table ("Repstate.dbf" in the report data
// folder), opened exclusively and empty, no index; the statement run fills
// it for one client at a time for the layout "repstate".
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPSTATEFILE, "didodevo/data/reports/repstate.def"
#include "peldll/tables/table_columns.h"

class REPSTATEFILE : public peldll::ReportServer {
 public:
  explicit REPSTATEFILE(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPSTATEFILEDescription(); }
};

}  // namespace didodevo
