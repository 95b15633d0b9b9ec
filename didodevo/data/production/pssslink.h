#pragma once
// PSSSLINK: the services a stream may perform ("pssslink.dbf"); opens in order "streamref".
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS PSSSLINK, "didodevo/data/production/pssslink.def"
#include "peldll/tables/table_columns.h"

class PSSSLINK : public peldll::dbServerData {
 public:
  explicit PSSSLINK(const peldll::OpenArgs& args = {}) : PSSSLINK(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return PSSSLINKDescription(); }

 protected:
  explicit PSSSLINK(peldll::DeferOpen) : dbServerData(Description()) {}
};

}  // namespace didodevo
