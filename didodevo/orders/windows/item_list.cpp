/*
 * Runs the item list page of an order: it shows the lines of one order in a grid and carries out
 * the commands on those lines and on the order itself. The item table is the page's own, narrowed
 * by tag and scope to the order, while the order header and client are shared with the window
 * around it. A command on the order therefore first calls HoldOrder, which puts the shared header
 * back on the order this page shows. Commands that move or change rows then usually restore the
 * header's position, set the scope again and reload the grid, in that order, because the scope is
 * taken from the header.
 */
#include "didodevo/orders/windows/item_list.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <set>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/check_security.h"
#include "didodevo/orders/common_openers.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/orders/invoice_alteration.h"
#include "didodevo/orders/invoice_balance.h"
#include "didodevo/orders/order_account.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/data/column_number.h"
#include "didodevo/orders/delivery_charge.h"
#include "didodevo/orders/document_services.h"
#include "didodevo/glassselection/windows/weight_calculator.h"
#include "didodevo/orders/item_actions.h"
#include "didodevo/orders/item_actions_tags.h"
#include "didodevo/orders/windows/item_grid.h"
#include "didodevo/orders/windows/item_purchase.h"
#include "didodevo/orders/windows/item_transfer.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_item_totals.h"
#include "didodevo/pricing/windows/service_link_bulk.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/progress.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/grid/grid_column.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

namespace {

bool Ask(const std::string& caption, const std::string& text) {
  return pel2dll::CurrentMessageSink().AskDecision(caption, text, "Continue", "Cancel");
}

// A read of the order's lines that failed (a tag that does not give the
// rows another program changed, damage) is told: the page never shows
// part of an order as the whole of it without a word.
void TellUnread() {
  if (const std::string unread = pel3dll::ReadFailureText(); !unread.empty()) pel2dll::WarningMessage(unread);
}

// The order a page showed is gone from the file (deleted, or its record
// holds another order after a pack): nothing is done to whatever stands there.
std::string OrderGoneText(double order) {
  return "Order " + runtime::NTrim(order) + " Is No Longer On File - Nothing Done";
}

}  // namespace

// lFilterOn starts as the opposite of filterOn because the FILTERTOGGLE call below flips it while
// loading the rows: filterOn true is stored as false and toggled to true, so the page opens on tag
// DORDERF. KeepOrder has to run here as well, since HoldOrder refuses commands as long as
// orderRec_ is 0.
ORDERITEMLIST::ORDERITEMLIST(QObject* owner, didodevo::INVOICE& order, didodevo::CLIENTPARENT* client, bool filterOn)
    : BrowseData(owner, nullptr, {}),
      oItems(std::make_unique<didodevo::DELIVERYLIST>()),
      oOrder(order),
      oClient(client),
      lFilterOn(!filterOn) {
  setObjectName("ORDERITEMLIST");
  setAMenu({2, 1, 4, 13, 994, 321});
  KeepOrder();
  SETITEMBROWSER();
  FILTERTOGGLE();
  connect(oGrid, &grid::GlassGrid::cellClicked, this, [this](grid::GridColumn* c) { CELLCLICK(c); });
  // Enter opens the line, as View does; it never reaches the order
  // window's Save and Exit.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) oGrid->addKeyCommand(QKeySequence(key), [this] { VIEWFORM(); });
  // A digit in the RB/NCR column is the line's tag count, written under the
  // line's lock as a click is; other keys search as in every list.
  oGrid->setCharHandler([this](const QString& text) {
    grid::GridColumn* c = oGrid->getOpenColumn(oGrid->currentColumn());
    if (c && c->fieldName() == "STATRB" && text.size() == 1 && text[0].isDigit()) {
      (void)TagCount(*oItems, text[0].digitValue());
      oGrid->refresh();
      return true;
    }
    return oGrid->KeyChar(text);
  });
}

// The grid belongs to the base class and outlives oItems, which is destroyed as soon as this body
// ends. Detaching it here keeps it from holding a table that is gone.
ORDERITEMLIST::~ORDERITEMLIST() { oGrid->use(nullptr); }

