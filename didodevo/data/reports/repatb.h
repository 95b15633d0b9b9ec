#pragma once
// REPATB: the work table of the client ageing listings ("Repatb.dbf" in
// the report data folder), opened exclusively and empty, no index. The
// overdue clients report copies its grid into it by column name.
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPATB, "didodevo/data/reports/repatb.def"
#include "peldll/tables/table_columns.h"

class REPATB : public peldll::ReportServer {
 public:
  explicit REPATB(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPATBDescription(); }
};

}  // namespace didodevo
