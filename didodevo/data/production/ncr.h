#pragma once
// NCR: the non-conformance reports ("NCR.dbf" with its memo file); opens in order "NCRDATE".
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS NCR, "didodevo/data/production/ncr.def"
#include "peldll/tables/table_columns.h"

class NCR : public peldll::dbServerData {
 public:
  explicit NCR(const peldll::OpenArgs& args = {}) : NCR(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return NCRDescription(); }

 protected:
  explicit NCR(peldll::DeferOpen) : dbServerData(Description()) {}
};

}  // namespace didodevo
