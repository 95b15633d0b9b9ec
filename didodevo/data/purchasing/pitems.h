#pragma once
// PITEMS: the purchase-order lines ("items.DBF" with its index "ITEMS" in
// the data folder), one record per item bought from a supplier on a
// purchase order: stock product and size, quantity and unit, cost, tax and
// total, arrival and receipt dates, container, and the customer order or
// contract it was bought for. Its services are in DELSERVPO by DELREF.
// Opens in order "IPREFNUM" on the first record.
//
// PITEMSLIST: the same table with the line's stock item (a STOCKLOOKUP on
// PRODUCTREF) and container (CONTAINER in "CTNCREF" on CONTAINREF) related,
// for grids and pages; it sets no order (the caller chooses one).
#include <memory>
#include <string>

#include "didodevo/data/purchasing/container.h"
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS PITEMS, "didodevo/data/purchasing/pitems.def"
#include "peldll/tables/table_columns.h"

// A line's money: the tax on goods (credit + services) at gstRate percent,
// 0 when the goods are 0 or the rate is empty; total = goods + tax.
struct PurchaseLineMoney {
  double services = 0, credit = 0, tax = 0, total = 0;
};
PurchaseLineMoney PurchaseLineBalance(double credit, double services, double gstRate);
// The size text of a line: length right-aligned in 4, " x ", width
// right-aligned in 4 when both are set; the length alone in 4 when there is
// no width; a single space when there is no length.
std::string PurchaseLineSize(double length, double width);
// The unit's name (1 "Sheets", 2 "Units", 3 "Lengths", 4 "Kilos"); empty
// for any other code.
std::string PurchaseLineUnit(double unit);

class STOCKLOOKUP;

class PITEMS : public peldll::dbServerData {
 public:
  explicit PITEMS(const peldll::OpenArgs& args = {}) : PITEMS(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return PITEMSDescription(); }

  // Writes SERVICES, CREDIT, GSTCR and ITOTAL of the current record from
  // PurchaseLineBalance with its GSTRATE; the caller holds the record.
  // False when the record refused a column (a value too wide): not written.
  [[nodiscard]] bool BALANCE(double credit, double services);
  // PurchaseLineUnit of UNIT, PurchaseLineSize of LENGTH and WIDTH.
  std::string SHOWUNITS();
  std::string SIZESTRING();

 protected:
  explicit PITEMS(peldll::DeferOpen) : dbServerData(Description()) {}
};

class PITEMSLIST : public PITEMS {
 public:
  explicit PITEMSLIST(const peldll::OpenArgs& args = {});
  ~PITEMSLIST() override;

  STOCKLOOKUP& stock() { return *stock_; }
  CONTAINER& container() { return *container_; }

  // The related item's STOCKDISPLAY ("n/a" when it is missing); empty when
  // the line has no product. Reads through the relation, no seek.
  std::string SHOWSTOCK();
  // The thickness band ("1" to "5") of the line's product against the
  // open branch settings' SWID1..SWID4; a single space without a product.
  // An unknown product reads as thickness 0.
  std::string STOCKTHICKGET(peldll::TableObject& settings);
  // Seeking the product: its CORVANREF (0), trimmed supplier code PILKS
  // (empty) and THICK (0); the value in brackets without a product or
  // when the product is missing.
  int CORVANREF();
  std::string SUPPLIERCODE();
  double STOCKTHICK();
  // The related container's NUMBER as stored; empty without a container.
  std::string SHOWCONTAINER();
  // The weight in kilograms of the line's area (length x width x quantity
  // in square metres, rounded to 2 decimals) at the product's thickness; 0
  // without a product or when it is missing.
  double SHOWWEIGHT();

 private:
  bool SeekStock();
  std::unique_ptr<STOCKLOOKUP> stock_;
  std::unique_ptr<CONTAINER> container_;
};

}  // namespace didodevo
