/*
 * Fills and runs the tabbed window of one order: a band of labels and buttons over tab pages that
 * are made by id. The window keeps an order table and a client table of its own, and the pages it
 * makes work on those same tables, so a move or a write by one is seen by the others. GetData
 * repaints the band from the two tables and is called again after a command has written. Saving
 * starts in ApplyButton and goes one of three ways: a new order is created, an order whose
 * minimum-value exclusion changed is re-totalled in one change, or the base window saves the
 * pages. ACTION is set while the order is not yet created and makes several methods return early.
 */
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/details_band.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QSizePolicy>
#include <QVBoxLayout>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/check_security.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/orders/delivery_charge.h"
#include "didodevo/orders/invoice_balance.h"
#include "didodevo/orders/order_account.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/orders/windows/order_files.h"
#include "didodevo/orders/windows/order_form.h"
#include "didodevo/orders/windows/item_list.h"
#include "didodevo/orders/windows/order_history.h"
#include "didodevo/orders/windows/order_notes.h"
#include "didodevo/orders/order_rules.h"
#include "didodevo/orders/windows/order_status.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/decision.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/window_services.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

namespace {

// A field that holds no number counts as 0, so a reference that is blank and one that is zero are
// treated alike by the callers.
double NumOf(const runtime::Value& v) { return v.isNumber() ? v.number() : 0; }

// The window's own order table, on the order the opener's stands on: found
// by its record number and checked by its number. A list that moves,
// filters or refreshes its table never moves what the window shows or
// what its commands act on.
std::unique_ptr<didodevo::INVOICE> OwnOrderTable(const std::shared_ptr<didodevo::INVOICE>& opener) {
  auto own = std::make_unique<didodevo::INVOICE>();
  if (!opener || !opener->isOpen() || opener->eof() || !own->isOpen()) return own;
  // The opener's table is only read here and stays where it stands; both values are taken before
  // the new table is moved.
  const uint32_t record = opener->recNo();
  const double order = NumOf(opener->fieldGet("ORDER"));
  // The record number alone is not enough. With the opener on record 120 and order 5001, record
  // 120 is accepted here only if it also holds 5001; if it holds 5002, the search by number
  // follows.
  if (own->goTo(record) && !own->eof() && NumOf(own->fieldGet("ORDER")) == order) return own;
  // Not there (a pack renumbered the rows): by its number, else on no order.
  if (own->setOrder("IORDER")) (void)own->seek(runtime::Value(order));
  return own;
}

// Day, month and year with leading zeros: 5 March 2024 gives 05/03/2024. A blank date or another
// type gives an empty text, and SetButtonsForTab counts on that to tell whether the invoice was
// printed.
QString DateText(const runtime::Value& v) {
  if (!v.isDate() || v.date().isBlank()) return {};
  const runtime::Date d = v.date();
  return QString("%1/%2/%3").arg(d.day(), 2, 10, QChar('0')).arg(d.month(), 2, 10, QChar('0')).arg(d.year());
}

// Fixed to two decimals with no thousands separator: 1234.5 shows as 1234.50.
QString Money(double v) { return QString::number(v, 'f', 2); }

QLabel* Shown(QWidget* parent, const char* name) { return BandValue(parent, name); }

// The order's one record under a lock, with what writes into it.
template <class Write>
bool ChangeOrder(didodevo::INVOICE& orders, uint32_t record, int notify, Write write) {
  // Record 0 means nothing is loaded. The table is moved only when it stands elsewhere, since a
  // page sharing it may have moved it; writing without this could reach another order.
  if (record == 0 || (orders.recNo() != record && !orders.goTo(record))) return false;
  pel2dll::RecordEdit edit(orders, pel2dll::EditMode::kLock);
  if (!edit) return false;
  // The caller's write runs once the lock is held, and the commit is reached only when that write
  // returned true.
  if (!write(edit)) return false;
  return edit.commit(notify);
}

}  // namespace

