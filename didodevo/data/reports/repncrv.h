#pragma once
// REPNCRV: the work table of the NCR volumes and rebatch volumes
// ("REPNCRV.DBF" in the report data folder), opened exclusively and empty, no
// index; printed through "repncrv" and "RepRebatchv".
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPNCRV, "didodevo/data/reports/repncrv.def"
#include "peldll/tables/table_columns.h"

class REPNCRV : public peldll::ReportServer {
 public:
  explicit REPNCRV(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPNCRVDescription(); }
};

}  // namespace didodevo
