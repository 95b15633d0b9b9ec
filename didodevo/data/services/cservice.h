#pragma once
// CLIENTSERVICE: a client's own codes for the processing services
// ("CService.dbf" with the CDX "CService"), one row per client and service
// with the service's name as it stood when the code was added. Opens in
// order "clientref" (client, name upper-cased); "reference" orders by the
// client's code. Columns are read and written by name.
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS CLIENTSERVICE, "didodevo/data/services/cservice.def"
#include "peldll/tables/table_columns.h"

class CLIENTSERVICE : public peldll::dbServerData {
 public:
  explicit CLIENTSERVICE(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  // Label "ClientService".
  static const peldll::TableDesc& Description() { return CLIENTSERVICEDescription(); }
};

}  // namespace didodevo