// The base receives the private table and orders_ is fetched back from it, so both work on one
// table. In the body the order counts: client_ must exist before a page is made, as CreatePage
// hands it on, and the labels and buttons must exist before GetData writes to them.
ORDERDETAILS::ORDERDETAILS(QObject* owner, std::shared_ptr<didodevo::INVOICE> orders, bool newOrder, int page,
                           double clientRef, peldll::BBROWSERCOLORBASE* callerBrowser)
    : TabDataWindow(owner, OwnOrderTable(orders), {newOrder, page}, callerBrowser),
      orders_(OwnTable<didodevo::INVOICE>()) {
  setWindowTitle("Order Details");
  SetCaption("Order Details");
  client_ = std::make_unique<didodevo::CLIENTPARENT>();
  (void)client_->setOrder("CLREF");
  // A reference of 0 means the caller named no client; for an existing order GetData then finds
  // the client from the order's CLIENTREF.
  if (clientRef != 0) (void)client_->SEEKCLIENT(clientRef);

  auto* band = new QGridLayout;
  // A caption keeps its whole width whatever its fields ask: the fields'
  // columns give way first.
  const auto label = [this](const char* t) {
    auto* l = new peldll::PelFixedText(this, QString::fromLatin1(t));
    l->setMinimumWidth(l->sizeHint().width());
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return l;
  };
  MSEARCHNAME = Shown(this, "MSEARCHNAME");
  MTELEPHONE = Shown(this, "MTELEPHONE");
  NCRLABEL = new QLabel(this);
  NCRLABEL->setObjectName("NCRLABEL");
  band->addWidget(MSEARCHNAME, 0, 0, 1, 2);
  band->addWidget(MTELEPHONE, 0, 2, 1, 2);
  band->addWidget(NCRLABEL, 0, 4);
  MINVDATE = Shown(this, "MINVDATE");
  MPRINTEDC = Shown(this, "MPRINTEDC");
  MTOBEDEL = Shown(this, "MTOBEDEL");
  MDELDATE = Shown(this, "MDELDATE");
  MPRINTEDI = Shown(this, "MPRINTEDI");
  MORDER = Shown(this, "MORDER");
  USERID = Shown(this, "USERID");
  CHECKED = Shown(this, "CHECKED");
  INTERNET = Shown(this, "INTERNET");
  MCUSTORDNO = Shown(this, "MCUSTORDNO");
  MAVAILABLECREDIT = Shown(this, "MAVAILABLECREDIT");
  MDELIVCHG = Shown(this, "MDELIVCHG");
  MCOST = Shown(this, "MCOST");
  MSTAX = Shown(this, "MSTAX");
  MPAID = Shown(this, "MPAID");
  MBAL = Shown(this, "MBAL");
  MROUNDING = Shown(this, "MROUNDING");
  // Made apart from the label helper and kept as a member, because its text changes for an order
  // charged by percentage.
  DELLABEL = new peldll::PelFixedText(this, "Delivery");
  DELLABEL->setObjectName("DELLABEL");
  const std::vector<std::pair<QWidget*, QWidget*>> dates = {{label("Order Created:"), MINVDATE},
                                                            {label("Into Production:"), MPRINTEDC},
                                                            {label("To Be Delivered By:"), MTOBEDEL},
                                                            {label("Order Delivered:"), MDELDATE},
                                                            {label("Invoice Printed:"), MPRINTEDI}};
  const std::vector<std::pair<QWidget*, QWidget*>> people = {{label("Order:"), MORDER},
                                                             {label("Sales:"), USERID},
                                                             {label("Checked By:"), CHECKED},
                                                             {label("Internet:"), INTERNET},
                                                             {label("Customer Order No:"), MCUSTORDNO}};
  const std::vector<std::pair<QWidget*, QWidget*>> money = {{label("Available Credit:"), MAVAILABLECREDIT},
                                                            {DELLABEL, MDELIVCHG},
                                                            {label("Debit:"), MCOST},
                                                            {label("Tax:"), MSTAX},
                                                            {label("Credit:"), MPAID}};
  // Row 0 is taken by the client's name, telephone and the NCR mark, so the columns start at row
  // 1. The returned row is where the balance line goes.
  const int row = PlaceBandColumns(band, 1, dates, people, money);
  band->addWidget(label("Balance:"), row, 4);
  band->addWidget(MBAL, row, 5);
  band->addWidget(MROUNDING, row, 6);
  lockButton = BandButton(this, "Lock", "LOCKBUTTON");
  filterButton = BandButton(this, "Filter Off", "FILTERBUTTON",
                            "Filter/Unfilter (Show/Hide) stock components.  e.g. IGU components.");
  roundButton = BandButton(this, "Round To 5", "ROUNDBUTTON", "Round the balance to the nearesat 5 cents.");
  transferButton = BandButton(this, "Transfer Item(s) To Purchase Order", "TRANSFERBUTTON",
                              "Transfer Selected Items To A Purchase Order");
  // The button block starts at row 0 and spans row + 1 rows, which takes it down to the balance
  // line: with row 6 it covers rows 0 to 6.
  band->addLayout(BandButtons({lockButton, filterButton, roundButton, transferButton}), 0, 7, row + 1, 1);
  for (int column : {1, 3, 5}) band->setColumnStretch(column, 1);
  // Index 0 puts the band above whatever the base has already laid out.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertLayout(0, band);
  connect(lockButton, &QPushButton::clicked, this, &ORDERDETAILS::LOCKBUTTON);
  connect(filterButton, &QPushButton::clicked, this, &ORDERDETAILS::FILTERBUTTON);
  connect(roundButton, &QPushButton::clicked, this, &ORDERDETAILS::ROUNDBUTTON);
  connect(transferButton, &QPushButton::clicked, this, &ORDERDETAILS::TRANSFERBUTTON);
  // Both stay hidden until SetButtonsForTab finds the Items page selected.
  transferButton->hide();
  filterButton->hide();

  // Code 327 only while the order waits as an internet order.
  const bool internet = !newOrder && !orders_->eof() &&
                        runtime::Trim(orders_->fieldGet("INTERNET").isText() ? orders_->fieldGet("INTERNET").text()
                                                                             : std::string()) == "Internet";
  // The second value is the page's id, not its position: History is the fifth tab but has id 6.
  // Pages therefore have to be looked up by id, as form() and FILTERBUTTON do.
  SetATab({{"Details", kDetailsPage, "ORDERFORM", true, {}},
           {"Items", kItemsPage, "ORDERITEMLIST", false, {2, 1, 4, 13, 994, 321, internet ? 327 : 0}},
           {"Status", kStatusPage, "ORDERSTATUS", false, {}},
           {"Files Attached", kFilesPage, "CLIENTSCAN", false, {4, 1, 2, 996}},
           {"History", kHistoryPage, "ORDERHISTORY", false, {4, 2, 1}},
           {"Order Notes", kNotesPage, "CLIENTNOTES", true, {}}},
          true);
  // The order prints from any of its pages, as from its Items.
  SetRecordCommands({{"PRINTCUTTINGTICKET", kItemsPage}, {"PRINTINVOICE", kItemsPage}});
  AddDummies();
  PostInit();
  setAcceptDrops(true);
  saveExitButton()->setDefault(true);
  // The Optimising Assistant changes no order from here.
  if (peldll::ModuleID() == kModuleOptimising) SaveNothingHere();
  // Needs the tabs in place, since for an existing order it ends in SetButtonsForTab. For a new
  // order it fills in just the client's name and telephone.
  GetData();
  // A DELCHGPC of 7.5 turns the caption into "Percentage @ 7.5%"; with other charge types it stays
  // "Delivery".
  if (!newOrder && orders_->fieldGet("DELCHGTYPE").isNumber() && NumOf(orders_->fieldGet("DELCHGTYPE")) == 4) {
    DELLABEL->setText(QString("Percentage @ %1%").arg(NumOf(orders_->fieldGet("DELCHGPC"))));
  }
}