// The top of the item table's scope serves as the memory of which order is shown. If the header
// has moved from order 1200 to 1201, the scope still says 1200, so the page remembers the new
// order, sets the scope and reloads; if the numbers agree, a repaint is enough. A header at end of
// file counts as order -1.
void ORDERITEMLIST::GetData() {
  // The details window may stand on another order now.
  const double order = oOrder.eof() ? -1 : Num(oOrder, "ORDER");
  if (order != oItems->table().scope(xbase::ScopeEnd::kTop).number()) {
    KeepOrder();
    LimitToOrder();
    (void)oItems->goTop();
    oGrid->reload();
    oGrid->goTop();
    // Asked after the reload, so that a failure met while the rows were read is told too.
    TellUnread();
    return;
  }
  Renew();
}

void ORDERITEMLIST::Renew() {
  if (oGrid) oGrid->refresh();
}

// A DELDATE that is blank, or that is not a date at all, counts as not delivered. The type is
// tested before the date is taken.
bool ORDERITEMLIST::Delivered() const {
  const runtime::Value v = oOrder.fieldGet("DELDATE");
  return v.isDate() && !v.date().isBlank();
}

// Record and number are kept together because neither is enough alone: a pack can put another
// order at the same record. An empty header stores 0 for both, which HoldOrder takes as no order.
void ORDERITEMLIST::KeepOrder() {
  orderRec_ = oOrder.eof() ? 0 : oOrder.recNo();
  orderNo_ = orderRec_ == 0 ? 0 : Num(oOrder, "ORDER");
}

// Going to the record again, even when the header already stands there, is what brings in its
// present state before a command judges it. With record 57 and order 1200 kept, the command goes
// on only if record 57 exists, is not deleted and still holds 1200. A page without an order
// returns false without a message; an order that has gone is told.
bool ORDERITEMLIST::HoldOrder() {
  if (orderRec_ == 0) return false;
  if (oOrder.goTo(orderRec_) && !oOrder.eof() && !oOrder.deleted() && Num(oOrder, "ORDER") == orderNo_) return true;
  pel2dll::WarningMessage(OrderGoneText(orderNo_));
  return false;
}

// Both ends of the scope take the same number, so order 1200 gives the lines keyed 1200 alone. The
// number is read from wherever the header stands, so a caller that may have moved the header must
// bring it back first. No row is chosen here: callers follow with goTop or goTo.
void ORDERITEMLIST::LimitToOrder() {
  const double order = oOrder.eof() ? -1 : Num(oOrder, "ORDER");
  (void)oItems->setOrder(lFilterOn ? "DORDERF" : "DORDER");
  (void)oItems->table().setScope(xbase::ScopeEnd::kTop, runtime::Value(order));
  (void)oItems->table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(order));
}

void ORDERITEMLIST::SetMenu(const std::vector<int>& codes) {
  // The base class sets the menu first and the check marks are then put on it. Under an owner that
  // is not an ORDERDETAILS window the cast gives null and the marks are left alone.
  peldll::BrowseData::SetMenu(codes);
  if (auto* window = qobject_cast<ORDERDETAILS*>(owner())) window->SetCheckMenuStates();
}

// A filled PRINTEDC date is what switches the production columns on. The column set is fixed at
// the moment of this call, so commands that may fill that date call it again afterwards.
void ORDERITEMLIST::SETITEMBROWSER() {
  const runtime::Value printed = oOrder.fieldGet("PRINTEDC");
  const bool production = printed.isDate() && !printed.date().isBlank();
  ORDERITEMBROWSER(*oGrid, *oItems, CurrentSwitches(false, false, production), {}, {321, 13});
}

// Notifications are held back while tag, scope and position change, so the grid does not follow
// the table through the half-changed states; the reload then shows the result once. A caller that
// needs a certain state sets lFilterOn to the opposite before calling.
void ORDERITEMLIST::FILTERTOGGLE() {
  oGrid->suspendNotification();
  lFilterOn = !lFilterOn;
  LimitToOrder();
  (void)oItems->goTop();
  oGrid->resetNotification();
  oGrid->reload();
  oGrid->goTop();
  TellUnread();
}

