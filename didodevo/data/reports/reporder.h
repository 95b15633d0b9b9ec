#pragma once
// REPORDER: the work table of the order listings ("Reporder.dbf" in the
// report data folder), opened exclusively and empty, no index. A listing
// copies its grid into it by column name and its layout prints it.
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPORDER, "didodevo/data/reports/reporder.def"
#include "peldll/tables/table_columns.h"

class REPORDER : public peldll::ReportServer {
 public:
  explicit REPORDER(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPORDERDescription(); }
};

}  // namespace didodevo
