#pragma once
// Post_Code: post codes with suburb, state and delivery area ("Pcode.dbf"
// in the data folder). Every new object stands in suburb order ("pcode")
// on its first row.
#include <string>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"
#include "platform/xbase/delimited_text.h"

namespace peldll {

#define TABLE_COLUMNS Post_Code, "peldll/tables/post_code.def"
#include "peldll/tables/table_columns.h"

class Post_Code : public dbServerCommon {
 public:
  explicit Post_Code(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description() { return Post_CodeDescription(); }

  // Replaces every row of the post-code table in the data folder by the
  // rows of a comma-separated file (post code, suburb, state, area number),
  // less its first line, the heading, read as every import reads delimited
  // text (platform/xbase/delimited_text.h). The whole file is read and
  // checked first (RowProblem, "Line <n>: ..."); a file that yields no rows
  // is refused ("No Rows Found In <file>", kNotFound). The old rows are
  // replaced by the new in one change (pel3dll::ScopedChange), so a refusal
  // or a stop anywhere leaves the table as it was. Needs the table to itself
  // (opened exclusively); a refused open is returned. imported, when given,
  // gets the rows written.
  static xbase::Status Import(const std::string& csvPath, int* imported = nullptr);
  // Why a row of such a file cannot be stored in a table of code page cp:
  // a text longer than its column (SUBURB "..." Is Too Long For The Field)
  // or with a character cp lacks, an area number that is not a whole number
  // of up to 3 digits; empty when it can.
  static std::string RowProblem(const xbase::DelimitedRow& row, xbase::CodePage cp);

 protected:
  // Selects the order "pcode" and goes to the first row.
  void PostInit() override;
};

}  // namespace peldll