namespace {

// An order that came electronically waits for a user to check it.
bool InternetUnchecked(didodevo::INVOICE& order) {
  const runtime::Value v = order.fieldGet("INTERNET");
  if (v.isText() && v.text() == "Internet") {
    pel2dll::WarningMessage("Cannot Print - Internet Order Not Checked");
    return true;
  }
  return false;
}

}  // namespace

void ORDERITEMLIST::PUTINTOPRODUCTION() {
  // HoldOrder stands first so that the internet check reads the header it has just fetched, not a
  // row the header happened to be on.
  if (!HoldOrder() || InternetUnchecked(oOrder)) return;
  const runtime::Value printed = oOrder.fieldGet("PRINTEDC");
  if (printed.isDate() && !printed.date().isBlank()) {
    pel2dll::WarningMessage("Order Already In Production");
    return;
  }
  // Every line, components included, goes into production.
  lFilterOn = true;
  // The toggle turns the true set above into false, so the table goes to tag DORDER whatever the
  // filter was before.
  FILTERTOGGLE();
  (void)gui::Services::shell().call(kPutIntoProduction, qobject_cast<QWidget*>(peldll::WindowOwner(this)),
                                    static_cast<int>(Num(oOrder, "ORDER")));
  (void)oOrder.goTo(oOrder.recNo());
  // The header was read again just above because the service may have changed the order. Only with
  // the fresh PRINTEDC can the grid gain its production columns here.
  SETITEMBROWSER();
}

void ORDERITEMLIST::PRINTCUTTINGTICKET() {
  if (!HoldOrder() || InternetUnchecked(oOrder)) return;
  lFilterOn = true;
  FILTERTOGGLE();
  (void)gui::Services::shell().call(kPrintDocket, qobject_cast<QWidget*>(peldll::WindowOwner(this)),
                                    static_cast<int>(Num(oOrder, "ORDER")));
  (void)oOrder.goTo(oOrder.recNo());
  SETITEMBROWSER();
}

void ORDERITEMLIST::PRINTINVOICE() {
  if (!HoldOrder() || InternetUnchecked(oOrder)) return;
  (void)gui::Services::shell().call(kPrintOrderInvoice, qobject_cast<QWidget*>(peldll::WindowOwner(this)),
                                    static_cast<int>(Num(oOrder, "ORDER")));
}

void ORDERITEMLIST::PRINTLABELS() {
  // labels_ still being set means the last label window exists, and a second one is not opened
  // beside it.
  if (oItems->eof() || labels_ || !HoldOrder()) return;
  const uint32_t current = oItems->recNo();
  // The selection is copied into a set before the table moves, and without a selection the current
  // line stands for it. If records 9 and 4 were clicked in that order and the list shows 4 before
  // 9, the walk below hands on 4, 9. The walk moves the table, so the current record is noted
  // first and restored before the grid listens again.
  const std::vector<uint32_t>& picked = oGrid->selectedRecnos();
  const std::set<uint32_t> chosen =
      picked.empty() ? std::set<uint32_t>{current} : std::set<uint32_t>(picked.begin(), picked.end());
  // The labels follow the rows as the list shows them, not the clicks.
  std::vector<uint32_t> recs;
  oGrid->suspendNotification();
  for ((void)oItems->goTop(); !oItems->eof(); (void)oItems->skip())
    if (chosen.count(oItems->recNo()) > 0) recs.push_back(oItems->recNo());
  (void)oItems->goTo(current);
  oGrid->resetNotification();
  labels_ = gui::Services::shell()
                .ask(kOpenLabelPrint, qobject_cast<QWidget*>(peldll::WindowOwner(this)),
                     static_cast<int>(Num(oOrder, "ORDER")), recs, current)
                .value_or(nullptr);
}

void ORDERITEMLIST::CELLCLICK(grid::GridColumn* column) {
  if (column && column->fieldName() == "STATRB" && !oItems->eof()) {
    TAGITEM();
  }
}

