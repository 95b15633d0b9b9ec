#pragma once
// DELIVERYBASE: the order items, one row per goods item, component of a
// made-up item, remake or payment line, in "DELIVERY.dbf" with the index
// file "DELIVERY.CDX" (38 tags). A fresh open is in record order; users
// choose the tag they need by name.
//
// DELIVERY adds the operations on the current row's money, pieces and
// sizes (the list servers are in delivery_list.h). None of them moves the
// server or locks: the caller positions and locks the row first. A writing
// operation returns false when a value did not go into its column (too
// wide, or the row not locked).
#include <optional>
#include <string>

#include "didodevo/data/orders/item_rules.h"
#include "helpers/pel3dll/scoped_change.h"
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

  // didodevo::orders::ItemBalance on the row.
  [[nodiscard]] bool BALANCE(double nett, double credit, double servicesChange);
  // A given credit (0 included) becomes CREDIT; none leaves it. With an
  // order header the change goes to its PAID through PAYMENTMODIFY. Line
  // and header change as one (helpers/pel3dll/scoped_change.h: locks the
  // caller holds are granted again and stay the caller's), both committed,
  // line first; when either is refused neither changes. Within a caller's
  // change it joins it and leaves the commit to the caller.
  [[nodiscard]] bool PAYBALANCE(std::optional<double> credit, INVOICE* order, pel3dll::ScopedChange* within = nullptr);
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

}  // namespace didodevo
