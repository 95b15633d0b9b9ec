#pragma once
// SecMen: the reports each user is not offered ("SecMen.dbf" in the data
// folder). A row {PAYNO, RSYM, RNAME} hides, from that user's Reports
// menus, the item captioned RNAME or answering the command symbol RSYM.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace peldll {

#define TABLE_COLUMNS SecMen, "peldll/tables/sec_men.def"
#include "peldll/tables/table_columns.h"

class SecMen : public dbServerCommon {
 public:
  explicit SecMen(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description() { return SecMenDescription(); }

  // One restriction: the caption it hides (RNAME) and the symbol name (RSYM).
  using Restriction = std::pair<std::string, std::string>;

  // The rows of that pay number in the order "payno", read from the first
  // row found until PAYNO changes. Pay number 0 restricts nothing: empty.
  std::vector<Restriction> Restrictions(int payNo);
  // Whether a restriction hides the item of that caption or command symbol:
  // RNAME and the caption compare trimmed (a caption longer than RNAME's 50
  // characters is compared on its first 50, so long captions can be hidden
  // too); or a non-blank RSYM names the symbol (trimmed, letter case
  // ignored), so a renamed item or a window reached by its symbol stays
  // hidden.
  static bool Hides(const std::vector<Restriction>& restrictions, std::string_view caption,
                    std::string_view symbol = {});
  // Whether a stored RNAME names the item of that caption (the rule of Hides).
  static bool Names(std::string_view storedName, std::string_view caption);
  // Whether a stored RSYM names that command symbol (the rule of Hides).
  static bool NamesSymbol(std::string_view storedSymbol, std::string_view symbol);
};

}  // namespace peldll