// A completed order is left as it is. For others the re-total works through the item table, so the
// row is noted beforehand, and the scope is set again before going back to it. The account message
// waits until the grid shows the new figures.
void ORDERITEMLIST::BALANCEORDER() {
  if (!HoldOrder()) return;
  const runtime::Value done = oOrder.fieldGet("COMPLETED");
  if (done.isLogic() && done.logic()) {
    pel2dll::InfoMessage("Invoice Locked - Cannot Balance.  Unlock, Then Balance.");
    return;
  }
  didodevo::DELSERV services;
  const uint32_t at = oItems->recNo();
  // A re-total that changes the order's value moves its account with it.
  std::string told;
  (void)RetotalOrder(*oItems, oOrder, &services, oClient, true, nullptr, &told);
  LimitToOrder();
  (void)oItems->goTo(at);
  oOrder.notify(xbase::kNotifyRecordChange);
  Renew();
  if (!told.empty()) pel2dll::InfoMessage(told);
}

void ORDERITEMLIST::SELECTEDTOTALS() {
  // The dialog sums by moving the grid's table: the list stays where it was.
  const uint32_t at = oItems->recNo();
  auto* dialog = new ORDERITEMTOTALS(peldll::WindowOwner(this), *oGrid);
  (void)oItems->goTo(at);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
  totals_ = dialog;
}

void ORDERITEMLIST::DELIVERYCHARGE() {
  if (!HoldOrder()) return;
  if (!DELIVERYCHARGEADD(oOrder, oClient)) return;
  oOrder.notify(xbase::kNotifyRecordChange);
  Renew();
}

void ORDERITEMLIST::SERVICEBULK() {
  if (!HoldOrder()) return;
  if (Delivered()) {
    pel2dll::WarningMessage("Order Delivered - Cannot Add Bulk Services");
    return;
  }
  // bulk_ is a QPointer and the form deletes itself on close, so it turns null by itself: while
  // the form is open a second call does nothing, and afterwards the command works again.
  if (oItems->eof() || bulk_) return;
  // Told once here; each item's change judges the order again as it holds it.
  if (const std::string refusal = PrintedInvoiceRefusal(oOrder); !refusal.empty()) {
    pel2dll::WarningMessage(refusal);
    return;
  }
  // The service table is a member, not a local, because show() returns at once and the form goes
  // on using the table after this method has ended. The same holds for the other tables and the
  // callbacks in the context: they point into this page, which has to live as long as the form
  // uses them.
  if (!bulkLines_) bulkLines_ = std::make_unique<didodevo::DELSERV>();
  (void)bulkLines_->setOrder("DELSERV");
  didodevo::pricing::BulkContext c;
  c.lines = &bulkLines_->table();
  c.item = &oItems->table();
  c.header = &oOrder.table();
  // A client at end of file is passed as null, so the form is not given an empty client row as if
  // it were the order's client.
  c.client = oClient && !oClient->eof() ? &oClient->table() : nullptr;
  c.selected = oGrid->selectedRecnos();
  if (c.selected.empty()) c.selected.push_back(oItems->recNo());
  c.listRows = static_cast<uint32_t>(oItems->table().keyCount());
  // Evaluated when the form calls it, so it gives the glass of the line the item table stands on
  // at that moment, not of the line current when the form was opened.
  c.glassOf = [this] { return didodevo::pricing::ItemGlass{oItems->STOCKTHICKMM(), oItems->DETECTLAMI()}; };
  // Each item's change re-totals the order and moves the account that pays
  // for it by what the order's value moved (booked, or the invoice's figure).
  ValueMoveHooks moving = MoveAccountWith(oOrder, oClient, [this](pel3dll::ScopedChange& change) {
    return INVOICEBALANCE(*oItems, oOrder, bulkLines_.get(), true, false, &change);
  });
  c.account = moving.account;
  c.retotal = std::move(moving.retotal);
  c.book = std::move(moving.book);
  auto* form = new didodevo::pricing::SERVICELINKFORMBULK(peldll::WindowOwner(this), std::move(c));
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->setWindowModality(Qt::ApplicationModal);
  // The order's totals follow the services added or taken off.
  connect(form, &QDialog::finished, this, [this] {
    (void)oItems->goTop();
    // BALANCEORDER holds the order again by itself, which matters because the header may have
    // moved while the form was open.
    BALANCEORDER();
    oGrid->goTop();
  });
  form->show();
  bulk_ = form;
}

