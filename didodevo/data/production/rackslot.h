#pragma once
// RACKSLOT: the pieces allocated a slot ("RackSlot.dbf"); opens in order "delref".
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS RACKSLOT, "didodevo/data/production/rackslot.def"
#include "peldll/tables/table_columns.h"

class RACKSLOT : public peldll::dbServerData {
 public:
  explicit RACKSLOT(const peldll::OpenArgs& args = {}) : RACKSLOT(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return RACKSLOTDescription(); }

 protected:
  explicit RACKSLOT(peldll::DeferOpen) : dbServerData(Description()) {}
};

}  // namespace didodevo
