#pragma once
// CLISTOCK: the clients' own codes and names for stock items
// ("CliStock.dbf" with "CliStock.CDX"). Opens in order "CLIENTREF"
// (client, upper-case name).
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS CLISTOCK, "didodevo/data/stock/cli_stock.def"
#include "peldll/tables/table_columns.h"

class CLISTOCK : public peldll::dbServerData {
 public:
  explicit CLISTOCK(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return CLISTOCKDescription(); }
};

}  // namespace didodevo
