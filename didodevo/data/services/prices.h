#pragma once
// SPECIALPRICE: client special stock prices ("PRICES.DBF" with
// "prices.CDX"): per client and stock product the five annealed prices
// (CASES "Cases", PACK "Blocks", BLOCK "Sheets", SHEETS "Squares Cut To
// Size", CUT "Blocks Cut To Size"), twelve labelled toughened bands and two
// IGU prices. A price of 0 means no special price of that kind. Opens in
// order "PRCLIREF"; "PRPRODUC" finds one product and client. The writers
// keep one row per client and product (special_writes.h).
//
// SPECIALPRICEI: the client's special stock list, naming each row's stock
// item through a related stock look-up.
// PRICELOOKUP: in order "PRPRODUC"; PRICESEEK gives a client's special
// prices of one kind for one product as structured lines.
#include <memory>
#include <string>
#include <vector>

#include "didodevo/data/stock/stock.h"
#include "didodevo/data/services/column_values.h"
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS SPECIALPRICE, "didodevo/data/services/prices.def"
#include "peldll/tables/table_columns.h"

class SPECIALPRICE : public peldll::dbServerData {
 public:
  explicit SPECIALPRICE(const peldll::OpenArgs& args = {}) : SPECIALPRICE(peldll::DeferOpen{}) { Init(args); }
  // Label "SpecialPrice".
  static const peldll::TableDesc& Description() { return SPECIALPRICEDescription(); }

#define TYPED_COLUMNS "didodevo/data/services/prices.def"
#include "didodevo/data/services/typed_columns.h"

 protected:
  explicit SPECIALPRICE(peldll::DeferOpen) : dbServerData(Description()) {}
};

// The stock look-up of a special price row, shared by the live and pending
// lists: related on PRODUCTREF, so it stands on the row's stock item.
class RelatedStock {
 public:
  void Attach(xbase::Table& table);
  // "Adjustment" for product 0; "n/a" when no stock item has the number;
  // else the name with, for stock of type 1 or 4 with a thickness, the
  // thickness after (" - 6.00mm") or before ("6.00mm Name") it.
  std::string Show(double productRef, bool thicknessAfter);
  // "Adjustment" for product 0; else the stock PRODUCT as stored (blanks
  // when there is no such item).
  std::string Name(double productRef);
  void Close();

 private:
  std::unique_ptr<STOCKLOOKUP> stock_;
};

class SPECIALPRICEI : public SPECIALPRICE {
 public:
  explicit SPECIALPRICEI(const peldll::OpenArgs& args = {});
  // The current row's stock item: "Adjustment", "n/a", or "Name - 6.00mm".
  std::string SHOWSTOCK() { return oStock.Show(fieldGet("PRODUCTREF").number(), true); }
  std::string STOCKNAME() { return oStock.Name(fieldGet("PRODUCTREF").number()); }
  // Closes the stock look-up, then this table; harmless a second time.
  void CLOSE();

 private:
  RelatedStock oStock;
};

// What a special price line offers.
enum class PriceKind {
  kCases = 1,     // CASES
  kBlocks,        // PACK
  kSheets,        // BLOCK
  kSquaresCut,    // SHEETS
  kBlocksCut,     // CUT
  kToughBand,     // TOUGH<band> with LABEL<band>
  kIguAnnealed,   // IGUANN
  kIguToughened,  // IGUTOUGH
};

// One line of PRICESEEK: what the choice list shows and what it yields.
struct PriceLine {
  std::string label;  // "Cases", "IGU Tough", or the band's label trimmed
  PriceKind kind = PriceKind::kCases;
  int band = 0;  // 1-12 for a toughened band, else 0
  double price = 0;
  // The display text: "Cases      : $    12.50", "IGU Tough: $    40.00",
  // "<label> : $   105.00" (amount in the picture "$99,999.99").
  std::string text;
};

// The price type that asks for the toughened bands.
inline constexpr int kToughenedPriceType = 5;

// The lines of one special price row (the current row of `row`):
// IGU kind 2 the IGUTOUGH line, 1 the IGUANN line (an IGU item gets no
// other line); else price type 5 every toughened band with a price, in band
// order 1 to 12; else the five annealed prices in the order Cases, Blocks,
// Sheets, Squares Cut To Size, Blocks Cut To Size. A price of 0 gives no
// line; a negative one is listed.
std::vector<PriceLine> PriceLinesOf(xbase::DataServer& row, int priceType, int iguKind);

class PRICELOOKUP : public SPECIALPRICE {
 public:
  // Arguments are ignored: the defaults, in order "PRPRODUC".
  explicit PRICELOOKUP(const peldll::OpenArgs& = {});

  // The client's special prices of the kind asked for one product
  // (PriceLinesOf), sought in the current order (the caller keeps
  // "PRPRODUC" selected). Empty when the client has no row for the product
  // or no price of that kind. The found row stays current (end of file
  // when none), so the caller may read further prices from it.
  std::vector<PriceLine> PRICESEEK(double client, double product, double priceType, double iguKind);
};

}  // namespace didodevo