ORDERDETAILS::~ORDERDETAILS() = default;

// Null when there is no Details page or it is not an ORDERFORM, so callers test the result before
// using it.
ORDERFORM* ORDERDETAILS::form() const { return qobject_cast<ORDERFORM*>(pageOfId(kDetailsPage)); }

// SelectTab takes no argument: SETTAB carries the wanted page id to it, and SetButtonsForTab later
// decides by the same field.
void ORDERDETAILS::ShowPage(int page) {
  SETTAB = page;
  SelectTab();
}

// Reads the record the window's table stands on at that moment, so the table has to be on the
// order first. A column without a number gives 0.
double ORDERDETAILS::Num(const char* column) const { return NumOf(orders_->fieldGet(column)); }

// Qt delivers a drop only after the drag was accepted here. It is accepted when the files page is
// selected and at least one local file is carried; otherwise the base decides.
void ORDERDETAILS::dragEnterEvent(QDragEnterEvent* event) {
  if (qobject_cast<CLIENTSCAN*>(currentPage()) && !DroppedFiles(event->mimeData()).empty()) {
    event->acceptProposedAction();
    return;
  }
  TabDataWindow::dragEnterEvent(event);
}

void ORDERDETAILS::dropEvent(QDropEvent* event) {
  auto* files = qobject_cast<CLIENTSCAN*>(currentPage());
  const std::vector<std::string> dropped = DroppedFiles(event->mimeData());
  if (files == nullptr || dropped.empty()) return TabDataWindow::dropEvent(event);
  // The drop counts as taken before the files are filed, whatever number of them DROP then manages
  // to file.
  event->acceptProposedAction();
  (void)files->DROP(dropped);
}

