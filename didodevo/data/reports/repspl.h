#pragma once
// REPSPECIALPRICELIST: the client price list's work table ("Repspl.dbf" in
// the report data folder), opened exclusively and empty, no index. The
// price-list run fills it with one client's stock or service list and the
// layout "repcspsl.rpt" prints it.
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPSPECIALPRICELIST, "didodevo/data/reports/repspl.def"
#include "peldll/tables/table_columns.h"

class REPSPECIALPRICELIST : public peldll::ReportServer {
 public:
  explicit REPSPECIALPRICELIST(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPSPECIALPRICELISTDescription(); }
};

}  // namespace didodevo
