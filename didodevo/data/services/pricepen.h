#pragma once
// PRICEPEN: pending client special stock prices ("pricepen.dbf" with the
// CDX "PRICEPEN"): the 61 columns of SPECIALPRICE in another order, so rows
// pass between the two by column name only; a client's next set, priced
// from by nothing until a transfer makes it live (special_writes.h). The
// tags are those of SPECIALPRICE.
//
// SPECIALPRICEP: the pending twin of SPECIALPRICEI; its SHOWSTOCK puts the
// thickness before the name ("6.00mm Float Clear").
#include "didodevo/data/services/prices.h"

namespace didodevo {

#define TABLE_COLUMNS PRICEPEN, "didodevo/data/services/pricepen.def"
#include "peldll/tables/table_columns.h"

class PRICEPEN : public peldll::dbServerData {
 public:
  explicit PRICEPEN(const peldll::OpenArgs& args = {}) : PRICEPEN(peldll::DeferOpen{}) { Init(args); }
  // Label "pricepen".
  static const peldll::TableDesc& Description() { return PRICEPENDescription(); }

#define TYPED_COLUMNS "didodevo/data/services/pricepen.def"
#include "didodevo/data/services/typed_columns.h"

 protected:
  explicit PRICEPEN(peldll::DeferOpen) : dbServerData(Description()) {}
};

class SPECIALPRICEP : public PRICEPEN {
 public:
  explicit SPECIALPRICEP(const peldll::OpenArgs& args = {});
  std::string SHOWSTOCK() { return oStock.Show(fieldGet("PRODUCTREF").number(), false); }
  std::string STOCKNAME() { return oStock.Name(fieldGet("PRODUCTREF").number()); }
  // Closes the stock look-up, then this table; harmless a second time.
  void CLOSE();

 private:
  RelatedStock oStock;
};

}  // namespace didodevo
