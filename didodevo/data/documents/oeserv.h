#pragma once
// OESERV: the services of the printed lines ("OESERV.DBF", no memo), in order
// "OESERV", so the services of one line come together.
// Like every document table it lies in the report data folder, opens
// exclusively and is emptied when it opens; a filler appends one document,
// closes it, and only then has the report kit print the layout.
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS OESERV, "didodevo/data/documents/oeserv.def"
#include "peldll/tables/table_columns.h"

class OESERV : public peldll::ReportServer {
 public:
  explicit OESERV(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return OESERVDescription(); }
};

}  // namespace didodevo
