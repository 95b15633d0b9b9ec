#pragma once
// REBATCH: the re-batched pieces ("ReBatch.dbf"); opens in order "stationref" (newest first).
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS REBATCH, "didodevo/data/production/rebatch.def"
#include "peldll/tables/table_columns.h"

class REBATCH : public peldll::dbServerData {
 public:
  explicit REBATCH(const peldll::OpenArgs& args = {}) : REBATCH(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return REBATCHDescription(); }

 protected:
  explicit REBATCH(peldll::DeferOpen) : dbServerData(Description()) {}
};

}  // namespace didodevo