// The tables are passed by reference or pointer, not copied, so a page that moves the order table
// moves it for the band and the commands too. That is why the writing methods go back to the
// loaded record first. An id without a case gives null.
peldll::PelDataWindow* ORDERDETAILS::CreatePage(const peldll::TabEntry& entry) {
  switch (entry.id) {
    case kDetailsPage:
      return new ORDERFORM(peldll::PageOf(this), client_.get(), ACTION);
    case kItemsPage:
      return new ORDERITEMLIST(this, *orders_, client_.get(), didodevo::GETOEFILTER());
    case kStatusPage:
      return new ORDERSTATUS(peldll::PageOf(this));
    case kFilesPage:
      return new CLIENTSCAN(this, *orders_, client_.get());
    case kHistoryPage:
      return new ORDERHISTORY(this, *orders_, *client_);
    case kNotesPage:
      return new CLIENTNOTES(peldll::PageOf(this));
    default:
      return nullptr;
  }
}

void ORDERDETAILS::GetData() {
  // The client is looked up only when the order names another one than the client table stands on.
  // A new order keeps the client the constructor found, as it has no stored CLIENTREF to follow.
  if (!orders_->eof() && !ACTION && Num("CLIENTREF") != NumOf(client_->fieldGet("CLIENTREF"))) {
    (void)client_->SEEKCLIENT(Num("CLIENTREF"));
  }
  const auto text = [](const runtime::Value& v) {
    return QString::fromStdString(runtime::Trim(v.isText() ? v.text() : std::string()));
  };
  // With no client found the name and telephone are emptied, so those of an earlier client do not
  // remain.
  MSEARCHNAME->setText(client_->eof() ? QString()
                                      : QString::fromStdString(runtime::Proper(
                                            runtime::AllTrim(text(client_->fieldGet("SEARCHNAME")).toStdString()))));
  MTELEPHONE->setText(client_->eof() ? QString() : text(client_->fieldGet("TELEPHONE1")));
  // An order not yet created has no fields to show and nothing to lock. CreateNewOrder clears
  // ACTION before it calls this again, and the rest of the band is filled then.
  if (ACTION) {
    lockButton->hide();
    return;
  }
  if (orders_->eof()) return;
  DISPLAYBALANCE();
  // Without the order-price right no amount shows, the top-up neither.
  MROUNDING->setText(didodevo::USERORDERPRICE() ? Money(Num("ROUNDING")) : QString());
  MCUSTORDNO->setText(text(orders_->fieldGet("CUSTORDNO")));
  MORDER->setText(QString::fromStdString(runtime::NTrim(Num("ORDER"))));
  USERID->setText(text(orders_->fieldGet("USERID")));
  CHECKED->setText(text(orders_->fieldGet("CHECKED")));
  INTERNET->setText(text(orders_->fieldGet("INTERNET")));
  MPRINTEDI->setText(DateText(orders_->fieldGet("PRINTEDI")));
  MDELDATE->setText(DateText(orders_->fieldGet("DELDATE")));
  MTOBEDEL->setText(DateText(orders_->fieldGet("TOBEDEL")));
  MPRINTEDC->setText(DateText(orders_->fieldGet("PRINTEDC")));
  MINVDATE->setText(DateText(orders_->fieldGet("INVDATE")));
  NCRLABEL->setText(Num("NCRREF") != 0 ? "NCR" : "");
  // Has to come after MPRINTEDI was given its text, because the lock button is shown or hidden by
  // whether that label is empty.
  SetButtonsForTab();
}

