#pragma once
// REPTAX: the work table of the tax report ("Reptax.dbf" in the report data
// folder), opened exclusively and empty, no index. The layout list names
// its layout "reptax"; no window fills it.
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPTAX, "didodevo/data/reports/reptax.def"
#include "peldll/tables/table_columns.h"

class REPTAX : public peldll::ReportServer {
 public:
  explicit REPTAX(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPTAXDescription(); }
};

}  // namespace didodevo
