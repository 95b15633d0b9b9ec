#pragma once
// OPTJOB: the optimiser jobs ("OPTOM.dbf"); opens in order "PRODOPEN". At most one open job per product and station.
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS OPTJOB, "didodevo/data/production/optjob.def"
#include "peldll/tables/table_columns.h"

class OPTJOB : public peldll::dbServerData {
 public:
  explicit OPTJOB(const peldll::OpenArgs& args = {}) : OPTJOB(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return OPTJOBDescription(); }

 protected:
  explicit OPTJOB(peldll::DeferOpen) : dbServerData(Description()) {}
};

}  // namespace didodevo