// Permission is judged once for the whole selection, from the user's level, the order's state, the
// module and the setting; a refusal stops the command before the question is put. Without a
// selection the current line is the one deleted.
void ORDERITEMLIST::DELETERECORD() {
  if (oItems->eof() || !HoldOrder()) return;
  const OrderState state = StateOf(oOrder);
  const char level = ItemDeleteLevel(didodevo::GETITEMDELETE(), didodevo::CHECKSECURITY(kRightDeleteProcessed, false));
  const std::string refusal = ItemDeleteRefusal(level, state, peldll::ModuleID(), didodevo::GETOEITEMDELETE());
  if (!refusal.empty()) {
    pel2dll::WarningMessage(refusal);
    return;
  }
  std::vector<uint32_t> recs = oGrid->selectedRecnos();
  if (recs.empty()) recs.push_back(oItems->recNo());
  if (!pel2dll::CurrentMessageSink().AskDecision("Delete Record(s)", "Confirm Delete Highlighted Item(s)?", "Delete",
                                                 "Cancel"))
    return;
  didodevo::DELSERV services;
  oGrid->suspendNotification();
  // Record numbers stay valid while rows drop out of the list, which positions would not; a record
  // that can no longer be reached is passed over. The tests for the stock question run from left
  // to right, so a payment line (PAYREF not 0) or a line with no pieces out is deleted without
  // asking. The second goTo puts the table back on the line before the delete, which works on the
  // current row.
  for (uint32_t rec : recs) {
    if (!oItems->goTo(rec) || oItems->eof()) continue;
    // Asked only where the line's own usage records show pieces out of
    // stock; what goes back is what they show as the delete holds the line.
    const bool giveBack =
        Num(*oItems, "PAYREF") == 0 && LinePiecesOut(*oItems) > 0 &&
        pel2dll::CurrentMessageSink().AskDecision("Return Stock", "Confirm Return Stock Size To Stock?", "Return", "");
    (void)oItems->goTo(rec);
    (void)DELETEORDERITEM(oOrder, oClient, services, *oItems, giveBack);
  }
  // The highlighted records may now be deleted, so the selection is dropped before a later command
  // can take it up.
  oGrid->selectNone();
  LimitToOrder();
  (void)oItems->goTop();
  oGrid->resetNotification();
  oOrder.notify(xbase::kNotifyRecordChange);
  oGrid->reload();
  oGrid->goTop();
}

void ORDERITEMLIST::CANCELORDER() {
  if (!HoldOrder()) return;
  const double number = Num(oOrder, "ORDER");
  // The order is held a second time because the question can stay open for long, and the header
  // may move or the order be changed meanwhile. The second HoldOrder runs only after a yes, and
  // the refusal below is then judged on the state as it is at that point.
  if (!Ask("Order Cancel", "Confirm Delete Selected All Item(s) And Cancel Order : " + runtime::NTrim(number)) ||
      !HoldOrder())
    return;
  const std::string refusal = CancelRefusal(number, StateOf(oOrder));
  if (!refusal.empty()) {
    pel2dll::WarningMessage(refusal);
    return;
  }
  oGrid->suspendNotification();
  (void)CancelOrder(oOrder, oClient, *oItems);
  LimitToOrder();
  (void)oItems->goTop();
  oGrid->resetNotification();
  oOrder.notify(xbase::kNotifyRecordChange);
  oGrid->reload();
  oGrid->goTop();
}

void ORDERITEMLIST::ORDERCOPY() {
  if (!HoldOrder()) return;
  const double number = Num(oOrder, "ORDER");
  if (!Ask("Order Copy", "Confirm Create A Copy Of Order : " + runtime::NTrim(number)) || !HoldOrder()) return;
  if (StateOf(oOrder).cutting) {
    pel2dll::WarningMessage("Order In Production - Cannot Copy");
    return;
  }
  // Copying may leave the header on another record. It goes back to the source order before
  // LimitToOrder reads its number, or the page would show the lines of the wrong order. A result
  // of 0 means no copy was made, and nothing is announced.
  const uint32_t at = oOrder.recNo();
  const int64_t copy = CopyOrder(oOrder, *oItems, oClient);
  (void)oOrder.goTo(at);
  LimitToOrder();
  (void)oItems->goTop();
  oGrid->reload();
  if (copy != 0) pel2dll::InfoMessage("Order : " + runtime::NTrim(static_cast<double>(copy)) + " Created.");
}

