#pragma once
// SLOTS: the slots of the racks with the piece in each ("Slots.dbf"); opens in order "rack".
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS SLOTS, "didodevo/data/production/slots.def"
#include "peldll/tables/table_columns.h"

class SLOTS : public peldll::dbServerData {
 public:
  explicit SLOTS(const peldll::OpenArgs& args = {}) : SLOTS(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return SLOTSDescription(); }

 protected:
  explicit SLOTS(peldll::DeferOpen) : dbServerData(Description()) {}
};

}  // namespace didodevo
