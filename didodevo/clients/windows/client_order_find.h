#pragma once
// CLIENTORDERFIND ("Find A Clients Order"): moves the client's orders page
// to the first of the client's orders that matches the first criterion
// filled in: a part of the customer order number, a part of the first
// invoice-to line (both in any case), the order number, or the order's
// cost before tax (COST + DELIVCHG). A number of 0 counts as not entered.
// No match: a warning naming the criterion; either way the dialog closes.
#include <QLineEdit>
#include <string>

#include "didodevo/data/orders/invoice.h"
#include "peldll/windows/pel_dialog.h"
#include "platform/grid/glass_grid.h"
#include "quillet/quillet_edit.h"

namespace didodevo::clients {

struct OrderFindEntry {
  std::string customerOrder;
  std::string invoiceTo;
  double order = 0;
  double cost = 0;
};

enum class OrderFindField { kNone, kCustomerOrder, kInvoiceTo, kOrder, kCost };
// The criterion used: the first one entered (blank text and 0 are not).
OrderFindField FindFieldOf(const OrderFindEntry& entry);
// Reads the client's orders (a view limited to the client) from its top in
// its order until one matches; true with the view on it, false at its end
// (or without a criterion, unmoved).
bool FindClientOrder(didodevo::INVOICE& orders, const OrderFindEntry& entry);
// The warning when nothing matched; empty without a criterion.
std::string OrderNotFoundText(const OrderFindEntry& entry);

class CLIENTORDERFIND : public peldll::PelDataDialog {
  Q_OBJECT

 public:
  // orders: the page's order view; grid: the page's grid (refreshed on a find).
  CLIENTORDERFIND(QObject* owner, didodevo::INVOICE& orders, grid::GlassGrid* grid);

  QLineEdit *MCUST = nullptr, *MINV = nullptr;
  quil::quillet *MORDER = nullptr, *MCOST = nullptr;

  OrderFindEntry Entry() const;
  Q_INVOKABLE void FINDBUTTON();
  Q_INVOKABLE void CANCELBUTTON() { reject(); }

 private:
  didodevo::INVOICE& orders_;
  grid::GlassGrid* grid_ = nullptr;
};

}  // namespace didodevo::clients
