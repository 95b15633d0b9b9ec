#pragma once
// LOCATION: the storage locations, trolleys ("Location.dbf"); opens in order "Reference".
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS LOCATION, "didodevo/data/production/location.def"
#include "peldll/tables/table_columns.h"

class LOCATION : public peldll::dbServerData {
 public:
  explicit LOCATION(const peldll::OpenArgs& args = {}) : LOCATION(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return LOCATIONDescription(); }

 protected:
  explicit LOCATION(peldll::DeferOpen) : dbServerData(Description()) {}
};

}  // namespace didodevo
