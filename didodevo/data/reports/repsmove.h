#pragma once
// REPSMOVE: the stock size movement history's work table ("Repsmove.dbf"
// in the report data folder), opened exclusively and empty, no index. The
// report copies its grid into it by column name and the layout "repsimh"
// prints it.
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPSMOVE, "didodevo/data/reports/repsmove.def"
#include "peldll/tables/table_columns.h"

class REPSMOVE : public peldll::ReportServer {
 public:
  explicit REPSMOVE(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPSMOVEDescription(); }
};

}  // namespace didodevo