void ORDERITEMLIST::ORDERRESCHEDULE() {
  if (!HoldOrder()) return;
  const std::string refusal = RescheduleRefusal(StateOf(oOrder));
  if (!refusal.empty()) {
    // rfind with position 0 matches at the start only, so this is a prefix test: a refusal
    // beginning with "Cutting" is shown as information, any other as a warning.
    if (refusal.rfind("Cutting", 0) == 0) {
      pel2dll::InfoMessage(refusal);
    } else {
      pel2dll::WarningMessage(refusal);
    }
    return;
  }
  oGrid->suspendNotification();
  (void)RescheduleOrder(oOrder, oClient, *oItems);
  LimitToOrder();
  (void)oItems->goTop();
  oGrid->resetNotification();
  oGrid->reload();
  oGrid->goTop();
}

void ORDERITEMLIST::TRANSFERITEM() {
  if (!HoldOrder()) return;
  // The highlighted lines move, and only they: none makes no order.
  std::vector<uint32_t> recs = oGrid->selectedRecnos();
  if (recs.empty()) {
    pel2dll::WarningMessage(kNoItemsToTransferText);
    return;
  }
  ITEMTRANSFER dialog(this, {"Transfer Selected Item(s) To Another Invoice", "Invoice Number - 0 = New Invoice:"});
  dialog.exec();
  // A negative result ends the command with nothing moved, while 0 is a valid answer and asks for
  // a new invoice. The order is held again because the dialog let time pass.
  if (dialog.NRESULT < 0 || !HoldOrder()) return;
  const uint32_t at = oOrder.recNo();
  ChargeChange charge;
  const int64_t to = TransferItems(oOrder, *oItems, recs, dialog.NRESULT, &charge);
  (void)oOrder.goTo(at);
  LimitToOrder();
  (void)oItems->goTop();
  oGrid->selectNone();
  oGrid->reload();
  oOrder.notify(xbase::kNotifyRecordChange);
  if (to != 0) pel2dll::InfoMessage(TransferredText(to, charge));
}

void ORDERITEMLIST::TRANSFERPURCHASEORDER() {
  if (oItems->eof() || !HoldOrder()) return;
  // An unanswered request, as when nothing offers the service, gives 0 just as a choice of none
  // does, and the command ends. The page passes itself along so that the dialog can reach it, for
  // instance to set the supplier through SUPPLIERPUT; nSupplier is read only after the dialog.
  const int choice = gui::Services::shell().ask(kChoosePurchaseOrder, peldll::WindowOwner(this), this).value_or(0);
  if (choice == 0) return;
  std::vector<uint32_t> recs = oGrid->selectedRecnos();
  if (recs.empty()) recs.push_back(oItems->recNo());
  oGrid->suspendNotification();
  const PurchaseTransfer done = TransferToPurchaseOrder(oOrder, *oItems, recs, choice, nSupplier);
  oGrid->resetNotification();
  oGrid->refresh();
  if (done.number != 0)
    pel2dll::InfoMessage("Item(s) Transferred To Purchase Order: " + runtime::NTrim(static_cast<double>(done.number)));
}

// The progress runs from 1 to the number of lines, with a lone current line as a run of one. The
// answer of Advance is handed back to the walk, which is how the progress window can stop it. The
// grid listens again before it is refreshed.
void ORDERITEMLIST::OPTIMISEORDER() {
  if (oItems->eof() || !HoldOrder()) return;
  std::vector<uint32_t> recs = oGrid->selectedRecnos();
  if (recs.empty()) recs.push_back(oItems->recNo());
  peldll::Progress progress(qobject_cast<QWidget*>(peldll::WindowOwner(this)), 1, static_cast<int>(recs.size()),
                            "Optimising");
  progress.Show();
  oGrid->suspendNotification();
  (void)OptimiseLines(oOrder, *oItems, recs, [&progress] { return progress.Advance(); });
  oGrid->resetNotification();
  progress.close();
  oGrid->refresh();
}

