/*
 * Runs the window of one quote over two tables, the quote record and a client table sought by the
 * quote's CLIENTREF, which its pages share. ACTION decides the path: while it is true the quote
 * has no record, GetData fills in the client name alone and ApplyButton leads to CreateNewQuote,
 * which clears it once a number is given. From then on Apply saves the pages into the existing
 * record. Saves and changes on the Items page both end in GetData, which reads the band's labels
 * again from the tables.
 */
#include "didodevo/clients/windows/quote_details.h"

#include "peldll/windows/own_record.h"

#include <QBoxLayout>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QVBoxLayout>

#include "didodevo/business/credit_check.h"
#include "didodevo/clients/windows/quote_items.h"
#include "didodevo/clients/quote_rules.h"
#include "didodevo/orders/windows/details_band.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/orders/windows/order_files.h"
#include "didodevo/orders/windows/order_form.h"
#include "didodevo/orders/windows/order_notes.h"
#include "didodevo/orders/order_rules.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/windows/styled_labels.h"
#include "peldll/windows/window_services.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

namespace {

// A value that is not a number counts as 0, so callers can compare and format the result without a
// test of their own.
double NumOf(const runtime::Value& v) { return v.isNumber() ? v.number() : 0; }

// Day, month and year with leading zeros: 5 March 2024 gives 05/03/2024. A blank date or a value
// of another type gives an empty text.
QString DateText(const runtime::Value& v) {
  if (!v.isDate() || v.date().isBlank()) return {};
  const runtime::Date d = v.date();
  return QString("%1/%2/%3").arg(d.day(), 2, 10, QChar('0')).arg(d.month(), 2, 10, QChar('0')).arg(d.year());
}

QString Money(double v) { return QString::number(v, 'f', 2); }

QString TextOf(const runtime::Value& v) {
  return QString::fromStdString(runtime::Trim(v.isText() ? v.text() : std::string()));
}

QLabel* Shown(QWidget* parent, const char* name) { return didodevo::orders::BandValue(parent, name); }

}  // namespace

