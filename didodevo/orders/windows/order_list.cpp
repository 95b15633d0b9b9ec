/*
 * Fills the order-list grid and carries out the list's commands on the orders it shows. The list,
 * its grid and the details windows opened from it work on one shared order table, whose current
 * record decides which order a single-order command acts on. Calls that may move that record are
 * therefore followed by a return to it, while commands for several orders collect the record
 * numbers first and then visit them. How far an order has come is read from its dates PRINTEDC,
 * DELDATE and PRINTEDI. Printing, import and the report are reached through shell services.
 */
#include "didodevo/orders/windows/order_list.h"
#include "didodevo/orders/windows/order_list_actions.h"

#include <QProgressBar>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/check_security.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/orders/delivery_charge.h"
#include "didodevo/orders/document_services.h"
#include "didodevo/orders/order_commands.h"
#include "didodevo/orders/windows/order_find.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "platform/gui/progress_dialog.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/order_rules.h"
#include "didodevo/orders/common_openers.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/grid/color_condition.h"
#include "platform/grid/grid_column.h"

namespace didodevo::orders {

namespace {

// Tells whether a date column is set. A blank date and a value that is no date both count as not
// set, so callers can treat the answer as "this stage has been reached".
bool Filled(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isDate() && !v.date().isBlank();
}

}  // namespace

void ORDERBROWSER(peldll::BBROWSERCOLOR& g, didodevo::INVOICEBLIST& orders, int module) {
  const bool prices = didodevo::USERORDERPRICE();
  std::vector<std::string> fields = {"ORDER",   "CUSTORDNO", "PRINTEDC", "TOBEDEL", "PRIORITY", "DINDESP", "RUNREF",
                                     "DELDATE", "PRINTEDI",  "BAL",      "INVDATE", "USERID",   "OPDATE",  "CHECKED"};
  // BAL has to stay in the list above: without it std::find returns end(), and erasing end() is
  // undefined behaviour.
  if (!prices) fields.erase(std::find(fields.begin(), fields.end(), "BAL"));
  g.use(&orders, fields);
  const auto caption = [&g](const char* name, const char* text) {
    // A column that is not in the grid is passed over, so the BAL caption below does no harm when
    // the column was left out for want of the price right.
    if (grid::GridColumn* c = g.getColumn(name)) c->setCaption(text);
  };
  caption("ORDER", module == kModuleAccounts ? "Invoice" : "Order");
  caption("CUSTORDNO", "Customer Order No");
  caption("PRINTEDC", "Into Production");
  caption("TOBEDEL", "Scheduled");
  caption("PRIORITY", "Priority");
  caption("DINDESP", "Into Despatch");
  caption("RUNREF", "Run Sht");
  caption("DELDATE", "Delivered");
  caption("PRINTEDI", "Invoiced");
  caption("BAL", "Balance");
  caption("INVDATE", "Created");
  caption("USERID", "User");
  caption("OPDATE", "Optimised");
  caption("CHECKED", "Checked");
  // This column and the Status column call methods of orders through a captured reference and
  // ignore the server they are handed. The table must therefore outlive its use by the grid, and
  // its current record must be the row being drawn.
  auto* name = g.addColumn(grid::GridColumn(
      "CLIENTNAME", 'C', [&orders](xbase::DataServer&) { return runtime::Value(orders.SHOWCLIENTNAME()); }));
  name->setCaption("Client");
  name->setLength(30);
  g.openColumn(name, 2);
  auto* status = g.addColumn(
      grid::GridColumn("STATUS", 'C', [&orders](xbase::DataServer&) { return runtime::Value(orders.SHOWSTATUS()); }));
  status->setCaption("Status");
  status->setLength(16);
  g.openColumn(status);
  auto* ncr = g.addColumn(grid::GridColumn("NCR", 'C', [](xbase::DataServer& s) {
    // NCRREF is a reference number, and the column shows only whether there is one: 57 gives
    // "NCR", while 0 or a value that is no number gives an empty cell.
    const runtime::Value v = s.fieldGet("NCRREF");
    return runtime::Value(std::string(v.isNumber() && v.number() != 0 ? "NCR" : ""));
  }));
  ncr->setCaption("NCR");
  ncr->setLength(4);
  g.openColumn(ncr);
  // Invoiced, delivered and remake orders in their own shades.
  g.SetColorCondition({
      grid::ColorCondition([](grid::RowInfo& r) { return Filled(r.server, "PRINTEDI"); }, QColor(0, 0, 160)),
      grid::ColorCondition([](grid::RowInfo& r) { return Filled(r.server, "DELDATE"); }, QColor(0, 120, 0)),
      grid::ColorCondition(
          [](grid::RowInfo& r) {
            const runtime::Value v = r.server.fieldGet("NCRREF");
            return v.isNumber() && v.number() != 0;
          },
          QColor(180, 0, 0)),
  });
}

ORDERLIST::ORDERLIST(QObject* owner, int kind)
    : BrowseData(owner, nullptr, {}), orders_(std::make_shared<didodevo::INVOICEBLIST>()) {
  // The kind is taken from the entry found, not from the argument, so the caption, the index tag
  // and the later tests of kind_ all agree.
  const ListKind& k = ListKindOf(kind);
  kind_ = k.kind;
  const int module = peldll::ModuleID();
  setWindowTitle(QString::fromStdString(ListCaption(kind_, module)));
  (void)orders_->setOrder(k.tag);
  ORDERBROWSER(*oGrid, *orders_, module);
  if (kind_ == 0) {
    // The all-orders view sorts by order, customer order number or invoice date.
    oGrid->SetWindow({{"ORDER", 0, 1, "IORDER"}, {"CUSTORDNO", 0, 1, "ICUSTNO"}, {"PRINTEDI", 0, 1, "IDATE"}}, {}, 0);
  }
  std::vector<int> menu = {12, 3, 4};
  if (kind_ == 2) menu.push_back(325);
  setAMenu(menu);
  orders_->goTop();
  oGrid->goTop();
}

// The members are destroyed before the base class, so the grid lets go of the table here, while
// orders_ still holds it.
ORDERLIST::~ORDERLIST() { oGrid->use(nullptr); }

// A new order can be opened from an empty list, but an existing one needs a current record. The
// window receives shared ownership of the table and deletes itself on closing; last_ is a QPointer
// and turns null then.
ORDERDETAILS* ORDERLIST::DISPLAYTAB(bool newOrder, int page) {
  if (!newOrder && orders_->eof()) return nullptr;
  auto* w = new ORDERDETAILS(peldll::WindowOwner(owner()), orders_, newOrder, page, 0, oGrid);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  last_ = w;
  return w;
}

void ORDERLIST::ViewForm() { DISPLAYTAB(false, kDetailsPage); }
void ORDERLIST::ORDERTABITEM() { DISPLAYTAB(false, kItemsPage); }
void ORDERLIST::ORDERTABSTATUS() { DISPLAYTAB(false, kStatusPage); }
void ORDERLIST::ORDERTABFILES() { DISPLAYTAB(false, kFilesPage); }
void ORDERLIST::ORDERTABHISTORY() { DISPLAYTAB(false, kHistoryPage); }
void ORDERLIST::ORDERTABNOTES() { DISPLAYTAB(false, kNotesPage); }

void ORDERLIST::ORDERSIMPORT() { (void)gui::Services::shell().call(kOpenOrderImport, *this); }
void ORDERLIST::CellDoubleClick(grid::GridColumn*) { ORDERTABITEM(); }

void ORDERLIST::LOCATE() {
  auto* dialog = new ORDERLISTFIND(peldll::WindowOwner(owner()), orders_.get(), this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  find_ = dialog;
  // exec() returns only when the dialog has closed. The dialog works on the list's own table, so
  // the grid is afterwards brought to the record where the search left it.
  dialog->exec();
  oGrid->followServer();
}

// Four cases, tested in this order: an order without a cutting slip is refused; one not yet
// invoiced is tagged delivered; an invoiced one is refused outside the accounts module; inside it,
// the user is asked before the dates change. The production test comes first, so an order with no
// PRINTEDC date is refused even if PRINTEDI is set.
void ORDERLIST::TAGFORINVOICE(bool charge) {
  if (orders_->eof()) return;
  const bool accounts = peldll::ModuleID() == kModuleAccounts;
  if (!Filled(*orders_, "PRINTEDC")) {
    pel2dll::WarningMessage("Order Not In Production (Cutting Slip Not Printed) - Cannot Tag As Delivered");
  } else if (!Filled(*orders_, "PRINTEDI")) {
    // The steps below read fields of the current record, and the calls between them may move the
    // table. The position is kept here and restored after each such call; otherwise a later step
    // could charge or notify for another order.
    const uint32_t at = orders_->recNo();
    bool tagged = false;
    {
      // The items table lives only for the tagging and is released at the end of this block,
      // before the charge and the notification.
      didodevo::DELIVERY items;
      tagged = TAGORDERDELIVERED(items, *orders_, accounts, didodevo::GETSTOCKDECREMENT());
    }
    if (orders_->recNo() != at) orders_->goTo(at);
    const runtime::Value ncr = orders_->fieldGet("NCRREF");
    // DELDATE is read after the tagging, so a remake that still has no delivery date gets no
    // invoice date either.
    if (ncr.isNumber() && ncr.number() != 0 && Filled(*orders_, "DELDATE")) {
      // A remake counts as invoiced on its delivery date.
      (void)SetInvoiceDate(*orders_, orders_->fieldGet("DELDATE"));
    }
    if (charge) {
      didodevo::CLIENTLOOKUP client;
      (void)client.setOrder("CLREF");
      // The result is saved before the order is made current again. A client that is not found is
      // passed on as null, and an INVMIN that is not a number selects minimum 0.
      const bool found = client.seek(orders_->fieldGet("CLIENTREF"));
      if (orders_->recNo() != at) orders_->goTo(at);
      (void)SETORDERDELIVERYCHARGE(
          *orders_, GETDELCHGARRAY(), didodevo::GSTRATE(), found ? &client : nullptr,
          didodevo::GETINVOICEMINIMUM(
              static_cast<int>(orders_->fieldGet("INVMIN").isNumber() ? orders_->fieldGet("INVMIN").number() : 0)));
    }
    if (tagged) (void)SETINVOICENOTIFICATION(*orders_, orders_->SHOWCLIENTEDEL(), true, true);
    if (orders_->recNo() != at) orders_->goTo(at);
    orders_->skip(1);
  } else if (!accounts) {
    pel2dll::WarningMessage("Order Already Invoiced - Cannot Tag");
  } else if (pel2dll::CurrentMessageSink().AskDecision("Invoice Already Printed",
                                                       "Confirm Tag and Alter Invoice Printed Date to Tag Date.",
                                                       "Continue", "Cancel")) {
    if (Filled(*orders_, "DELDATE")) {
      // The invoice's money moves to its new date on the paying account.
      if (SetInvoiceDate(*orders_, orders_->fieldGet("DELDATE"))) orders_->skip(1);
    } else {
      pel2dll::RecordEdit edit(*orders_, pel2dll::EditMode::kLock);
      if (edit) {
        edit.put("DELDATE", GETINVOICEDATE(runtime::Date(), 0));
        if (edit.commit(xbase::kNotifyRecordChange)) orders_->skip(1);
      }
    }
  }
  oGrid->refresh();
}

void ORDERLIST::UNTAGINVOICE() {
  UntagDelivered(*orders_);
  oGrid->refresh();
}

std::vector<uint32_t> ORDERLIST::Chosen() const { return ChosenOrders(*oGrid, *orders_); }

// An invoiced order is left as it is and the list does not move on. The docket number comes from
// the current record, which is why the position is restored before printing.
void ORDERLIST::TAGFORDESPATCH(bool print) {
  if (orders_->eof()) return;
  if (!Filled(*orders_, "PRINTEDI")) {
    const uint32_t at = orders_->recNo();
    (void)TagIntoDespatch(*orders_, orders_->SHOWCLIENTEDESP(), GETINVOICEDATE(runtime::Date(), 0),
                          runtime::Date::Today());
    if (orders_->recNo() != at) orders_->goTo(at);
    if (print) (void)PrintDespatchDockets(this, static_cast<int>(orders_->fieldGet("ORDER").number()));
    orders_->skip(1);
  }
  oGrid->refresh();
}

void ORDERLIST::PRINTDELIVERYDOCKETS() {
  if (orders_->eof()) return;
  (void)PrintDespatchDockets(this, static_cast<int>(orders_->fieldGet("ORDER").number()));
}

bool PrintDespatchDockets(QWidget* owner, int order, int invoices) {
  return gui::Services::shell().ask(kPrintDespatchDockets, owner, order, invoices).value_or(false);
}

void ORDERLIST::ORDERSDELIVER() {
  const std::vector<uint32_t> recs = Chosen();
  if (recs.empty()) return;
  // The date is fetched once, ahead of the loop, so all orders of one run carry the same delivery
  // date.
  const runtime::Date date = GETINVOICEDATE(runtime::Date(), 0);
  gui::ProgressDialog progress(this);
  progress.setWindowTitle("Deliver Selected Order(s)");
  progress.bar()->setRange(0, static_cast<int>(recs.size()));
  progress.start();
  int delivered = 0, before = 0, refused = 0, held = 0;
  for (const uint32_t rec : recs) {
    // A false answer ends the run early. Orders already delivered stay delivered, and the closing
    // message counts only those visited.
    if (!progress.advance()) break;
    // A record that cannot be reached enters none of the four counts, so they can add up to less
    // than the selection: ten chosen with one unreachable give nine.
    if (!orders_->goTo(rec)) continue;
    switch (DeliverOrder(*orders_, date)) {
      case Delivery::kDelivered:
        ++delivered;
        break;
      case Delivery::kAlreadyDelivered:
        ++before;
        break;
      case Delivery::kNotInProduction:
      case Delivery::kInvoiced:
        ++refused;
        break;
      case Delivery::kHeld:
        ++held;
        break;
    }
  }
  progress.close();
  oGrid->refresh();
  pel2dll::InfoMessage("Orders Delivered: " + std::to_string(delivered) + "\nAlready Delivered: " +
                       std::to_string(before) + "\nNot In Production Or Already Invoiced: " + std::to_string(refused) +
                       "\nIn Use - Not Delivered: " + std::to_string(held));
}

void ORDERLIST::CHANGEDATE(bool delivery, bool intoDespatch) {
  const bool yes = pel2dll::CurrentMessageSink().AskDecision(
      delivery ? "Change Delivery and Invoice Date" : "Change Invoice Date",
      delivery ? "Confirm Change Delivery and Invoice Date For Selected Invoice(s)"
               : "Confirm Change Invoice Date For Selected Invoice(s)",
      "Change", "Cancel");
  if (!yes) return;
  const runtime::Date date = GETINVOICEDATE(runtime::Date(), 0);
  // intoDespatch is tested first because CHANGESCHEDULEDATE sets both flags: (true, true) gives
  // kIntoDespatch, (true, false) kDeliveryAndInvoice and (false, false) kInvoice.
  const DateChange kind = intoDespatch ? DateChange::kIntoDespatch
                          : delivery   ? DateChange::kDeliveryAndInvoice
                                       : DateChange::kInvoice;
  // Chosen() is evaluated once, before the first pass, so moving the table inside the loop does
  // not change which orders are visited.
  for (const uint32_t rec : Chosen()) {
    if (orders_->goTo(rec)) (void)ChangeOrderDates(*orders_, kind, date);
  }
}

void ORDERLIST::TRANSFERINVOICE() {
  // The window checks the right itself, not only its menu line.
  if (!didodevo::CHECKSECURITY(kTransferInvoiceRight, true) || orders_->eof()) return;
  // Any amount in PAID, negative ones included, stops the transfer before a client is asked for.
  if (orders_->fieldGet("PAID").number() != 0) {
    pel2dll::WarningMessage(kTransferPaidText);
    return;
  }
  if (const int client = AskTransferClient(peldll::WindowOwner(owner())); client > 0) (void)TransferTo(client);
}

bool ORDERLIST::TransferTo(double clientRef) {
  std::string refusal;
  const bool moved = TransferOrder(*orders_, clientRef, TransferAgeingDate(), &refusal);
  if (!refusal.empty()) pel2dll::WarningMessage(refusal);
  if (moved) {
    orders_->goTop();
    oGrid->refresh();
  }
  return moved;
}

// The tip is built from the current record, so the table goes to the row pointed at and then back.
// Without the return, moving the mouse would change the order that the next command acts on.
// Record 0 and columns of 0 or below have no tip.
QString ORDERLIST::ToolTipGet(uint32_t recno, int column) {
  if (column <= 0 || recno == 0) return {};
  const uint32_t at = orders_->recNo();
  if (!orders_->goTo(recno)) return {};
  const std::string tip = orders_->SHOWCLIENTTOOLTIP(peldll::ModuleID());
  if (at != recno) (void)orders_->goTo(at);
  return QString::fromStdString(tip);
}

void ORDERLIST::TAGPRINTINVOICE() {
  // The selection is read directly and not through Chosen(), which would fall back on the current
  // order: here nothing is printed unless rows are highlighted.
  const std::vector<uint32_t> recs = oGrid->selectedRecnos();
  if (recs.empty()) {
    pel2dll::InfoMessage("No Orders Selected");
  } else {
    (void)gui::Services::shell().ask(kPrintTaggedInvoices, qobject_cast<QWidget*>(peldll::WindowOwner(owner())), recs);
  }
  oGrid->refresh();
}

void ORDERLIST::PRINTDEBTORINVOICE() {
  if (orders_->eof()) return;
  (void)gui::Services::shell().call(kPrintInvoice, static_cast<int>(orders_->fieldGet("ORDER").number()), 1,
                                    peldll::ModuleID());
}

void ORDERLIST::REPINVOICELIST() {
  // The local name hides the member function owner(), hence the this-> in front of the call.
  QObject* owner = peldll::WindowOwner(this->owner());
  // The report reads this list's table and keeps it while it is open.
  (void)gui::Services::shell().call(kOpenInvoiceList, owner, orders_, windowTitle().toStdString());
}

}  // namespace didodevo::orders
