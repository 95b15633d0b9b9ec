#pragma once
// JOBITEM: the contract items ("JobItem.dbf" with its index "JOBITEM"), joined
// to their contract by JOBREF; order "DESCRIPT" lists one contract's items by
// description. Opens in order "PRODUCTREF" on the first record.
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS JOBITEM, "didodevo/data/quotes/jobitem.def"
#include "peldll/tables/table_columns.h"

class JOBITEM : public peldll::dbServerData {
 public:
  explicit JOBITEM(const peldll::OpenArgs& args = {}) : JOBITEM(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return JOBITEMDescription(); }

 protected:
  explicit JOBITEM(peldll::DeferOpen) : dbServerData(Description()) {}
};

}  // namespace didodevo
