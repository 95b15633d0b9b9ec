#pragma once
// WEBIMP: the order exchange files imported, one row per order a file made
// in "WEBIMP.DBF" with the index file "WEBIMP.CDX" (tag "DIGEST"). The rows
// are written in the same change as the orders, so a file found here by its
// digest has made its orders and is refused whoever brings it again.
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS WEBIMP, "didodevo/data/orders/webimp.def"
#include "peldll/tables/table_columns.h"

class WEBIMP : public peldll::dbServerData {
 public:
  explicit WEBIMP(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return WEBIMPDescription(); }
};

}  // namespace didodevo
