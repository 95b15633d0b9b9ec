#pragma once
// OECUT: the document header ("OECUT.DBF" and its memo file), one row per
// printed document; no index, so the rows stay in the order appended.
// Like every document table it lies in the report data folder, opens
// exclusively and is emptied when it opens; a filler appends one document,
// closes it, and only then has the report kit print the layout.
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS OECUT, "didodevo/data/documents/oecut.def"
#include "peldll/tables/table_columns.h"

class OECUT : public peldll::ReportServer {
 public:
  explicit OECUT(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return OECUTDescription(); }
};

}  // namespace didodevo
