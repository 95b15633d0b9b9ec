#pragma once
// OEHIST: the order's own history entries on a job ticket ("oehist.DBF"), in
// order "HISCLI".
// Like every document table it lies in the report data folder, opens
// exclusively and is emptied when it opens; a filler appends one document,
// closes it, and only then has the report kit print the layout.
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS OEHIST, "didodevo/data/documents/oehist.def"
#include "peldll/tables/table_columns.h"

class OEHIST : public peldll::ReportServer {
 public:
  explicit OEHIST(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return OEHISTDescription(); }
};

}  // namespace didodevo
