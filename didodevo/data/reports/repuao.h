#pragma once
// REPUAO: a report work table ("Repuao.dbf" in the report data folder),
// opened exclusively and empty, no index; the printed location list fills
// it for the layout "reploc".
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPUAO, "didodevo/data/reports/repuao.def"
#include "peldll/tables/table_columns.h"

class REPUAO : public peldll::ReportServer {
 public:
  explicit REPUAO(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPUAODescription(); }
};

}  // namespace didodevo
