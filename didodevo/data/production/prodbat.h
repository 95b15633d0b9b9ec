#pragma once
// PRODBAT: the production batches ("ProdBat.dbf"), one record per batch; opens in order "ProdBatch" (number, highest
// first).
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS PRODBAT, "didodevo/data/production/prodbat.def"
#include "peldll/tables/table_columns.h"

class PRODBAT : public peldll::dbServerData {
 public:
  explicit PRODBAT(const peldll::OpenArgs& args = {}) : PRODBAT(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return PRODBATDescription(); }

 protected:
  explicit PRODBAT(peldll::DeferOpen) : dbServerData(Description()) {}
};

}  // namespace didodevo
