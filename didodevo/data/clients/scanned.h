#pragma once
// SCANNED: documents attached to clients, orders, items, quotes and
// contracts, "Scanned.dbf" with "Scanned.CDX"; opens in "cliref". Each tag
// but "cliref" holds only the records that carry its reference.
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS SCANNED, "didodevo/data/clients/scanned.def"
#include "peldll/tables/table_columns.h"

class SCANNED : public peldll::dbServerData {
 public:
  explicit SCANNED(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return SCANNEDDescription(); }
};

}  // namespace didodevo
