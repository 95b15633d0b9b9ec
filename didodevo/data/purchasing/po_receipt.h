#pragma once
// PORECEIPT: the purchase price a stock item had before a purchase-order
// item was received into it ("PORECEIPT.DBF" with "PORECEIPT.CDX"), one
// record per receipt that re-averaged the price; reversing the receipt
// restores that price and clears the record's RECDATE (spent). Opens in order "DELREF".
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS PORECEIPT, "didodevo/data/purchasing/po_receipt.def"
#include "peldll/tables/table_columns.h"

class PORECEIPT : public peldll::dbServerData {
 public:
  explicit PORECEIPT(const peldll::OpenArgs& args = {}) : PORECEIPT(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return PORECEIPTDescription(); }

 protected:
  explicit PORECEIPT(peldll::DeferOpen) : dbServerData(Description()) {}
};

}  // namespace didodevo
