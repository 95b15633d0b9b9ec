#pragma once
// impcsv: the CSV import buffer, a work table ("impcsv.dbf" in the report
// data folder) that holds a comma-separated file as rows of text: one row
// per line, one 100-character field per value (FLD01 to FLD105). Opens
// exclusively, empty, with no index and no order.
#include <string>

#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"

namespace peldll {

#define TABLE_COLUMNS impcsv, "peldll/tables/impcsv.def"
#include "peldll/tables/table_columns.h"

inline constexpr int kImpcsvFields = 105;
inline constexpr int kImpcsvWidth = 100;

class impcsv : public ReportServer {
 public:
  explicit impcsv(const OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const TableDesc& Description() { return impcsvDescription(); }

  // Appends the lines of a comma-separated file, each line one row, its
  // values in FLD01, FLD02, ... as text: values past the 105th are dropped,
  // a value is cut to 100 characters, missing values stay blank. Quoted
  // values may hold commas. Rows already in the buffer stay.
  xbase::Status AppendDelimited(const std::string& path);
};

}  // namespace peldll