// The six amounts are cleared before anything is tested, so a user without the price right, or a
// table on no order, leaves them blank rather than showing earlier figures.
void ORDERDETAILS::DISPLAYBALANCE() {
  for (QLabel* l : {MAVAILABLECREDIT, MCOST, MDELIVCHG, MSTAX, MPAID, MBAL}) l->clear();
  if (orders_->eof() || !didodevo::USERORDERPRICE()) return;
  const runtime::Value printed = orders_->fieldGet("PRINTEDI");
  // A print date that is not blank is what marks the order as invoiced for the credit sum.
  const bool invoiced = printed.isDate() && !printed.date().isBlank();
  const bool noClient = client_->eof();
  // Without a client, limit and booked amount both go in as 0, and the credit comes from the
  // order's own balance and cost.
  const double credit =
      didodevo::OrderCreditLeft(noClient ? 0 : client_->CREDITLIMIT(),
                                noClient ? 0 : NumOf(client_->fieldGet("BOOKED")), Num("BAL"), Num("COST"), invoiced);
  MAVAILABLECREDIT->setText(Money(credit));
  MCOST->setText(Money(Num("COST")));
  MDELIVCHG->setText(Money(Num("DELIVCHG")));
  MSTAX->setText(Money(Num("STAX")));
  MPAID->setText(Money(Num("PAID")));
  MBAL->setText(Money(Num("BAL")));
}

// Called from GetData and whenever the base wants the buttons set for the selected tab. Nothing is
// done for a new order, whose lock button GetData has already hidden.
void ORDERDETAILS::SetButtonsForTab() {
  if (ACTION) return;
  if (SETTAB != kItemsPage) {
    filterButton->hide();
    transferButton->hide();
    lockButton->hide();
    return;
  }
  if (peldll::ModuleID() == kModuleAccounts) {
    transferButton->show();
    // Locking is offered for a printed invoice alone. Before printing, the Accounts module still
    // gets the transfer button.
    if (MPRINTEDI->text().isEmpty()) {
      lockButton->hide();
    } else {
      lockButton->show();
      // COMPLETED is the lock itself: when true, rounding and transfer are taken away and the
      // button offers "Unlock"; when false or not a logical value, they return and it offers
      // "Lock".
      const runtime::Value done = orders_->fieldGet("COMPLETED");
      if (done.isLogic() && done.logic()) {
        roundButton->hide();
        transferButton->hide();
        ButtonDisable();
        lockButton->setText("Unlock");
      } else {
        roundButton->show();
        transferButton->show();
        lockButton->setText("Lock");
      }
    }
  } else {
    lockButton->hide();
    transferButton->hide();
  }
  // The text comes from the stored filter setting each time, which also replaces what FILTERBUTTON
  // last wrote on the button.
  filterButton->setText(didodevo::GETOEFILTER() ? "Filter On" : "Filter Off");
  filterButton->show();
}

// Two checks that differ in weight: a refused delivery date stops the save outright, while a
// customer order number already in use can be accepted by the user. Both run before anything is
// written.
bool ORDERDETAILS::SaveChecks() {
  ORDERFORM* f = form();
  if (!f) return true;  // a window never shown its Details page checks nothing
  if (DeliveryDateRefused(f->DeliveryDate(), runtime::Date::Today(), ACTION, peldll::ModuleID())) {
    pel2dll::WarningMessage(kDatePastText);
    return false;
  }
  didodevo::GCP gcp;
  const runtime::Value ask = gcp.fieldGet("DUPCUSTORD");
  // The question depends on the DUPCUSTORD setting, and an order without a customer order number
  // is not looked up at all.
  if (ask.isLogic() && ask.logic() && !runtime::AllTrim(f->CustomerOrderNo()).empty()) {
    // A table of its own, so the search does not move the window's order table off the order about
    // to be saved.
    didodevo::INVOICE lookup;
    // An existing order passes its own number along, a new one 0, as it has none yet. A result of
    // 0 means that no other order was found.
    const double found = DuplicateCustomerOrder(lookup, NumOf(client_->fieldGet("CLIENTREF")), f->CustomerOrderNo(),
                                                ACTION ? 0 : Num("ORDER"), ACTION);
    // Asked through the message sink: the shell's asks with the decision dialog.
    if (found != 0 &&
        !pel2dll::CurrentMessageSink().AskDecision("Duplicate Customer Order Number",
                                                   DuplicateText(f->CustomerOrderNo(), found), "Continue", "Cancel"))
      return false;
  }
  return true;
}

bool ORDERDETAILS::ApplyButton() {
  if (!SaveChecks()) return false;
  // A new order has no record for the other two ways to write into, so this comes first.
  if (ACTION) return CreateNewOrder();
  // What the re-total reads changes: the order is re-totalled in the save.
  if (ORDERFORM* f = form(); f && ExcludeChanged(*f)) return SaveRetotalled();
  // An existing order: the pages write into the locked record.
  const bool saved = TabDataWindow::ApplyButton();
  // Done whether or not the save went through, so the band shows what the record holds now and not
  // what was typed.
  GetData();
  return saved;
}

