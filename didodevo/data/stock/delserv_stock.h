#pragma once
// DELSERVSTOCK: the default services of the component lines of stock items
// ("DELSERVS.DBF" with "DELSERVS.CDX"): a row per service of a component
// line, tied to it by the line's DELREF. Opens in order "DELSERV" (line,
// station sequence).
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS DELSERVSTOCK, "didodevo/data/stock/delserv_stock.def"
#include "peldll/tables/table_columns.h"

class DELSERVSTOCK : public peldll::dbServerData {
 public:
  explicit DELSERVSTOCK(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return DELSERVSTOCKDescription(); }
};

}  // namespace didodevo