// The base class is built first, on the window's own table; quotes_ is then taken from OwnTable
// and not from the opener's quotes, so moving it leaves the opener's list where it stands.
QUOTEDETAILS::QUOTEDETAILS(QObject* owner, std::shared_ptr<didodevo::QINVOICE> quotes, bool newQuote, int page,
                           double clientRef, peldll::BBROWSERCOLORBASE* list)
    : TabDataWindow(owner, peldll::OwnRecordTable(quotes), {newQuote, page}, list),
      quotes_(OwnTable<didodevo::QINVOICE>()) {
  setObjectName("QUOTEDETAILS");
  setWindowTitle("Quote Details");
  SetCaption("Quote Details");
  client_ = std::make_unique<didodevo::CLIENTPARENT>();
  (void)client_->setOrder("CLREF");
  // The || binds tighter than the ?:, so clientRef is used both for a new quote and when the table
  // stands on no record; otherwise the quote names its client.
  const double ref = newQuote || quotes_->eof() ? clientRef : Num("CLIENTREF");
  if (ref != 0) (void)client_->SEEKCLIENT(ref);

  const auto label = [this](const char* t) { return new peldll::PelFixedText(this, QString::fromLatin1(t)); };
  MQORDER = Shown(this, "MQORDER");
  MORDER = Shown(this, "MORDER");
  for (QLabel* big : {MQORDER, MORDER}) {
    QFont f = big->font();
    f.setBold(true);
    f.setPointSize(14);
    big->setFont(f);
  }
  QDATE = Shown(this, "QDATE");
  TOBEDEL = Shown(this, "TOBEDEL");
  USERID = Shown(this, "USERID");
  CHECKED = Shown(this, "CHECKED");
  MCUSTORDNO = Shown(this, "MCUSTORDNO");
  MAVAILABLECREDIT = Shown(this, "MAVAILABLECREDIT");
  MDELIVCHG = Shown(this, "MDELIVCHG");
  MDEBIT = Shown(this, "MDEBIT");
  MTAX = Shown(this, "MTAX");
  MBALANCE = Shown(this, "MBALANCE");
  MNAME = Shown(this, "MNAME");
  MNAME->setText("Fixed Text");
  MREF = new peldll::PelFixedText(this, QString());
  MREF->setObjectName("MREF");
  MREF->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  DELLABEL = label("Delivery:");
  DELLABEL->setObjectName("DELLABEL");
  auto* quoteLabel = label("Quote:");
  QFont qf = quoteLabel->font();
  qf.setBold(true);
  qf.setPointSize(11);
  quoteLabel->setFont(qf);

  auto* band = new QGridLayout;
  band->addWidget(quoteLabel, 0, 0);
  band->addWidget(MQORDER, 0, 1);
  band->addWidget(label("Client:"), 0, 2);
  band->addWidget(MNAME, 0, 3, 1, 2);
  band->addWidget(MREF, 0, 5);
  const std::vector<std::pair<QWidget*, QWidget*>> dates = {{label("Quote Created:"), QDATE},
                                                            {label("To Be Delivered By:"), TOBEDEL},
                                                            {label("Customer Order No:"), MCUSTORDNO}};
  const std::vector<std::pair<QWidget*, QWidget*>> people = {
      {label("Sales Person:"), USERID}, {label("Checked By:"), CHECKED}, {label("Order:"), MORDER}};
  const std::vector<std::pair<QWidget*, QWidget*>> money = {{label("Available Credit:"), MAVAILABLECREDIT},
                                                            {DELLABEL, MDELIVCHG},
                                                            {label("Debit:"), MDEBIT},
                                                            {label("Tax:"), MTAX},
                                                            {label("Total:"), MBALANCE}};
  (void)didodevo::orders::PlaceBandColumns(band, 1, dates, people, money);
  filterButton = didodevo::orders::BandButton(this, "Filter Off", "FILTERBUTTON",
                                              "Filter/Unfilter (Show/Hide) stock components.  e.g. IGU components.");
  transferSelected = didodevo::orders::BandButton(this, "Transfer Selected", "QUOTETRANSFERS",
                                                  "Transfer Selected Quote Item(s) To An Order");
  transferAll =
      didodevo::orders::BandButton(this, "Transfer All", "QUOTETRANSFERA", "Transfer All Quote Item(s) To An Order");
  band->addLayout(didodevo::orders::BandButtons({filterButton, transferSelected, transferAll}), 0, 6, 6, 1);
  // Index 0 puts the band above what the base class has already laid out.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertLayout(0, band);
  connect(filterButton, &QPushButton::clicked, this, &QUOTEDETAILS::FILTERBUTTON);
  connect(transferSelected, &QPushButton::clicked, this, &QUOTEDETAILS::QUOTETRANSFERS);
  connect(transferAll, &QPushButton::clicked, this, &QUOTEDETAILS::QUOTETRANSFERA);

  // Sorted by caption: Details, Files Attached, Items, Notes.
  SetATab({{"Details", kQuoteDetailsPage, "ORDERFORM", true, {}},
           {"Items", kQuoteItemsPage, "QUOTEITEMLIST", false, {2, 1, 10, 4}},
           {"Notes", kQuoteNotesPage, "CLIENTNOTES", true, {}},
           {"Files Attached", kQuoteFilesPage, "CLIENTSCAN", false, {4, 1, 2, 996}}},
          true);
  AddDummies();
  PostInit();
  saveExitButton()->setDefault(true);
  // Without this Qt sends the window no drag or drop events, and the two handlers below would not
  // run.
  setAcceptDrops(true);
  // Comes last because it writes to the band labels and reads client_, all set up above.
  GetData();
}

QUOTEDETAILS::~QUOTEDETAILS() = default;

// Null while the Details page does not exist, so callers test the result.
didodevo::orders::ORDERFORM* QUOTEDETAILS::form() const {
  return qobject_cast<didodevo::orders::ORDERFORM*>(pageOfId(kQuoteDetailsPage));
}

// Null while the Items page does not exist; FILTERBUTTON relies on this to do nothing then.
QUOTEITEMLIST* QUOTEDETAILS::itemList() const { return qobject_cast<QUOTEITEMLIST*>(pageOfId(kQuoteItemsPage)); }

