#pragma once
// STOCK: the stock items ("STOCK.DBF" with "STOCK.CDX" in the data folder),
// one record per product with its price grid, cost cascade, stations and
// flags. Opens in order "PPRODREF" (by PRODUCTREF) on the first record.
//
// The views of the same table: STOCKLOOKUP (order "pprodref", for seeks and
// relations by product reference), ISTOCKS and ISTOCKSF (the stock of one
// type, all or active only) and STOCKALPHA (every item with a type, by name).
#include <string>
#include <string_view>
#include <vector>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"
#include "platform/runtime/value.h"

namespace didodevo {

#define TABLE_COLUMNS STOCK, "didodevo/data/stock/stock.def"
#include "peldll/tables/table_columns.h"

// What STOCKDISPLAY reads of a stock record.
struct StockDisplayRow {
  std::string product;
  std::string toughName;
  std::string pilks;
  int type = 0;
  double thick = 0;
};
// The four switches of STOCKDISPLAY, in its argument order.
struct StockDisplayFlags {
  bool noThickness = false;     // leave the thickness out
  bool toughened = false;       // the toughened name (or the name and " - Toughened ")
  bool thicknessAfter = false;  // " - 6.00mm" after the name instead of "6.00mm " before it
  bool withCode = false;        // a blank and the supplier's code PILKS after the name
};
// The display text of a stock record (see STOCK::STOCKDISPLAY).
std::string StockDisplayText(const StockDisplayRow& row, const StockDisplayFlags& flags);

// The name of a stock type code ("Sheets" for 1, ...); empty for a code
// with no type (0, 10, 13 ...).
std::string StockTypeName(int type);
// The sold-as choices as {text, code} pairs: "Sheets" 1, "Units" 2,
// "Lengths" 3, "Kilos" 4.
runtime::Array ASTOCKSOLDAS();
// The code tables "PRODUCT STATUS" and "PRODUCT DEPARTMENT" as {text,
// element number} pairs, read on first use (again while empty) and kept
// while the program runs. A missing table is created with its two
// placeholder elements.
const runtime::Array& ASTOCKSTATUS();
const runtime::Array& ASTOCKDEPARTMENT();
// Forgets the kept lists, so the next call reads the code tables again
// (a new data folder).
void ForgetStockLists();

class STOCK : public peldll::dbServerData {
 public:
  explicit STOCK(const peldll::OpenArgs& args = {}) : STOCK(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return STOCKDescription(); }

  // The display text of the current record; reads only, moves nothing.
  // "n/a" past the last record. Otherwise the name: with `toughened` the
  // trimmed TOUGHNAME followed by the code part when there is a toughened
  // name, else the trimmed PRODUCT, " - Toughened " and the code part;
  // without it the trimmed PRODUCT and the code part (the code part is a
  // blank and the trimmed PILKS with `withCode`, else empty). Then, unless
  // `noThickness`, stock of TYPE 1 or 4 with a THICK gets the thickness
  // t = Str(THICK,5,2) trimmed: name + " - " + t + "mm " with
  // `thicknessAfter`, else t + "mm " + name. The result is trimmed.
  std::string STOCKDISPLAY(bool noThickness = false, bool toughened = false, bool thicknessAfter = false,
                           bool withCode = false);
  // True when "LAMI" occurs in the upper-cased PRODUCT; false past the end.
  bool ISLAMI();
  // The trimmed PRODUCT and, when THICK is not 0, a blank, the trimmed
  // Str(THICK,5,2) and "mm" ("Clear Float 6.00mm").
  std::string STOCKTHICK();
  // The thickness band of THICK against the branch settings' band limits:
  // "1" when not above swid1, "2" not above swid2, "3" not above swid3,
  // "4" not above swid4, else "5".
  std::string STOCKTHICKGET(double swid1, double swid2, double swid3, double swid4);
  // The texts of the current record's sold-as code, status, department and
  // type in their lists; empty for a code the list lacks.
  std::string SLSPRODTYPE();
  std::string SLSSTATUS();
  std::string SLSDEPART();
  std::string SLSTYPE();

 protected:
  explicit STOCK(peldll::DeferOpen) : dbServerData(Description()) {}
};

// The stock for seeks and relations by product reference: order
// "pprodref", on the first record.
class STOCKLOOKUP : public STOCK {
 public:
  explicit STOCKLOOKUP(const peldll::OpenArgs& args = {});
  // Seeks the product reference and answers STOCKDISPLAY of the item found
  // with the switches, or "n/a" when there is none; the table stays on the
  // item, or at its end.
  std::string STOCKDISPLAYSEEK(double productRef, bool noThickness = false, bool toughened = false,
                               bool thicknessAfter = false, bool withCode = false);

 protected:
  explicit STOCKLOOKUP(peldll::DeferOpen) : STOCK(peldll::DeferOpen{}) {}
};

// The stock of one type on its first row: type 5 in order "pttype2" (every
// item with a toughened price or name), type 12 in order "stocklami"
// scoped to the keys of type 1, any other type in order "pttype" scoped to
// Str(type,2).
class ISTOCKS : public STOCKLOOKUP {
 public:
  explicit ISTOCKS(int type, const peldll::OpenArgs& args = {});
};

// The active stock of one type on its first row, in the order of type,
// upper-case name and thickness: type 5 order "toughfilter" (type 1 items
// with a toughened price or name), type 12 "lfilter" (type 1 items whose
// name holds "LAMI"), any other type "afilter"; scoped to " 1" for 5 and
// 12, else to Str(type,2).
class ISTOCKSF : public STOCKLOOKUP {
 public:
  explicit ISTOCKSF(int type, const peldll::OpenArgs& args = {});
  // The tag name and the scope text of a type.
  static std::string OrderOf(int type);
  static std::string ScopeOf(int type);
};

// Every item that has a type, by upper-case name and thickness (order
// "ptype"), on the first row.
class STOCKALPHA : public STOCKLOOKUP {
 public:
  explicit STOCKALPHA(const peldll::OpenArgs& args = {});
};

}  // namespace didodevo
