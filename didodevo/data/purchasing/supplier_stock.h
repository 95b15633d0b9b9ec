#pragma once
// SUPPSTOCK: a supplier's own quantities of the stock sizes it supplies
// ("SUPPSTOCK.DBF" with "SUPPSTOCK.CDX"), written by the stock download.
// Opens in order "SUPPITEM".
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS SUPPSTOCK, "didodevo/data/purchasing/supplier_stock.def"
#include "peldll/tables/table_columns.h"

class SUPPSTOCK : public peldll::dbServerData {
 public:
  explicit SUPPSTOCK(const peldll::OpenArgs& args = {}) : SUPPSTOCK(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return SUPPSTOCKDescription(); }

 protected:
  explicit SUPPSTOCK(peldll::DeferOpen) : dbServerData(Description()) {}
};

}  // namespace didodevo