// SelectTab is given no page, so SETTAB has to hold the wanted one before the call.
void QUOTEDETAILS::ShowPage(int page) {
  SETTAB = page;
  SelectTab();
}

double QUOTEDETAILS::Num(const char* column) const { return NumOf(quotes_->fieldGet(column)); }

// The Items and Files pages hold references to the window's tables, not copies, so those tables
// must outlive them. An unknown id gives null.
peldll::PelDataWindow* QUOTEDETAILS::CreatePage(const peldll::TabEntry& entry) {
  switch (entry.id) {
    case kQuoteDetailsPage:
      return new didodevo::orders::ORDERFORM(peldll::PageOf(this), client_.get(), ACTION, true);
    case kQuoteItemsPage:
      // The callback refills the band after a change to the items, so its totals follow the list
      // below it.
      return new QUOTEITEMLIST(this, *quotes_, *client_, [this] { GetData(); });
    case kQuoteNotesPage:
      return new didodevo::orders::CLIENTNOTES(peldll::PageOf(this));
    case kQuoteFilesPage:
      return new didodevo::orders::CLIENTSCAN(this, *quotes_, client_.get());
    default:
      return nullptr;
  }
}

void QUOTEDETAILS::GetData() {
  // Without a stored quote there is nothing to read for the other labels, so they are left as they
  // are and the method ends here.
  if (ACTION || quotes_->eof()) {
    MNAME->setText(client_->eof() ? QString("Fixed Text") : TextOf(client_->fieldGet("SEARCHNAME")));
    return;
  }
  // Sought again just when the quote names another client than the table stands on. This must come
  // before DISPLAYBALANCE, which takes the credit limit from the client record.
  if (Num("CLIENTREF") != NumOf(client_->fieldGet("CLIENTREF"))) (void)client_->SEEKCLIENT(Num("CLIENTREF"));
  DISPLAYBALANCE();
  MNAME->setText(client_->eof() ? QString() : TextOf(client_->fieldGet("SEARCHNAME")));
  MREF->setText(QString::fromStdString(runtime::NTrim(Num("CLIENTREF"))));
  MQORDER->setText(QString::fromStdString(runtime::NTrim(Num("QORDER"))));
  MORDER->setText(QString::fromStdString(runtime::NTrim(Num("ORDER"))));
  MCUSTORDNO->setText(TextOf(quotes_->fieldGet("CUSTORDNO")));
  QDATE->setText(DateText(quotes_->fieldGet("QDATE")));
  TOBEDEL->setText(DateText(quotes_->fieldGet("TOBEDEL")));
  USERID->setText(TextOf(quotes_->fieldGet("USERID")));
  CHECKED->setText(TextOf(quotes_->fieldGet("CHECKED")));
}

void QUOTEDETAILS::DISPLAYBALANCE() {
  // Cleared before the test below, so that a user who may not see prices, or a window without a
  // quote, gets empty labels and not the figures shown before.
  for (QLabel* l : {MAVAILABLECREDIT, MDELIVCHG, MDEBIT, MTAX, MBALANCE}) l->clear();
  if (quotes_->eof() || !didodevo::USERORDERPRICE()) return;
  // Without a client record the limit counts as 0.
  const double available = client_->eof() ? 0 : client_->CREDITLIMIT();
  MAVAILABLECREDIT->setText(Money(QuoteAvailableCredit(available, Num("COST"))));
  MDELIVCHG->setText(Money(Num("DELIVCHG")));
  MDEBIT->setText(Money(Num("COST")));
  MTAX->setText(Money(Num("STAX")));
  MBALANCE->setText(Money(quotes_->DEBITGROSS()));
}

// For a stored quote the caller's grid and the band are refreshed even when the base class reports
// a failed save, so both show what the tables hold; the result of the save is still returned.
bool QUOTEDETAILS::ApplyButton() {
  if (ACTION) return CreateNewQuote();
  const bool saved = TabDataWindow::ApplyButton();
  if (callerBrowser()) callerBrowser()->refresh();
  GetData();
  return saved;
}