// Compares the form's tick with the stored INVMINBP, where a value that is not logical counts as
// unticked. With nothing loaded it answers false, and ApplyButton goes on to the ordinary save.
bool ORDERDETAILS::ExcludeChanged(const ORDERFORM& f) {
  const uint32_t record = loadedRecord();
  if (record == 0 || (orders_->recNo() != record && !orders_->goTo(record))) return false;
  const runtime::Value excluded = orders_->fieldGet("INVMINBP");
  return f.ExcludeFromMinimum() != (excluded.isLogic() && excluded.logic());
}

bool ORDERDETAILS::SaveRetotalled() {
  // Checked before the change is opened, so a refused entry ends the save with nothing begun.
  if (!CheckTabs()) return false;
  xbase::DataServer& s = *orders_;
  std::string told;
  bool saved = false;
  {
    // The pages' fields, the order's re-total under its new inputs and the
    // account that follows its value, in one change.
    pel2dll::ScopedChange change;
    // Set up before the pages write and settled after the re-total, so the account is moved once
    // the order's new value stands.
    OrderValueMove move(change, *orders_, client_.get());
    const uint32_t head = move.head();
    didodevo::DELIVERYLIST lines;
    didodevo::DELSERV services;
    // saveChange() hands this change to the pages while SaveTabs runs. The pointer is cleared
    // straight after, since the change ends with this block and a pointer left behind would refer
    // to an object that is gone.
    const auto pages = [&] {
      retotalling_ = &change;
      const bool wrote = SaveTabs(s);
      retotalling_ = nullptr;
      return wrote;
    };
    // Each step runs only if the one before succeeded, and the order matters. The record must be
    // as it was loaded and the table back on it before the pages write; INVOICEBALANCE comes after
    // the pages so that it totals with the new exclusion; Settle follows the new totals, and
    // commit comes last.
    saved = head != 0 && change.loadedAs(*orders_, head, &LoadedForSave(s)) && orders_->goTo(head) && HeldChecks(s) &&
            change.wrote(pages(), *orders_) && INVOICEBALANCE(lines, *orders_, &services, true, false, &change) &&
            move.Settle() && change.commit();
    // Copied out while move still exists; the message itself is shown after the change has ended,
    // so the change does not stay open while the user reads it.
    if (saved) told = move.told();
  }
  // The block above has closed the change by now, so the refusal is dealt with outside it. A false
  // from whichever step of the chain arrives here.
  if (!saved) {
    ConflictRefused(s);
    return false;
  }
  MarkSaved(s);
  ButtonDisable();
  GetData();
  if (!told.empty()) pel2dll::InfoMessage(told);
  return true;
}

// Gathers what the order takes from the client, the settings and the user, lets CreateOrder write
// it together with the form's fields in one change, then turns the window into that of an existing
// order. It is reached through ApplyButton, after SaveChecks.
bool ORDERDETAILS::CreateNewOrder() {
  ORDERFORM* f = form();
  if (f && !CheckTabs()) return false;
  if (client_->eof()) return false;
  NewOrder identity;
  identity.clientRef = NumOf(client_->fieldGet("CLIENTREF"));
  identity.delChgPc = NumOf(client_->fieldGet("DELCHGPC"));
  // The charge of the area whose ref equals the client's POINTS. With areas (1, charge 10) and (3,
  // charge 25), POINTS 3 gives 25; without a match it stays 0. The first match ends the search.
  int areaCharge = 0;
  for (const Area& a : ReadAreas()) {
    if (a.ref == static_cast<int>(NumOf(client_->fieldGet("POINTS")))) {
      areaCharge = a.charge;
      break;
    }
  }
  identity.delChgType = DefaultChargeCode(didodevo::AUTODELIVERYCHARGE(), identity.delChgPc, areaCharge);
  identity.jobRef = jobRef_;
  identity.branchRef = NumOf(client_->fieldGet("BRANCHREF"));
  identity.userId = CurrentUserId();
  identity.payNo = static_cast<double>(pel3dll::SetPayno());
  identity.today = runtime::Date::Today();
  // The client's order-received notices and the first delivery charge are
  // the new order's own: in its change.
  identity.notify = client_->SENDMESSREC();
  identity.deliveryCharge = didodevo::AUTODELIVERYCHARGE();
  identity.client = client_.get();
  didodevo::GLASS glass;
  int64_t number = 0;
  {
    pel2dll::ScopedChange change;
    // The form writes its fields into the new record from inside CreateOrder, so they belong to
    // the same change as the order. Without a form the function answers true and the order is made
    // from identity alone.
    number = CreateOrder(change, glass, *orders_, identity,
                         [f](xbase::DataServer& record) { return f ? f->SaveData(record) : true; });
  }
  // ACTION is still set at this point, so the next Apply tries to create the order again.
  if (number == 0) return false;  // told; the window keeps its entries
  // Must be cleared before GetData and ShowPage: while it is set, GetData stops after the client's
  // details and SetButtonsForTab does nothing.
  ACTION = false;
  if (f) f->setNewOrder(false);
  if (callerBrowser()) callerBrowser()->refresh();
  orders_->notify(xbase::kNotifyAppend);
  AddDummies();
  GetData();
  ButtonDisable();
  ShowPage(kItemsPage);
  return true;
}

