#pragma once
// STATENOT: the messages printed on statements, "StateNot.dbf" with its
// memo file and "StateNot.CDX"; opens in "title".
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS STATENOT, "didodevo/data/clients/state_not.def"
#include "peldll/tables/table_columns.h"

class STATENOT : public peldll::dbServerData {
 public:
  explicit STATENOT(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return STATENOTDescription(); }
};

}  // namespace didodevo
