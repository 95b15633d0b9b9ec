#pragma once
// LABEL: the glass labels' work table ("Label.dbf" in the report data
// folder), opened exclusively and empty, no index: one row per label, the
// label layout prints it.
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS LABEL, "didodevo/data/documents/label.def"
#include "peldll/tables/table_columns.h"

class LABEL : public peldll::ReportServer {
 public:
  explicit LABEL(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return LABELDescription(); }
};

}  // namespace didodevo
