#pragma once
// Post_Code: post codes with suburb, state and delivery area ("Pcode.dbf"
// in the data folder). Every new object stands in suburb order ("pcode")
// on its first row.
#include <string>

#include "peldll/tables/db_server.h"

namespace peldll {

inline constexpr ColumnFormat Post_Code_POSTCODE = OwnFormat("POSTCODE", "Post Code", "Post_Code_POSTCODE", 'C', 6);
inline constexpr ColumnFormat Post_Code_SUBURB = Character30;
inline constexpr ColumnFormat Post_Code_STATE = OwnFormat("STATE", "State", "Post_Code_STATE", 'C', 3);
inline constexpr ColumnFormat Post_Code_AREAREF = Numeric3;

class Post_Code : public dbServerCommon {
 public:
  explicit Post_Code(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description();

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