bool QUOTEDETAILS::CreateNewQuote() {
  // The pages are checked before anything is created, so a refused entry uses up no quote number.
  if (!CheckTabs()) return false;
  // A quote needs a client: NewQuote takes its reference and sales person from this record.
  if (client_->eof()) return false;
  NewQuote identity;
  identity.clientRef = NumOf(client_->fieldGet("CLIENTREF"));
  identity.payNo = NumOf(client_->fieldGet("PAY_NO"));
  identity.deUser = static_cast<double>(pel3dll::SetPayno());
  identity.userId = didodevo::orders::CurrentUserId();
  identity.today = runtime::Date::Today();
  didodevo::GLASS glass;
  int64_t number = 0;
  {
    // The braces end the change before the grid and the band read the quote back; number is
    // declared outside them because the result is needed afterwards.
    pel2dll::ScopedChange change;
    // SaveTabs is passed in as a callback, so the entries on the pages are written to the new
    // record inside the same change that numbers it.
    number =
        CreateQuote(change, glass, *quotes_, identity, [this](xbase::DataServer& record) { return SaveTabs(record); });
  }
  if (number == 0) return false;  // told; the window keeps its entries
  // Cleared before AddDummies and GetData: with ACTION still true GetData would stop after the
  // client name, and the next Apply would create a second quote.
  ACTION = false;
  // The page was built with ACTION true and keeps its own mark of a new order, so it has to be
  // told separately.
  if (didodevo::orders::ORDERFORM* f = form()) f->setNewOrder(false);
  if (callerBrowser()) callerBrowser()->refresh();
  quotes_->notify(xbase::kNotifyAppend);
  AddDummies();
  GetData();
  ButtonDisable();
  return true;
}

// Qt delivers a drop just where the drag was accepted, so files are accepted here when the files
// page is in front and the drag carries at least one; other drags go to the base class.
void QUOTEDETAILS::dragEnterEvent(QDragEnterEvent* event) {
  if (qobject_cast<didodevo::orders::CLIENTSCAN*>(currentPage()) &&
      !didodevo::orders::DroppedFiles(event->mimeData()).empty()) {
    event->acceptProposedAction();
    return;
  }
  TabDataWindow::dragEnterEvent(event);
}

// Both conditions are tested again, since the base class also handles drops. The cast gives null
// when another page is in front.
void QUOTEDETAILS::dropEvent(QDropEvent* event) {
  auto* files = qobject_cast<didodevo::orders::CLIENTSCAN*>(currentPage());
  const std::vector<std::string> dropped = didodevo::orders::DroppedFiles(event->mimeData());
  if (files == nullptr || dropped.empty()) return TabDataWindow::dropEvent(event);
  event->acceptProposedAction();
  (void)files->DROP(dropped);
}

void QUOTEDETAILS::QUOTETRANSFER(bool all) {
  // Only the Items page transfers.
  if (auto* items = qobject_cast<QUOTEITEMLIST*>(currentPage())) items->TRANSFERITEMS(all);
}

void QUOTEDETAILS::FILTERBUTTON() {
  QUOTEITEMLIST* items = itemList();
  if (items == nullptr) return;
  // The caption itself holds the state: from "Filter Off" a click gives "Filter On", and the next
  // one goes back. It changes together with the list's own flag, and a missing list returns above
  // before either changes, so the two stay in step.
  filterButton->setText(filterButton->text().toUpper().contains("ON") ? "Filter Off" : "Filter On");
  items->FILTERTOGGLE();
}

// The window deletes itself on close, so the caller does not own the result, and a pointer kept
// for longer must be a tracking one such as QPointer.
QUOTEDETAILS* OpenQuote(QObject* owner, std::shared_ptr<didodevo::QINVOICE> quotes, bool newQuote, int page,
                        double clientRef, peldll::BBROWSERCOLORBASE* list) {
  QObject* shell = peldll::WindowOwner(owner);
  auto* w = new QUOTEDETAILS(shell, std::move(quotes), newQuote, page, clientRef, list);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  return w;
}

}  // namespace didodevo::clients
