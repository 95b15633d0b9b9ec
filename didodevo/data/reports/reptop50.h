#pragma once
// REPTOP50: the work table of the reports of one row per label and a figure
// per month ("Rept50.dbf" in the report data folder), opened exclusively
// and empty, no index.
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPTOP50, "didodevo/data/reports/reptop50.def"
#include "peldll/tables/table_columns.h"

class REPTOP50 : public peldll::ReportServer {
 public:
  explicit REPTOP50(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPTOP50Description(); }
};

}  // namespace didodevo