// Reverses COMPLETED on the loaded record. Setting the lock asks for no right, removing it does,
// and a refusal leaves the record untouched.
void ORDERDETAILS::LOCKBUTTON() {
  const runtime::Value done = orders_->fieldGet("COMPLETED");
  const bool locked = done.isLogic() && done.logic();
  // Unlocking a printed invoice alters it: the user needs that right.
  if (locked && !didodevo::CHECKSECURITY(kRightAlterInvoice, true)) return;
  (void)ChangeOrder(*orders_, loadedRecord(), 1, [&](pel2dll::RecordEdit& e) { return e.put("COMPLETED", !locked); });
  // The record is read again even if the write was refused, so the button's text follows the
  // stored value and not the click.
  GetData();
}

void ORDERDETAILS::ROUNDBUTTON() {
  const double clientMin = NumOf(client_->fieldGet("MINORDVAL"));
  // The client's own minimum wins when it is not 0: a MINORDVAL of 50 is used as it is, while 0
  // falls back to the minimum found for the order's INVMIN.
  const double minimum = clientMin != 0 ? clientMin : didodevo::GETINVOICEMINIMUM(static_cast<int>(Num("INVMIN")));
  const uint32_t record = loadedRecord();
  std::string told;
  if (record != 0 && (orders_->recNo() == record || orders_->goTo(record))) {
    // The re-tax moves the order's value: its account moves with it.
    pel2dll::ScopedChange change;
    OrderValueMove move(change, *orders_, client_.get());
    const uint32_t head = move.head();
    // The flag is reversed, so a second click takes the rounding off again. A flag that is not
    // logical counts as off and is switched on.
    const runtime::Value r = change ? orders_->fieldGet("LROUNDING") : runtime::Value();
    // The flag is written ahead of BALANCE, so the totals are worked out with it already on the
    // record, and the table is put back on the order in between. As in SaveRetotalled, a failing
    // step keeps the later ones, commit included, from running.
    if (head != 0 && change.put(*orders_, head, "LROUNDING", !(r.isLogic() && r.logic())) && orders_->goTo(head) &&
        change.wrote(orders_->BALANCE(0, 0, didodevo::GSTRATE(), minimum, false), *orders_) && move.Settle() &&
        change.commit()) {
      told = move.told();
      // Sent only after the commit succeeded, so listeners reread the finished totals.
      orders_->notify(xbase::kNotifyFileChange);
    }
  }
  GetData();
  if (!told.empty()) pel2dll::InfoMessage(told);
}

void ORDERDETAILS::FILTERBUTTON() {
  const peldll::TabEntry* items = entryOfId(kItemsPage);
  // As long as the Items page has not been made there is nothing to filter, and the button keeps
  // its text.
  if (!items || !items->created) return;
  // "FILTER ON" contains "ON" and "FILTER OFF" does not, so the text itself tells the present
  // state. A new wording has to keep that difference.
  filterButton->setText(filterButton->text().toUpper().contains("ON") ? "Filter Off" : "Filter On");
  MenuCommand("FILTERTOGGLE");
}

void ORDERDETAILS::TRANSFERBUTTON() { MenuCommand("TRANSFERPURCHASEORDER"); }

void ORDERDETAILS::WEIGHTCALC() { MenuCommand("WEIGHTCALC"); }

namespace {

// Used both to grey the menu lines and to admit the commands themselves, so the two cannot
// disagree. A table on no order gives the default states.
CheckCommands StatesOf(didodevo::INVOICE& orders) {
  if (orders.eof()) return {};
  const runtime::Value checked = orders.fieldGet("CHECKED");
  const runtime::Value internet = orders.fieldGet("INTERNET");
  return CheckCommandStates(checked.isText() ? checked.text() : std::string(),
                            internet.isText() ? internet.text() : std::string());
}

}  // namespace

