#pragma once
// REPCLIENT: the client list's work table ("REPCLNT.DBF" in the report data
// folder), opened exclusively and empty, no index. The client list and
// mailing-label runs fill it, one row per client, and the layouts
// "repclist.rpt" and "repclab.rpt" print it.
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPCLIENT, "didodevo/data/reports/repclient.def"
#include "peldll/tables/table_columns.h"

class REPCLIENT : public peldll::ReportServer {
 public:
  explicit REPCLIENT(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPCLIENTDescription(); }
};

}  // namespace didodevo
