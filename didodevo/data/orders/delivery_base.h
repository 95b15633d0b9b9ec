#pragma once
// DELIVERYBASE: the order items, one row per goods item, component of a
// made-up item, remake or payment line, in "DELIVERY.dbf" with the index
// file "DELIVERY.CDX" (38 tags). A fresh open is in record order; users
// choose the tag they need by name.
//
// DELIVERY adds the operations on the current row's money, pieces and
// sizes; DELIVERYLIST those on its stock item (reached by file name, the
// stock table "STOCK.dbf" on its tag "PPRODREF", so this subsystem depends
// on no stock class). None of them moves the server or locks: the caller
// positions and locks the row first. A writing operation returns false when
// a value did not go into its column (too wide, or the row not locked).
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "didodevo/data/orders/item_rules.h"
#include "didodevo/data/orders/named_table.h"
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

class INVOICE;

#define TABLE_COLUMNS DELIVERYBASE, "didodevo/data/orders/delivery_base.def"
#include "peldll/tables/table_columns.h"

class DELIVERYBASE : public peldll::dbServerData {
 public:
  explicit DELIVERYBASE(const peldll::OpenArgs& args = {}) : DELIVERYBASE(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return DELIVERYBASEDescription(); }

 protected:
  explicit DELIVERYBASE(peldll::DeferOpen) : dbServerData(Description()) {}
};

class DELIVERY : public DELIVERYBASE {
 public:
  explicit DELIVERY(const peldll::OpenArgs& args = {}) : DELIVERY(peldll::DeferOpen{}) { Init(args); }

  // orders::ItemBalance on the row.
  [[nodiscard]] bool BALANCE(double nett, double credit, double servicesChange);
  // A given credit (0 included) becomes CREDIT; none leaves it. With an
  // order header (locked by the caller) the change goes to its PAID through
  // PAYMENTMODIFY.
  [[nodiscard]] bool PAYBALANCE(std::optional<double> credit, INVOICE* order);
  int PRODUCTIONPIECES(bool all);
  [[nodiscard]] bool REBALANCE(double nett, double credit, double services);
  double SHOWCOST();
  std::string SHOWSIZE();
  std::string SHOWCUTSIZE();
  bool ISMERCH();
  bool ISMERCHCONTRACT();

  orders::ItemMoney ReadMoney();
  [[nodiscard]] bool WriteMoney(const orders::ItemMoney& m);

 protected:
  explicit DELIVERY(peldll::DeferOpen d) : DELIVERYBASE(d) {}
};

class DELIVERYLIST : public DELIVERY {
 public:
  explicit DELIVERYLIST(const peldll::OpenArgs& args = {});
  ~DELIVERYLIST() override;

  // The band "1" to "5" of the item's stock thickness against the settings
  // record's SWID1 to SWID4.
  std::string STOCKTHICKGET(xbase::DataServer& settings);
  // The item's stock product is laminated ("LAMI" in its name).
  bool DETECTLAMI();
  // Area per piece, metres per piece for length stock, else 1.
  double VOLUMEPIECE();
  // VOLUMEPIECE x PIECES, rounded to 4 decimals.
  double VOLUME();
  std::string SIZESTRING();
  std::string SIZECUTSTRING();
  std::string DISPLAYSIZE();
  // The item's stock record (standing on it), or past the end.
  orders::NamedTable& Stock();

 private:
  std::unique_ptr<orders::NamedTable> stock_;
};

}  // namespace didodevo
