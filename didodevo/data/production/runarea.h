#pragma once
// RUNAREA: the delivery areas ("RUNAREA.dbf"); opens in order "RUNAREA" (name).
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS RUNAREA, "didodevo/data/production/runarea.def"
#include "peldll/tables/table_columns.h"

class RUNAREA : public peldll::dbServerData {
 public:
  explicit RUNAREA(const peldll::OpenArgs& args = {}) : RUNAREA(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return RUNAREADescription(); }

 protected:
  explicit RUNAREA(peldll::DeferOpen) : dbServerData(Description()) {}
};

}  // namespace didodevo
