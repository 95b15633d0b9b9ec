#pragma once
// SPEEDPAY: the batch of a speed payment run, "SPEEDPAY.dbf", no index.
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS SPEEDPAY, "didodevo/data/clients/speedpay.def"
#include "peldll/tables/table_columns.h"

class SPEEDPAY : public peldll::dbServerData {
 public:
  explicit SPEEDPAY(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return SPEEDPAYDescription(); }
};

}  // namespace didodevo
