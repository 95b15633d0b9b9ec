#pragma once
// INVEXP: the invoices already written to the accounting package's sales
// file, "INVEXP.dbf" with "INVEXP.CDX" (tag "order"), so that a second
// export of the same range does not post them again. The invoice table
// keeps its own layout; this table is ours alone.
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS INVEXP, "didodevo/data/orders/invexp.def"
#include "peldll/tables/table_columns.h"

class INVEXP : public peldll::dbServerData {
 public:
  explicit INVEXP(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return INVEXPDescription(); }
};

}  // namespace didodevo