void ORDERITEMLIST::TAGITEM() {
  TagItem(*oItems, Delivered());
  oGrid->followServer();
  oGrid->refresh();
}

void ORDERITEMLIST::TAGNONE() {
  TagAll(*oItems, false);
  oGrid->goTop();
  oGrid->refresh();
}

void ORDERITEMLIST::TAGALL() {
  TagAll(*oItems, true);
  oGrid->goTop();
  oGrid->refresh();
}

// The five NCR and rebatch menu commands meet here and differ only in their symbol. Symbol and
// delivery state together decide between tagging one line, tagging them all and showing a message;
// any other outcome does nothing.
void ORDERITEMLIST::TagMenu(const char* symbol) {
  const TagVariant v = TagMenuVariant(symbol, Delivered());
  switch (v.action) {
    case TagAction::kTagItem:
      TAGITEM();
      break;
    case TagAction::kTagAll:
      TAGALL();
      break;
    case TagAction::kTell:
      pel2dll::InfoMessage(v.message);
      break;
  }
}

// The count runs over the rows in the table's present tag and scope, so while component lines are
// hidden a tag on one of them does not count. One line with PROV true is enough to open the form.
// The table returns to its row first, since the form receives this page and its item table.
void ORDERITEMLIST::TAGNCR() {
  const uint32_t at = oItems->recNo();
  int tagged = 0;
  for (bool more = oItems->goTop(); more && !oItems->eof(); more = oItems->skip(1)) {
    const runtime::Value v = oItems->fieldGet("PROV");
    if (v.isLogic() && v.logic()) ++tagged;
  }
  (void)oItems->goTo(at);
  if (tagged == 0) {
    pel2dll::InfoMessage("Cannot Create NCR - No Items Tagged");
    return;
  }
  (void)gui::Services::shell().call(kOpenListNcr, *this);
}

void ORDERITEMLIST::WEIGHTCALC() {
  if (oItems->eof()) return;
  auto* calc = new didodevo::glassselection::WEIGHTCALCULATOR(qobject_cast<QWidget*>(peldll::WindowOwner(this)));
  calc->setAttribute(Qt::WA_DeleteOnClose);
  // Length, width and pieces lose any fraction in the cast to whole numbers: 1200.5 is passed as
  // 1200.
  calc->VALUESSET(static_cast<int>(Num(*oItems, "LENGTH")), static_cast<int>(Num(*oItems, "WIDTH")),
                  oItems->STOCKTHICKMM(), static_cast<int>(Num(*oItems, "PIECES")));
  calc->setWindowModality(Qt::ApplicationModal);
  calc->show();
  calculator_ = calc;
}

void ORDERITEMLIST::TAGUP() {
  TagUpDown(*oItems, true);
  oGrid->refresh();
}

void ORDERITEMLIST::TAGDOWN() {
  TagUpDown(*oItems, false);
  oGrid->refresh();
}

void ORDERITEMLIST::DISPLAYTAB(bool newItem, int page) {
  // Only an existing item needs a current row; a new one can be opened on an empty list.
  if (!newItem && oItems->eof()) return;
  (void)gui::Services::shell().call(kOpenListItem, *this, newItem, page);
}

void ORDERITEMLIST::ADDRECORD() {
  // Without the right to order prices the command does nothing and gives no message; VIEWFORM does
  // the same.
  if (didodevo::USERORDERPRICE()) DISPLAYTAB(true, 1);
}

void ORDERITEMLIST::VIEWFORM() {
  if (!didodevo::USERORDERPRICE() || oItems->eof()) return;
  // A payment line opens its payment, not an item window.
  if (const double payRef = Num(*oItems, "PAYREF"); payRef != 0) {
    (void)gui::Services::shell().call(kOpenPayment, static_cast<QObject*>(this), payRef, Browser(),
                                      static_cast<xbase::DataServer*>(client()));
    return;
  }
  DISPLAYTAB(false, 1);
}

void ORDERITEMLIST::SKIPNEXT() {
  (void)oItems->table().commit();
  // The item table's pending changes are committed before the move to the next line.
  skipnext();
}

}  // namespace didodevo::orders
