#pragma once
// DELSERVJ: the services on contract items ("delservj.dbf" with its index
// "DELSERVJ"), one record per service on one contract item, joined by the
// item's DELREF; an item's services are found by seeking its DELREF as an
// 8-character number in order "DELSERV" and come in STATSEQ order. Opens in
// order "DELSERV" on the first record.
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS DELSERVJ, "didodevo/data/quotes/delservj.def"
#include "peldll/tables/table_columns.h"

class DELSERVJ : public peldll::dbServerData {
 public:
  explicit DELSERVJ(const peldll::OpenArgs& args = {}) : DELSERVJ(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return DELSERVJDescription(); }

 protected:
  explicit DELSERVJ(peldll::DeferOpen) : dbServerData(Description()) {}
};

}  // namespace didodevo
