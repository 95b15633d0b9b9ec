#pragma once
// DATES: the order-entry lock-out calendar "DATES.dbf" with "DATES.CDX":
// one record per unavailable date, its reason and whether order entry may
// move an entered date on past it. Opens in "lockdate"; a date is locked
// out when a seek for it succeeds.
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS DATES, "didodevo/data/clients/dates.def"
#include "peldll/tables/table_columns.h"

class DATES : public peldll::dbServerData {
 public:
  explicit DATES(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return DATESDescription(); }
};

}  // namespace didodevo
