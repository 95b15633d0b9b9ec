#pragma once
// DELSERV: the services done to order items, one row per service on an item
// in "DELSERV.dbf" with the index file "DELSERV.CDX" (seven tags). A row
// belongs to the item whose DELREF it carries; tag "DELSERV" lists each
// item's services in station-sequence order under the key
// Str(delref,8) + Str(statseq,3).
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS DELSERV, "didodevo/data/orders/delserv.def"
#include "peldll/tables/table_columns.h"

class DELSERV : public peldll::dbServerData {
 public:
  explicit DELSERV(const peldll::OpenArgs& args = {}) : DELSERV(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return DELSERVDescription(); }

 protected:
  explicit DELSERV(peldll::DeferOpen) : dbServerData(Description()) {}
};

}  // namespace didodevo
