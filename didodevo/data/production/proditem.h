#pragma once
// PRODITEM: the movements of order items' pieces through the production
// stations ("Proditem.dbf" with its CDX): one record per item and station
// (pieces in, out and re-batched, first in and last out), one per scan when
// the works tags piece by piece, and the stock-size usage records (station
// 0, the size's item code). Opens in order "delref".
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS PRODITEM, "didodevo/data/production/proditem.def"
#include "peldll/tables/table_columns.h"

class PRODITEM : public peldll::dbServerData {
 public:
  explicit PRODITEM(const peldll::OpenArgs& args = {}) : PRODITEM(peldll::DeferOpen{}) { Init(args); }
  // Label "ProdItem".
  static const peldll::TableDesc& Description() { return PRODITEMDescription(); }

 protected:
  explicit PRODITEM(peldll::DeferOpen) : dbServerData(Description()) {}
};

}  // namespace didodevo
