#pragma once
// REPCLFIG: the client sales statistics' work table ("Repclfig.dbf" in the
// report data folder), opened exclusively and empty, no index. The report
// copies its grid rows into it by column name and prints "repclfig.rpt".
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS REPCLFIG, "didodevo/data/reports/repclfig.def"
#include "peldll/tables/table_columns.h"

class REPCLFIG : public peldll::ReportServer {
 public:
  explicit REPCLFIG(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPCLFIGDescription(); }
};

}  // namespace didodevo
