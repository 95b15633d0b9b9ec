/*
 * Shows a stock item's quantities and keeps track of whether the quantity on hand was changed. The
 * other five edits are bound to their columns and filled by the base class, while the quantity is
 * loaded by hand and remembered in shown_. QuantityChanged compares the edit with that figure, so
 * whatever puts a new quantity on the page must go through QuantityShown to keep the two in step.
 */
#include "didodevo/stock/windows/stock_quantity.h"

#include <QFormLayout>

#include "peldll/windows/styled_labels.h"
#include "peldll/windows/tab_data_window.h"

namespace didodevo::stock {

namespace {

quil::quillet* NumberEdit(QWidget* parent, const char* column, int width, const char* name) {
  auto* e = new quil::quillet(parent);
  e->SetFieldSpec({column, 'N', width, 0});
  e->setObjectName(QString::fromLatin1(name));
  e->FocusSelect = 0;
  return e;
}

}  // namespace

STOCKQUANTITY::STOCKQUANTITY(peldll::PageOf page, bool adding) : PelDataWindow(page, {adding}), adding_(adding) {
  setObjectName("STOCKQUANTITY");
  setWindowTitle("Stock Details");
  mQUANTITY = NumberEdit(this, "QUANTITY", 8, "MQUANTITY");
  mONORDER = NumberEdit(this, "ONORDER", 6, "MONORDER");
  mMINQTY = NumberEdit(this, "MINQTY", 8, "MMINQTY");
  mMAXQTY = NumberEdit(this, "MAXQTY", 8, "MMAXQTY");
  mREORDER = NumberEdit(this, "REORDER", 8, "MREORDER");
  mWEEKAVE = NumberEdit(this, "WEEKAVE", 8, "MWEEKAVE");
  auto* form = new QFormLayout(this);
  form->addRow(new peldll::PelFixedText(this, "Quantity On Hand:"), mQUANTITY);
  form->addRow(new peldll::PelFixedText(this, "Quantity On Order:"), mONORDER);
  form->addRow(new peldll::PelFixedText(this, "Minimum Quantity:"), mMINQTY);
  form->addRow(new peldll::PelFixedText(this, "Maximum Quantity:"), mMAXQTY);
  form->addRow(new peldll::PelFixedText(this, "Re Order Point:"), mREORDER);
  form->addRow(new peldll::PelFixedText(this, "Week Average Use:"), mWEEKAVE);
  // mQUANTITY is left out on purpose of these bindings: GetData sets it itself.
  Bind(mMINQTY, "MINQTY");
  Bind(mMAXQTY, "MAXQTY");
  Bind(mREORDER, "REORDER");
  Bind(mONORDER, "ONORDER");
  Bind(mWEEKAVE, "WEEKAVE");
  PostInit();
}

void STOCKQUANTITY::GetData() {
  // A new item starts from zeros.
  auto* window = qobject_cast<peldll::TabDataWindow*>(owner());
  // A tab window as owner decides by its current ACTION; the flag given to the constructor counts
  // only without one.
  if ((window ? window->ACTION : adding_) || !server() || server()->eof()) return;
  PelDataWindow::GetData();
  const runtime::Value q = server()->fieldGet("QUANTITY");
  shown_ = q.isNumber() ? q.number() : 0;
  mQUANTITY->setValue(runtime::Value(shown_));
}

double STOCKQUANTITY::Quantity() const {
  const runtime::Value v = mQUANTITY->value();
  // An edit without a number counts as 0, so clearing it when 0 was shown is no change.
  return v.isNumber() ? v.number() : 0;
}

bool STOCKQUANTITY::QuantityChanged() const { return Quantity() != shown_; }

void STOCKQUANTITY::QuantityShown(double quantity) {
  // The earlier state is put back at the end, so a caller that had already suspended the page
  // finds it still suspended.
  const bool suspended = lSuspend;
  lSuspend = true;
  shown_ = quantity;
  mQUANTITY->setValue(runtime::Value(quantity));
  lSuspend = suspended;
}

}  // namespace didodevo::stock
