#pragma once
// REPPRICE: the work table of the stock take sheet and the station stock list ("Repprice.dbf" in
// the report data folder), opened exclusively and empty, no index.
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPPRICE, "didodevo/data/reports/repprice.def"
#include "peldll/tables/table_columns.h"

class REPPRICE : public peldll::ReportServer {
 public:
  explicit REPPRICE(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPPRICEDescription(); }
};

}  // namespace didodevo
