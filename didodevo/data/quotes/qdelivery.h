#pragma once
// QDELIVERY: the quote lines ("QDELIV.dbf" with its index "QDELIV"), one
// record per line, joined to the quote by QORDER (order "QDQORDER"). Opens in
// order "DELREF" on the first record.
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS QDELIVERY, "didodevo/data/quotes/qdelivery.def"
#include "peldll/tables/table_columns.h"

class QDELIVERY : public peldll::dbServerData {
 public:
  explicit QDELIVERY(const peldll::OpenArgs& args = {}) : QDELIVERY(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return QDELIVERYDescription(); }

 protected:
  explicit QDELIVERY(peldll::DeferOpen) : dbServerData(Description()) {}
};

}  // namespace didodevo