// Lines are only disabled here, not enabled again. It does nothing away from the Items page, for a
// new order, or when there is no shell menu.
void ORDERDETAILS::SetCheckMenuStates() {
  if (SETTAB != kItemsPage || ACTION) return;
  peldll::CorvanMenu* menu = peldll::ShellMenu();
  if (menu == nullptr) return;
  const CheckCommands states = StatesOf(*orders_);
  // Every line of the command, menu and context alike.
  for (const peldll::CorvanMenu::MethodRow& row : menu->METHODIDS) {
    if ((row.symbol == "ORDERCHECKED" && !states.checked) || (row.symbol == "INTERNETORDERCHECKED" && !states.internet))
      menu->DisableItem(row.id);
  }
}

void ORDERDETAILS::ORDERCHECKED() {
  // Tested again although the menu line may be disabled, since the method can also be invoked by
  // name.
  if (ACTION || !StatesOf(*orders_).checked) return;
  (void)ChangeOrder(*orders_, loadedRecord(), 10,
                    [&](pel2dll::RecordEdit& e) { return e.put("CHECKED", CurrentUserId()); });
  GetData();
  SetCheckMenuStates();
}

void ORDERDETAILS::INTERNETORDERCHECKED() {
  if (ACTION || !StatesOf(*orders_).internet) return;
  const int64_t bits = client_->SENDMESSREC();
  (void)ChangeOrder(*orders_, loadedRecord(), 10, [&](pel2dll::RecordEdit& e) {
    // Both fields go into one locked edit, so the order is not marked as checked without its
    // notices. EMAILFLAG is read inside the edit, once the lock is held, and the client's bits are
    // worked into that value. INTERNET then holds the user's id instead of "Internet", so code 327
    // is not offered the next time the order is opened.
    return e.put("INTERNET", CurrentUserId()) &&
           e.put("EMAILFLAG",
                 static_cast<double>(NotificationWord(static_cast<int64_t>(Num("EMAILFLAG")), bits, true)));
  });
  GetData();
  SetCheckMenuStates();
}

void ORDERDETAILS::ORDERPRIORITYMOVE(bool up) {
  // The form's field is disabled without the right; the command is refused.
  if (ACTION || !didodevo::CHECKSECURITY(kRightPriority, true)) return;
  didodevo::GCP gcp;
  const int step = static_cast<int>(NumOf(gcp.fieldGet("PTYMARGIN")));
  // Worked out once, from the order's own priority and the PTYMARGIN step. The same figure goes to
  // the items and the order, so they end up equal whatever the items held before.
  const int priority = PriorityMoved(static_cast<int>(Num("PRIORITY")), step, up, didodevo::PRIORITYORDER(0));
  const double order = Num("ORDER");
  {
    didodevo::DELIVERY items;
    if (items.setOrder("DORDER") && items.seek(runtime::Value(order))) {
      // The DORDER index keeps an order's items together: the seek lands on the first one and the
      // walk ends at the first row of another order or at the end of the table.
      for (; !items.eof() && NumOf(items.fieldGet("ORDER")) == order; items.skip(1)) {
        pel2dll::RecordEdit edit(items, pel2dll::EditMode::kLock);
        if (edit) {
          edit.put("PRIORITY", static_cast<double>(priority));
          (void)edit.commit();
        }
      }
    }
  }
  (void)ChangeOrder(*orders_, loadedRecord(), 1,
                    [&](pel2dll::RecordEdit& e) { return e.put("PRIORITY", static_cast<double>(priority)); });
  GetData();
}

// Also gives null when the client table stands on no client, before the credit check is asked. The
// client table is used for the check and the reference; the window finds the client again in a
// table of its own.
ORDERDETAILS* ADDORDER(QObject* owner, std::shared_ptr<didodevo::INVOICE> orders, xbase::DataServer& client,
                       peldll::BBROWSERCOLORBASE* list) {
  if (client.eof() || !didodevo::CHECKLIMIT(client, nullptr, "Add An Order", 0)) return nullptr;
  auto* w = new ORDERDETAILS(owner, std::move(orders), true, kDetailsPage, NumOf(client.fieldGet("CLIENTREF")), list);
  // The window deletes itself when closed, so the caller must not delete it and should not rely on
  // the returned pointer after that.
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  return w;
}

}  // namespace didodevo::orders
