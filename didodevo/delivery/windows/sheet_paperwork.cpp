/*
 * Finds the orders whose paperwork is wanted, either all those of a running sheet or the one
 * behind an item reference, and hands their numbers to replaceable print functions. Each call
 * opens its own list, so no table position carries over from one call to the next.
 */
#include "didodevo/delivery/windows/sheet_paperwork.h"

#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QLabel>

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/delivery/field_values.h"
#include "didodevo/orders/common_openers.h"
#include "didodevo/orders/windows/order_list.h"
#include "helpers/pel2dll/message_sink.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::delivery {

SheetPaperwork DefaultSheetPaperwork(QWidget* owner) {
  // The docket function may outlive the window; it then passes null instead of a dangling pointer.
  QPointer<QWidget> at(owner);
  return {
      .docket = [at](int order) { (void)didodevo::orders::PrintDespatchDockets(at.data(), order); },
      .invoice = [](int order) { (void)gui::Services::shell().call(didodevo::orders::kPrintInvoice, order, 2, 0); },
  };
}

// Counts the calls made, not their success; a kind whose function is empty is skipped and not
// counted.
int PrintSheetPaperwork(double sheet, bool dockets, bool cashSales, const SheetPaperwork& out) {
  if (sheet <= 0 || (!dockets && !cashSales)) return 0;
  didodevo::INVOICEBLIST orders;
  if (!orders.isOpen() || !orders.setOrder("DRUNREF")) return 0;
  // The order numbers first: printing moves and re-reads the orders.
  std::vector<std::pair<int, bool>> onSheet;
  const runtime::Value key(runtime::Str(sheet, 10));
  // The DRUNREF order keeps a sheet's orders together, so the walk ends at the first row with
  // another RUNREF.
  for (bool on = orders.seek(key); on && !orders.eof() && Num(orders, "RUNREF") == sheet; on = orders.skip(1)) {
    // The position is saved around the two client tests, so that ORDER is read from this row and
    // the skip starts from it, whatever they move.
    const uint32_t at = orders.recNo();
    const bool withGoods = orders.SHOWCLIENTINVGOODS() || orders.SHOWCLIENTCASH();
    (void)orders.goTo(at);
    onSheet.emplace_back(static_cast<int>(Num(orders, "ORDER")), withGoods);
  }
  int handed = 0;
  // With both kinds asked for and two orders, only the second withGoods, this gives docket,
  // docket, invoice and returns 3.
  for (const auto& [order, withGoods] : onSheet) {
    if (dockets && out.docket) {
      out.docket(order);
      ++handed;
    }
    if (cashSales && withGoods && out.invoice) {
      out.invoice(order);
      ++handed;
    }
  }
  return handed;
}

PRINTDOCKET::PRINTDOCKET(QWidget* owner) : PRODUCTIONITEMTAG(owner, "Running Sheet : ", "Print Delivery Docket") {
  setObjectName("PRINTDOCKET");
  setModal(true);
  HideQuantity();
  VIEWBOX()->hide();
  tagButton()->setText("Print");
  QPointer<PRINTDOCKET> self(this);
  print = [self](int order) { (void)didodevo::orders::PrintDespatchDockets(self.data(), order); };
}

void PRINTDOCKET::TAGBUTTON() {
  // Text that is no number reads as 0 and is treated like an empty field: no warning, only the
  // focus back.
  const double delref = MDELREF()->text().toDouble();
  if (delref <= 0) {
    MDELREF()->setFocus();
    return;
  }
  didodevo::DELIVERYLIST items;
  // The row found is compared with the reference again, and an item whose ORDER is 0 counts as not
  // on file.
  const bool found = items.isOpen() && items.setOrder("DELREF") && items.seek(runtime::Value(delref)) && !items.eof() &&
                     Num(items, "DELREF") == delref && Num(items, "ORDER") != 0;
  if (!found) {
    pel2dll::WarningMessage(
        QString(kDocketItemUnknownText).arg(QString::fromStdString(runtime::NTrim(delref))).toStdString());
    // Left selected, so the next scan or typing replaces the refused reference.
    MDELREF()->selectAll();
    MDELREF()->setFocus();
    return;
  }
  if (print) print(static_cast<int>(Num(items, "ORDER")));
  MDELREF()->clear();
  MDELREF()->setFocus();
}

}  // namespace didodevo::delivery
