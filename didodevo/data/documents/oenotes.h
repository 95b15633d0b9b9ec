#pragma once
// OENOTES: the notes of the printed lines ("oenotes.dbf"), one row per line whose
// notes are not blank as plain text, in order "delref".
// Like every document table it lies in the report data folder, opens
// exclusively and is emptied when it opens; a filler appends one document,
// closes it, and only then has the report kit print the layout.
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace didodevo {

#define TABLE_COLUMNS OENOTES, "didodevo/data/documents/oenotes.def"
#include "peldll/tables/table_columns.h"

class OENOTES : public peldll::ReportServer {
 public:
  explicit OENOTES(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return OENOTESDescription(); }
};

}  // namespace didodevo
