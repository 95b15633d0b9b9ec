#pragma once
// STOCKSIZE: the stock sizes ("PRODUCT2.dbf" with "PRODUCT2.CDX"), one
// record per size of a stock item, with its item code, quantities and
// flags. Opens in order "P2REF" (product, height, width) on the first row.
// ISTOCKSIZE holds the sizes of one stock item.
#include <memory>
#include <string>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS STOCKSIZE, "didodevo/data/stock/stock_size.def"
#include "peldll/tables/table_columns.h"

// The area of a size in square metres: height x width / 1,000,000 rounded
// to 4 decimals; 0 when either is 0.
double StockSizeArea(double height, double width);
// The size as text: the trimmed length when it is set; else the trimmed
// height, " x " and the trimmed width when the width is set or the height
// is empty; else the trimmed height alone.
std::string StockSizeString(double height, double width, double length);

class STOCKSIZE : public peldll::dbServerData {
 public:
  explicit STOCKSIZE(const peldll::OpenArgs& args = {}) : STOCKSIZE(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return STOCKSIZEDescription(); }

  // Of the current row: StockSizeArea, QUANTITY x GETAREA (0 when either is
  // 0), and StockSizeString.
  double GETAREA();
  double GETVOLUME();
  std::string SIZESTRING();

 protected:
  explicit STOCKSIZE(peldll::DeferOpen) : dbServerData(Description()) {}
};

// The sizes of one stock item (by height, then width): order "P2REF"
// scoped to the product reference as four characters, on the first size.
class ISTOCKSIZE : public STOCKSIZE {
 public:
  explicit ISTOCKSIZE(double productRef, const peldll::OpenArgs& args = {});
};

class STOCKLOOKUP;

// The stock sizes in record order, each related to its stock item (a
// STOCKLOOKUP of its own, on PRODUCTREF, closed with this object).
class STOCKSIZESI : public STOCKSIZE {
 public:
  explicit STOCKSIZESI(const peldll::OpenArgs& args = {});
  ~STOCKSIZESI() override;

  STOCKLOOKUP& stock() { return *stock_; }
  // The related item's PURCHASE; 0 when it is missing.
  double GETRATE();
  // True when the size's stock item is missing.
  bool SHOWSTOCKEOF();
  // The related item's TYPE, its STOCKDISPLAY text, and its thickness with
  // two decimals and " mm" (empty when it has none).
  double SHOWTYPE();
  std::string SHOWSTOCK();
  std::string SHOWTHICKSTRING();
  // Goods received into the current size: with adjustPrice, when the sizes
  // of the same item hold a stocked area S above 0 (each size's QUANTITY x
  // its area), the item's PURCHASE becomes (S x PURCHASE + area x unitCost
  // x quantity + fee) / (S + quantity x area), rounded to 2 decimals, under
  // the item's lock. Then, always, the size's QUANTITY rises by quantity
  // and ONORDER falls by it, neither below 0, under the size's lock. A row
  // whose lock is refused is left as it is, with a line in the log; false
  // then.
  bool PURCHASEPRICEUPDATE(double quantity, double unitCost, bool adjustPrice, double fee);

 private:
  std::unique_ptr<STOCKLOOKUP> stock_;
};

}  // namespace didodevo
