#pragma once
// OEITEM: the printed lines of a document ("OEITEM.DBF"), in order "OEITEM"
// (by ORDER, lines of one document in the order appended).
// Like every document table it lies in the report data folder, opens
// exclusively and is emptied when it opens; a filler appends one document,
// closes it, and only then has the report kit print the layout.
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS OEITEM, "didodevo/data/documents/oeitem.def"
#include "peldll/tables/table_columns.h"

class OEITEM : public peldll::ReportServer {
 public:
  explicit OEITEM(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return OEITEMDescription(); }
};

}  // namespace didodevo
