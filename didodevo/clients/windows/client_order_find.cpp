/*
 * Finds one of a client's orders from a small dialog and moves the orders grid to it. Entry reads
 * the four fields, FindFieldOf picks the single criterion that counts, and FindClientOrder walks
 * the order view until Matches accepts a row. The dialog and the grid share that view, so a
 * successful search has already moved the table and the grid only has to follow. The search
 * functions take plain values and need no dialog.
 */
#include "didodevo/clients/windows/client_order_find.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "helpers/pel2dll/message_sink.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

namespace {

std::string Upper(const std::string& text) { return runtime::Upper(runtime::AllTrim(text)); }

// Amounts are compared as whole cents because sums of doubles are rarely exact: 0.1 + 0.2 is
// slightly more than 0.3, yet both round to 30.
double Cents(double v) { return std::round(v * 100); }

// Tests the current row against one criterion only. The entry is trimmed and both sides are put in
// upper case, so "po12" is found in "XPO1234". A column of the wrong type reads as empty text or
// fails the number test.
bool Matches(didodevo::INVOICE& o, OrderFindField field, const OrderFindEntry& e) {
  const auto text = [&o](const char* column) {
    const runtime::Value v = o.fieldGet(column);
    return v.isText() ? runtime::Upper(v.text()) : std::string();
  };
  switch (field) {
    case OrderFindField::kCustomerOrder:
      return text("CUSTORDNO").find(Upper(e.customerOrder)) != std::string::npos;
    case OrderFindField::kInvoiceTo:
      return text("INVTO1").find(Upper(e.invoiceTo)) != std::string::npos;
    case OrderFindField::kOrder: {
      const runtime::Value v = o.fieldGet("ORDER");
      return v.isNumber() && v.number() == e.order;
    }
    case OrderFindField::kCost:
      return Cents(o.DEBITNETT()) == Cents(e.cost);
    case OrderFindField::kNone:
      return false;
  }
  return false;
}

}  // namespace

// The order of these tests is the precedence. With customer order "A1" and order number 500 both
// entered, only "A1" is searched for and 500 is ignored.
OrderFindField FindFieldOf(const OrderFindEntry& e) {
  if (!runtime::AllTrim(e.customerOrder).empty()) return OrderFindField::kCustomerOrder;
  if (!runtime::AllTrim(e.invoiceTo).empty()) return OrderFindField::kInvoiceTo;
  if (e.order != 0) return OrderFindField::kOrder;
  if (e.cost != 0) return OrderFindField::kCost;
  return OrderFindField::kNone;
}

bool FindClientOrder(didodevo::INVOICE& orders, const OrderFindEntry& entry) {
  const OrderFindField field = FindFieldOf(entry);
  if (field == OrderFindField::kNone) return false;
  // Each search starts again at the top, so repeating it with the same entry finds the same order,
  // not the next one. An empty view ends the loop before any row is read.
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
    if (Matches(orders, field, entry)) return true;
  }
  return false;
}

// Asks FindFieldOf again, so the warning names the criterion that was really searched. A cost of
// 12.5 reads "Order/Invoice Cost: 12.50 Not Found".
std::string OrderNotFoundText(const OrderFindEntry& e) {
  switch (FindFieldOf(e)) {
    case OrderFindField::kCustomerOrder:
      return "Customer Order Number : " + runtime::AllTrim(e.customerOrder) + " Not Found";
    case OrderFindField::kInvoiceTo:
      return "Invoice To : " + runtime::AllTrim(e.invoiceTo) + " Not Found";
    case OrderFindField::kOrder:
      return "Order/Invoice : " + runtime::NTrim(e.order) + " Not Found";
    case OrderFindField::kCost:
      return "Order/Invoice Cost: " + runtime::AllTrim(runtime::Str(e.cost, 12, 2)) + " Not Found";
    case OrderFindField::kNone:
      break;
  }
  return {};
}

CLIENTORDERFIND::CLIENTORDERFIND(QObject* owner, didodevo::INVOICE& orders, grid::GlassGrid* grid)
    : PelDataDialog(owner, nullptr), orders_(orders), grid_(grid) {
  setWindowTitle("Find A Clients Order");
  MCUST = new QLineEdit(this);
  MCUST->setObjectName("MCUST");
  MCUST->setMaxLength(30);
  MINV = new QLineEdit(this);
  MINV->setObjectName("MINV");
  MINV->setMaxLength(50);
  MORDER = new quil::quillet(this);
  MORDER->SetFieldSpec({"ORDER", 'N', 8, 0});
  MORDER->setObjectName("MORDER");
  MORDER->setAlignment(Qt::AlignRight);
  MCOST = new quil::quillet(this);
  MCOST->SetFieldSpec({"COST", 'N', 12, 2});
  MCOST->setObjectName("MCOST");
  MCOST->setAlignment(Qt::AlignRight);
  auto* form = new QFormLayout;
  const auto label = [this](const char* t) { return new peldll::PelFixedText(this, QString::fromLatin1(t)); };
  form->addRow(label("Customer Order Number:"), MCUST);
  form->addRow(label("Invoice To:"), MINV);
  form->addRow(label("Order/Invoice Number:"), MORDER);
  form->addRow(label("Order/Invoice Cost:"), MCOST);
  auto* find = new QPushButton("Find", this);
  find->setObjectName("FINDBUTTON");
  // As the default button it also answers the Enter key.
  find->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CANCELBUTTON");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(find);
  buttons->addWidget(cancel);
  auto* all = new QVBoxLayout(this);
  all->addLayout(form);
  all->addLayout(buttons);
  connect(find, &QPushButton::clicked, this, &CLIENTORDERFIND::FINDBUTTON);
  connect(cancel, &QPushButton::clicked, this, &CLIENTORDERFIND::CANCELBUTTON);
  MCUST->setFocus();
}

// A number field without a numeric value becomes 0, which FindFieldOf takes as not entered.
OrderFindEntry CLIENTORDERFIND::Entry() const {
  const auto number = [](const quil::quillet* e) {
    const runtime::Value v = e->value();
    return v.isNumber() ? v.number() : 0.0;
  };
  return {MCUST->text().toStdString(), MINV->text().toStdString(), number(MORDER), number(MCOST)};
}

void CLIENTORDERFIND::FINDBUTTON() {
  const OrderFindEntry entry = Entry();
  if (FindFieldOf(entry) != OrderFindField::kNone) {
    if (FindClientOrder(orders_, entry)) {
      // The view already stands on the found order; this brings the grid's current row to it. The
      // grid may be null, and then only the table moves.
      if (grid_) grid_->followServer();
    } else {
      pel2dll::WarningMessage(OrderNotFoundText(entry));
    }
  }
  // Reached on every path; with nothing entered the dialog closes without a search or a warning.
  accept();
}

}  // namespace didodevo::clients
