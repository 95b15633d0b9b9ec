#pragma once
// Post_Code: post codes with suburb, state and delivery area ("Pcode.dbf"
// in the data folder). Every new object stands in suburb order ("pcode")
// on its first row.
#include <string>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace peldll {

#define TABLE_COLUMNS Post_Code, "peldll/tables/post_code.def"
#include "peldll/tables/table_columns.h"

class Post_Code : public dbServerCommon {
 public:
  explicit Post_Code(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description() { return Post_CodeDescription(); }

  // Replaces every row of the post-code table in the data folder by the
  // lines of a comma-separated file (post code, suburb, state, area number),
  // less its first line, the heading. The file is read into a scratch table
  // first, so a file that cannot be read leaves the table as it was. Needs
  // the table to itself (opened exclusively); a refused open is returned.
  static xbase::Status Import(const std::string& csvPath);

 protected:
  // Selects the order "pcode" and goes to the first row.
  void PostInit() override;
};

}  // namespace peldll
