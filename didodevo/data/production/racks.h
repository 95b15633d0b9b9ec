#pragma once
// RACKS: the racks of the stations ("Racks.dbf"); opens in order "Rackref".
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS RACKS, "didodevo/data/production/racks.def"
#include "peldll/tables/table_columns.h"

class RACKS : public peldll::dbServerData {
 public:
  explicit RACKS(const peldll::OpenArgs& args = {}) : RACKS(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return RACKSDescription(); }

 protected:
  explicit RACKS(peldll::DeferOpen) : dbServerData(Description()) {}
};

}  // namespace didodevo
