#pragma once
// STOCKSIZE: the stock sizes ("PRODUCT2.dbf" with "PRODUCT2.CDX"), one
// record per size of a stock item, with its item code, quantities and
// flags. Opens in order "P2REF" (product, height, width) on the first row.
// ISTOCKSIZE holds the sizes of one stock item.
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

}  // namespace didodevo
