#pragma once
// REPPVOL: the work table of the production volumes, production on time and
// delivery on time ("Reppvol.dbf" in the report data folder), opened
// exclusively and empty, no index; printed through "reppvol", "reppiot" and
// "repdelot".
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPPVOL, "didodevo/data/reports/reppvol.def"
#include "peldll/tables/table_columns.h"

class REPPVOL : public peldll::ReportServer {
 public:
  explicit REPPVOL(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPPVOLDescription(); }
};

}  // namespace didodevo
