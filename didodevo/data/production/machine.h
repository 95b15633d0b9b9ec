#pragma once
// MACHINE: the machines of the stations ("machine.dbf"); opens in order "macref".
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS MACHINE, "didodevo/data/production/machine.def"
#include "peldll/tables/table_columns.h"

class MACHINE : public peldll::dbServerData {
 public:
  explicit MACHINE(const peldll::OpenArgs& args = {}) : MACHINE(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return MACHINEDescription(); }

 protected:
  explicit MACHINE(peldll::DeferOpen) : dbServerData(Description()) {}
};

}  // namespace didodevo
