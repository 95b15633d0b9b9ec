/*
 * Shows one contract in a tabbed window, with a band of its client, dates and amounts above the
 * pages, and defines two of the entry pages. The window holds its own contract table and client
 * table; CreatePage makes a page on demand on that contract, bound entries travel through the base
 * classes, and GetData refreshes the band. Apply has two paths: an existing contract is saved by
 * the base window, a new one by CreateNewContract, which lets the pages write into one new record
 * within a single change. ACTION chooses the path and must be cleared once the contract is stored.
 */
#include "didodevo/clients/windows/contract_details.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "didodevo/clients/windows/client_other_pages.h"
#include "didodevo/clients/windows/contract_pages.h"
#include "didodevo/clients/contract_rules.h"
#include "didodevo/clients/windows/suburb_pick.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/orders/windows/order_files.h"
#include "didodevo/orders/windows/order_form.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/window_services.h"
#include "platform/gui/command_timer.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/field_edits.h"

namespace didodevo::clients {

namespace {

using quil::DateEdit;

// Anything that is not a number counts as 0, which the window treats as "no reference".
double NumOf(const runtime::Value& v) { return v.isNumber() ? v.number() : 0; }

// The width is given by the caller, not read from the table, so a column that changes its length
// needs its call changed too.
QLineEdit* Edit(QWidget* parent, int width, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setMaxLength(width);
  // What the entry stops at is told, not found out by typing.
  e->setToolTip(QString("Up To %1 Characters.").arg(width));
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

// The width counts the decimal point and the decimals, as in the table: 12 with 2 decimals leaves
// nine digits in front, which is what the picture "999,999,999.99" shows. The commas belong to the
// picture, not to the width.
quil::quillet* Number(QWidget* parent, const char* column, int width, int decimals, const char* name,
                      const char* picture = "") {
  auto* e = new quil::quillet(parent);
  e->SetFieldSpec({column, 'N', width, decimals}, picture);
  e->setAlignment(Qt::AlignRight);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

// A display label of the band. The minimum width keeps a field that is still empty, as on a new
// contract, from shrinking to nothing.
QLabel* Shown(QWidget* parent, const char* name, bool money = false) {
  auto* l = new peldll::PelFixedTextBL(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setMinimumWidth(90);
  if (money) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

// A blank date, or a value that is no date, gives empty text, so the band shows no empty date
// mask.
QString DateText(const runtime::Value& v) {
  if (!v.isDate() || v.date().isBlank()) return {};
  return QString::fromStdString(runtime::DTOC(v.date()));
}

// Two decimals with a point and no thousands separator, whatever the locale: 1234.5 shows as
// "1234.50", a value that is no number as "0.00".
QString Money(const runtime::Value& v) { return QString::number(NumOf(v), 'f', 2); }

// A contract table of the window's own, in record order, on the contract
// (record number contract; on none for a new one).
std::unique_ptr<didodevo::JOB> OwnContract(uint32_t contract, bool newContract) {
  auto own = std::make_unique<didodevo::JOB>();
  (void)own->setOrder(0);
  // goTo takes a record number, not a JOBREF; callers must pass the row's position in the table.
  if (!newContract && contract != 0) (void)own->goTo(contract);
  return own;
}

}  // namespace

// --- JOBFORM

JOBFORM::JOBFORM(peldll::PageOf page, bool newContract) : PelDataWindow(page, {newContract}) {
  setWindowTitle("Job Form");
  // The contract's own widths: what is typed is what is stored.
  MCUSTORDNO = Edit(this, 30, "MCUSTORDNO");
  MSTREET1 = Edit(this, 30, "MSTREET1");
  MSTREET2 = Edit(this, 30, "MSTREET2");
  // Made by hand and not through Edit(), because SuburbPick below needs this type; length and name
  // are therefore set here.
  MSUBURB = new peldll::bCEPostCode(this);
  MSUBURB->setMaxLength(30);
  MSUBURB->setObjectName("MSUBURB");
  MCOUNTRY = Edit(this, 30, "MCOUNTRY");
  // The post code is a number on this page, ten digits without decimals, while the contact form
  // treats it as text.
  MPOSTCODE = Number(this, "POSTCODE", 10, 0, "MPOSTCODE");
  MINVTO1 = Edit(this, 30, "MINVTO1");
  MINVTO2 = Edit(this, 30, "MINVTO2");
  MINVTO3 = Edit(this, 30, "MINVTO3");
  MINVTO4 = Edit(this, 30, "MINVTO4");
  MAREA = new peldll::PelcomboBox(this);
  MAREA->setObjectName("MAREA");
  std::vector<didodevo::orders::Area> areas = didodevo::orders::ReadAreas();
  // Sorted for the list by a plain character compare, so capitals come before small letters. Each
  // area's reference travels with its name as item data, so the position in the list does not
  // matter.
  std::sort(areas.begin(), areas.end(),
            [](const didodevo::orders::Area& a, const didodevo::orders::Area& b) { return a.name < b.name; });
  for (const didodevo::orders::Area& a : areas) MAREA->addItem(QString::fromStdString(a.name), a.ref);
  // A combo box selects its first item as soon as one is added. Without this line a new contract
  // would start with the first area already chosen.
  MAREA->setCurrentIndex(-1);
  peldll::StoreItemData(MAREA);
  MSITEPHONE = Edit(this, 13, "MSITEPHONE");
  MMEASDATE = DateEdit(this, "MEASDATE", "MMEASDATE");
  MGLAZEDATE = DateEdit(this, "GLAZEDATE", "MGLAZEDATE");
  MQUOTE = Edit(this, 10, "MQUOTE");
  new SuburbPick(MSUBURB, MPOSTCODE, MCOUNTRY);

  const auto label = [this](const char* t) { return new peldll::PelFixedText(this, QString::fromLatin1(t)); };
  const auto group = [this](const char* t) { return new peldll::PelFixedTextBL(this, QString::fromLatin1(t)); };
  auto* left = new QFormLayout;
  left->addRow(group("Site Address:"));
  left->addRow(label("Site Address:"), MSTREET1);
  left->addRow(QString(), MSTREET2);
  left->addRow(label("Suburb:"), MSUBURB);
  left->addRow(label("Country:"), MCOUNTRY);
  left->addRow(label("Post Code:"), MPOSTCODE);
  left->addRow(label("Delivery Area:"), MAREA);
  left->addRow(label("Site Phone:"), MSITEPHONE);
  auto* right = new QFormLayout;
  right->addRow(group("Invoice To:"));
  right->addRow(label("Invoice To:"), MINVTO1);
  right->addRow(QString(), MINVTO2);
  right->addRow(QString(), MINVTO3);
  right->addRow(QString(), MINVTO4);
  right->addRow(label("Customer Reference:"), MCUSTORDNO);
  right->addRow(label("Measure:"), MMEASDATE);
  right->addRow(label("Glaze:"), MGLAZEDATE);
  right->addRow(label("Quote:"), MQUOTE);
  auto* columns = new QHBoxLayout(this);
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);

  // The bindings tie each entry to its column for the base class's load and save. An entry added
  // to the layout without its Bind would show, but would neither load nor be stored.
  Bind(MSTREET1, "STREET1");
  Bind(MSTREET2, "STREET2");
  Bind(MSUBURB, "SUBURB");
  Bind(MCOUNTRY, "COUNTRY");
  Bind(MPOSTCODE, "POSTCODE");
  Bind(MINVTO1, "INVTO1");
  Bind(MINVTO2, "INVTO2");
  Bind(MINVTO3, "INVTO3");
  Bind(MINVTO4, "INVTO4");
  Bind(MAREA, "AREAREF");
  Bind(MCUSTORDNO, "CUSTORDNO");
  Bind(MGLAZEDATE, "GLAZEDATE");
  Bind(MMEASDATE, "MEASDATE");
  Bind(MQUOTE, "QUOTE");
  Bind(MSITEPHONE, "SITEPHONE");
  // The tab key runs down the left column and then down the right one, fifteen entries linked in
  // fourteen pairs. A new entry has to be put in this list as well, or the key reaches it out of
  // turn.
  QWidget* chain[] = {MSTREET1, MSTREET2, MSUBURB, MCOUNTRY,   MPOSTCODE, MAREA,      MSITEPHONE, MINVTO1,
                      MINVTO2,  MINVTO3,  MINVTO4, MCUSTORDNO, MMEASDATE, MGLAZEDATE, MQUOTE};
  for (size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);
  PostInit();
}

// --- JOBCOST

JOBCOST::JOBCOST(peldll::PageOf page, bool newContract) : PelDataWindow(page, {newContract}) {
  setWindowTitle("Costings");
  const char* money = "999,999,999.99";
  MJOBPRICE = Number(this, "JOBPRICE", 12, 2, "MJOBPRICE", money);
  MGLASS = Number(this, "GLASS", 12, 2, "MGLASS", money);
  MLABOR = Number(this, "LABOR", 12, 2, "MLABOR", money);
  MOTHERFEE = Number(this, "OTHERFEE", 12, 2, "MOTHERFEE", money);
  MPROFIT = Number(this, "PROFIT", 12, 2, "MPROFIT", money);
  // These two are narrower and take no picture: 9 with 2 decimals holds up to 999999.99 hours, 7
  // with 2 decimals up to 9999.99 of site allowance.
  MHOURS = Number(this, "HOURS", 9, 2, "MHOURS");
  MSITEALLOW = Number(this, "SITEALLOW", 7, 2, "MSITEALLOW");
  MADDITIONS = Number(this, "ADDITIONS", 12, 2, "MADDITIONS", money);
  MDELETIONS = Number(this, "DELETIONS", 12, 2, "MDELETIONS", money);
  MRETENTION = Number(this, "RETENTION", 12, 2, "MRETENTION", money);
  MBAL = Number(this, "BAL", 12, 2, "MBAL", money);
  const auto label = [this](const char* t) { return new peldll::PelFixedText(this, QString::fromLatin1(t)); };
  auto* left = new QFormLayout;
  left->addRow(label("Quoted Price:"), MJOBPRICE);
  left->addRow(label("Glass:"), MGLASS);
  left->addRow(label("Labor:"), MLABOR);
  left->addRow(label("Other Fees:"), MOTHERFEE);
  left->addRow(label("Profit:"), MPROFIT);
  left->addRow(label("Hours:"), MHOURS);
  left->addRow(label("Site Allowance:"), MSITEALLOW);
  left->addRow(label("Additions:"), MADDITIONS);
  left->addRow(label("Deletions:"), MDELETIONS);
  left->addRow(label("In Retention:"), MRETENTION);
  auto* right = new QFormLayout;
  right->addRow(label("Bal:"), MBAL);
  auto* columns = new QHBoxLayout(this);
  columns->addLayout(left);
  columns->addLayout(right);
  columns->addStretch();
  // Each amount is bound on its own. The page works out none of them from the others, so a changed
  // glass cost leaves profit and balance as they were entered.
  Bind(MJOBPRICE, "JOBPRICE");
  Bind(MGLASS, "GLASS");
  Bind(MLABOR, "LABOR");
  Bind(MOTHERFEE, "OTHERFEE");
  Bind(MPROFIT, "PROFIT");
  Bind(MHOURS, "HOURS");
  Bind(MSITEALLOW, "SITEALLOW");
  Bind(MADDITIONS, "ADDITIONS");
  Bind(MDELETIONS, "DELETIONS");
  Bind(MRETENTION, "RETENTION");
  Bind(MBAL, "BAL");
  PostInit();
}

// --- JOBDETAILS

JOBDETAILS::JOBDETAILS(QObject* owner, uint32_t contract, bool newContract, int page, double clientRef,
                       peldll::BBROWSERCOLORBASE* callerBrowser)
    : TabDataWindow(owner, OwnContract(contract, newContract), {newContract, page}, callerBrowser),
      jobs_(OwnTable<didodevo::JOB>()) {
  setWindowTitle("Contract Details");
  SetCaption("Contract Details");
  client_ = std::make_unique<didodevo::CLIENTPARENT>();
  (void)client_->setOrder("CLREF");
  // An existing contract names its own client, and the caller's clientRef is then ignored. It
  // counts only for a new contract or when the table stands on no row.
  const double ref = newContract || jobs_->eof() ? clientRef : NumOf(jobs_->fieldGet("CLIENTREF"));
  // Reference 0 stands for no client, so nothing is sought. CreateNewContract later refuses when
  // the client table stands on no row.
  if (ref != 0) (void)client_->SEEKCLIENT(ref);

  const auto label = [this](const char* t) { return new peldll::PelFixedText(this, QString::fromLatin1(t)); };
  MSEARCHNAME = Shown(this, "MSEARCHNAME");
  MREFERENCE = Shown(this, "MREFERENCE");
  MJOB = Shown(this, "MJOB");
  QFont big = MJOB->font();
  big.setPointSize(14);
  big.setBold(true);
  MJOB->setFont(big);
  MJOBDATE = Shown(this, "MJOBDATE");
  MMEASDATE = Shown(this, "MMEASDATE");
  MGLAZEDATE = Shown(this, "MGLAZEDATE");
  MCUSTORDNO = Shown(this, "MCUSTORDNO");
  MQUOTED = Shown(this, "MQUOTED", true);
  MESTIMATE = Shown(this, "MESTIMATE", true);
  MPRODUCTION = Shown(this, "MPRODUCTION", true);
  MDELIVERED = Shown(this, "MDELIVERED", true);
  MOUTSTANDING = Shown(this, "MOUTSTANDING", true);
  MDEBIT = Shown(this, "MDEBIT", true);
  MCREDIT = Shown(this, "MCREDIT", true);
  MBAL = Shown(this, "MBAL", true);
  auto* band = new QGridLayout;
  band->addWidget(label("Client:"), 0, 0);
  band->addWidget(MSEARCHNAME, 0, 1, 1, 3);
  band->addWidget(MREFERENCE, 0, 4);
  band->addWidget(label("Created:"), 1, 0);
  band->addWidget(MJOBDATE, 1, 1);
  band->addWidget(label("Measured:"), 2, 0);
  band->addWidget(MMEASDATE, 2, 1);
  band->addWidget(label("Glaze Date:"), 3, 0);
  band->addWidget(MGLAZEDATE, 3, 1);
  band->addWidget(label("Contract:"), 1, 2);
  band->addWidget(MJOB, 1, 3);
  band->addWidget(label("Customer Reference:"), 3, 2);
  band->addWidget(MCUSTORDNO, 4, 2, 1, 2);
  band->addWidget(label("Quoted Price:"), 1, 4);
  band->addWidget(MQUOTED, 1, 5);
  band->addWidget(label("Estimated"), 2, 4);
  band->addWidget(MESTIMATE, 2, 5);
  auto* ordered = new peldll::PelFixedText(this, "Ordered:");
  ordered->setObjectName("DELLABEL");
  band->addWidget(ordered, 3, 4);
  band->addWidget(MPRODUCTION, 3, 5);
  auto* delivered = new peldll::PelFixedText(this, "Delivered:");
  delivered->setObjectName("DELLABEL1");
  band->addWidget(delivered, 4, 4);
  band->addWidget(MDELIVERED, 4, 5);
  band->addWidget(label("Outstanding:"), 5, 4);
  band->addWidget(MOUTSTANDING, 5, 5);
  band->addWidget(label("Invoiced:"), 2, 6);
  band->addWidget(MDEBIT, 2, 7);
  band->addWidget(label("Payments:"), 3, 6);
  band->addWidget(MCREDIT, 3, 7);
  band->addWidget(label("Balance:"), 5, 6);
  band->addWidget(MBAL, 5, 7);
  calculateButton = new QPushButton("Calculate Stats", this);
  calculateButton->setObjectName("CALCULATEBUTTON");
  // Auto-default is off so that the Enter key stays with the save and exit button, made the
  // default at the end of the constructor.
  calculateButton->setAutoDefault(false);
  band->addWidget(calculateButton, 0, 8);
  band->setColumnStretch(9, 1);
  // Position 0 puts the band above what the base window has already laid out. This relies on that
  // layout being a box layout.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertLayout(0, band);
  connect(calculateButton, &QPushButton::clicked, this, &JOBDETAILS::CALCULATEBUTTON);
  // Hidden until SetButtonsForTab finds the Statistics page in front.
  calculateButton->hide();

  // The id in each entry is what CreatePage switches on and what ShowPage takes. An id without a
  // case of its own there is handed to MakeContractPage, so a new tab needs its page in one of the
  // two places.
  SetATab({{"Details", kContractDetails, "JOBFORM", true, {}},
           {"Orders", kContractOrders, "JOBORDERS", false, {2, 1, 4, 13, 329}},
           {"History", kContractHistory, "JOBHISTORY", false, {4, 2, 1}},
           {"Notes", kContractNotes, "JOBNOTES", true, {}},
           {"Costings", kContractCostings, "JOBCOST", true, {}},
           {"Order Items", kContractOrderItems, "JOBORDERITEM", false, {4, 2, 1, 318}},
           {"Payments", kContractPayments, "JOBPAY", false, {4, 2, 1}},
           {"Items", kContractItems, "JOBPROD", false, {4, 2, 1, 318}},
           {"Statistics", kContractStatistics, "CONTRACTSTATS", false, {4, 2, 1}},
           {"Files Attached", kContractFiles, "JOBSCAN", false, {4, 1, 2, 996}},
           {"Purchase Order Items", kContractPurchases, "PURCHASEORDERITEMS", false, {1, 2, 4, 48}}},
          true);
  // Drops are enabled for the whole window; the two handlers below pass them to the base class
  // unless the page of attached files is in front.
  setAcceptDrops(true);
  AddDummies();
  PostInit();
  saveExitButton()->setDefault(true);
  // Called last, once the band's labels and the client table exist, so the window opens with its
  // figures filled in.
  GetData();
}

JOBDETAILS::~JOBDETAILS() = default;

void JOBDETAILS::showEvent(QShowEvent* event) {
  TabDataWindow::showEvent(event);
  // Put off until the show event has been handled, so that the focus set here is not replaced by
  // the one the window gives while it opens. The page is looked up at that later moment; if it is
  // not the job form, the focus stays where it is.
  gui::Later(this, [this] {
    if (auto* form = qobject_cast<JOBFORM*>(currentPage())) form->MSTREET1->setFocus();
  });
}

void JOBDETAILS::dragEnterEvent(QDragEnterEvent* event) {
  // Both conditions are needed: the page of attached files in front and at least one file in the
  // drag. Anything else is left to the base class.
  if (qobject_cast<didodevo::orders::CLIENTSCAN*>(currentPage()) &&
      !didodevo::orders::DroppedFiles(event->mimeData()).empty()) {
    event->acceptProposedAction();
    return;
  }
  TabDataWindow::dragEnterEvent(event);
}

void JOBDETAILS::dropEvent(QDropEvent* event) {
  // Page and files are looked up again here and not carried over from dragEnterEvent, so the drop
  // goes by the page in front at that moment.
  auto* files = qobject_cast<didodevo::orders::CLIENTSCAN*>(currentPage());
  const std::vector<std::string> dropped = didodevo::orders::DroppedFiles(event->mimeData());
  if (files == nullptr || dropped.empty()) return TabDataWindow::dropEvent(event);
  event->acceptProposedAction();
  (void)files->DROP(dropped);
}

// SelectTab takes no argument; the wanted page reaches it through SETTAB, which therefore has to
// be set first. SetButtonsForTab reads the same field.
void JOBDETAILS::ShowPage(int page) {
  SETTAB = page;
  SelectTab();
}

// Makes the page for a tab on the window's own contract table, so the pages follow the same row.
// Null means that the page could not be made.
peldll::PelDataWindow* JOBDETAILS::CreatePage(const peldll::TabEntry& entry) {
  didodevo::JOB& j = *jobs_;
  switch (entry.id) {
    case kContractDetails:
      return new JOBFORM(peldll::PageOf(this), ACTION);
    case kContractNotes:
      return new JOBNOTES(peldll::PageOf(this));
    case kContractCostings:
      return new JOBCOST(peldll::PageOf(this), ACTION);
    case kContractHistory: {
      auto view = std::make_unique<didodevo::HISTORYCLIENT>();
      // The history view follows the contract through its "jobref" order, with the key as text six
      // wide: contract 42 looks for "42" with four blanks in front. If opening, ordering or
      // relating fails, the view is released on return and no page is made.
      if (!view->isOpen() || !view->setOrder("jobref") ||
          !j.table().setRelation(view->table(), "Str(jobref,6)", true).ok())
        return nullptr;
      auto& v = *view;
      // The window takes the view over and keeps it for the page, which only gets a reference.
      // Moving the pointer does not move the table, so v stays valid.
      views_.push_back(std::move(view));
      // Set before goTop, which then lands at the first row of the reversed order.
      v.table().setDescending(true);
      v.goTop();
      return new CLIENTHISTORY(this, v);
    }
    default:
      // These pages also receive views_, the window's store for tables that have to outlive the
      // call.
      return MakeContractPage(*this, entry.id, views_);
  }
}

void JOBDETAILS::GetData() {
  if (!client_ || !MSEARCHNAME) return;  // still being built
  const auto text = [](const runtime::Value& v) {
    return QString::fromStdString(runtime::Trim(v.isText() ? v.text() : std::string()));
  };
  // The client is sought again only when the contract names another one than the row in hand. A
  // new contract is left out, because its client comes from the caller and not from the contract
  // table.
  if (!jobs_->eof() && !ACTION && NumOf(jobs_->fieldGet("CLIENTREF")) != NumOf(client_->fieldGet("CLIENTREF")))
    (void)client_->SEEKCLIENT(NumOf(jobs_->fieldGet("CLIENTREF")));
  MSEARCHNAME->setText(client_->eof() ? QString() : text(client_->fieldGet("SEARCHNAME")));
  MREFERENCE->setText(client_->eof() ? QString()
                                     : QString::fromStdString(runtime::NTrim(NumOf(client_->fieldGet("CLIENTREF")))));
  // A new contract has no figures yet: only the client's name and number are shown and the rest of
  // the band stays empty.
  if (ACTION || jobs_->eof()) return;
  MCUSTORDNO->setText(text(jobs_->fieldGet("CUSTORDNO")));
  MJOB->setText(QString::fromStdString(runtime::NTrim(NumOf(jobs_->fieldGet("JOBREF")))));
  MGLAZEDATE->setText(DateText(jobs_->fieldGet("GLAZEDATE")));
  MMEASDATE->setText(DateText(jobs_->fieldGet("MEASDATE")));
  MJOBDATE->setText(DateText(jobs_->fieldGet("JOBDATE")));
  // The amounts are totals stored in the contract record. Nothing is added up here, so they are as
  // recent as the last write to these columns.
  MESTIMATE->setText(Money(jobs_->fieldGet("ESTIMATE")));
  MDEBIT->setText(Money(jobs_->fieldGet("DEBIT")));
  MCREDIT->setText(Money(jobs_->fieldGet("CREDIT")));
  MBAL->setText(Money(jobs_->fieldGet("BAL")));
  MQUOTED->setText(Money(jobs_->fieldGet("JOBPRICE")));
  MPRODUCTION->setText(Money(jobs_->fieldGet("BOOKED")));
  MDELIVERED->setText(Money(jobs_->fieldGet("DELIVER")));
  MOUTSTANDING->setText(Money(jobs_->fieldGet("OUTSTAND")));
  SetButtonsForTab();
}

// A contract not yet stored has nothing to calculate, so the button stays hidden while ACTION is
// set, even on the Statistics page.
void JOBDETAILS::SetButtonsForTab() { calculateButton->setVisible(!ACTION && SETTAB == kContractStatistics); }

// The click is passed on as a named command instead of being calculated here.
void JOBDETAILS::CALCULATEBUTTON() { MenuCommand("CALCULATEBUTTON"); }

// The band is read again even when the save was refused, so it shows what the record holds and not
// what was typed.
bool JOBDETAILS::ApplyButton() {
  if (ACTION) return CreateNewContract();
  const bool saved = TabDataWindow::ApplyButton();
  GetData();
  return saved;
}

// The pages are checked first, then the new contract's client, payment number and date are
// gathered, and only then is the record made with the pages' entries. Every refusal before that
// point returns false with ACTION still set, so the user can correct the entries and press Apply
// again.
bool JOBDETAILS::CreateNewContract() {
  if (!CheckTabs()) return false;
  // Asked before the payment number is fetched, so a contract without a client uses up nothing.
  if (client_->eof()) return false;
  NewContract identity;
  identity.clientRef = NumOf(client_->fieldGet("CLIENTREF"));
  identity.payNo = static_cast<double>(pel3dll::SetPayno());
  identity.today = runtime::Date::Today();
  std::vector<peldll::PelDataWindow*> pages;
  // A page that was never opened has no entries to give and is skipped, as are pages not marked
  // for saving. The same list is used after the save to tell these pages about their record.
  for (const peldll::TabEntry& e : aTabs) {
    if (e.created && e.save && e.page) pages.push_back(e.page);
  }
  didodevo::GLASS glass;
  int64_t number = 0;
  {
    // The block ends the change before the result is looked at, so nothing below runs while it is
    // still open.
    pel2dll::ScopedChange change;
    // CreateContract hands over the record, and each page puts its fields into it through its own
    // SaveData. The first page to return false stops the others and reports the failure back.
    number = CreateContract(change, glass, *jobs_, identity, [&pages](xbase::DataServer& record) {
      for (peldll::PelDataWindow* p : pages) {
        if (!p->SaveData(record)) return false;
      }
      return true;
    });
  }
  if (number == 0) return false;  // told; the window keeps its entries
  // Cleared before the calls below, since GetData and SetButtonsForTab test it. Left set, the next
  // Apply would create a second contract.
  ACTION = false;
  for (peldll::PelDataWindow* p : pages) {
    // The pages still count as new until told otherwise; now they learn that they stand on a
    // stored record, and which one.
    p->lAction = false;
    p->SavedAs(jobs_->recNo(), *jobs_);
  }
  // The caller may have given no list, hence the test; with one, the refresh lets the new contract
  // appear there.
  if (callerBrowser()) callerBrowser()->refresh();
  jobs_->notify(xbase::kNotifyAppend);
  AddDummies();
  GetData();
  ButtonDisable();
  // A contract just created goes straight on to its orders.
  ShowPage(kContractOrders);
  return true;
}

// Asking for an existing contract with record number 0 gives null and opens no window, so callers
// have to test the result.
JOBDETAILS* OpenContract(QObject* owner, uint32_t contract, bool newContract, int page, double clientRef,
                         peldll::BBROWSERCOLORBASE* callerBrowser) {
  if (!newContract && contract == 0) return nullptr;
  auto* w = new JOBDETAILS(owner, contract, newContract, page, clientRef, callerBrowser);
  // The window deletes itself when it is closed. A caller must not delete it, and a pointer kept
  // beyond the call has to be one that notices the deletion, such as a QPointer.
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  return w;
}

}  // namespace didodevo::clients
