/*
 * Edits the header of one order or quote. Plain fields are tied to their columns by BindFields and
 * handled by the base window, while lists, priority, received time and minimum size are loaded by
 * hand in GetData and written by hand in SaveData. GetData ends by keeping a snapshot from Shown,
 * and SaveData compares a fresh one with it to find what the user changed. A new order skips that
 * loading and starts from the client's values in Defaults. A changed priority is carried to the
 * order's items and their services within the change that the owning details window holds open for
 * the save.
 */
#include "didodevo/orders/windows/order_form.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/check_security.h"
#include "didodevo/business/client_history.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/production/pstream.h"
#include "didodevo/orders/delivery_charge.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_history.h"
#include "didodevo/orders/order_rules.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/scoped_change.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"
#include "quillet/field_edits.h"
#include "peldll/windows/typed_date.h"

namespace didodevo::orders {

namespace {

using quil::DateEdit;
using quil::NumberEdit;

std::string Text(const runtime::Value& v) { return v.isText() ? v.text() : std::string(); }
bool Logic(const runtime::Value& v) { return v.isLogic() && v.logic(); }

QLineEdit* Edit(QWidget* parent, int width, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setMaxLength(width);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

QCheckBox* Check(QWidget* parent, const char* caption, const char* name) {
  auto* c = new peldll::PelCheckBox(parent, QString::fromLatin1(caption));
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

peldll::PelcomboBox* List(QWidget* parent, const char* name) {
  auto* c = new peldll::PelcomboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

// Each item carries its code as data, which ValueOf and Select work with. The index is reset to -1
// because a combo box selects its first item when filled, which would look like a choice.
void Fill(peldll::PelcomboBox* box, const std::vector<std::pair<std::string, int>>& pairs) {
  for (const auto& [text, value] : pairs) box->addItem(QString::fromStdString(runtime::AllTrim(text)), value);
  box->setCurrentIndex(-1);
}

// No selection reads as 0, the same as a stored 0.
int ValueOf(const peldll::PelcomboBox* box) { return box->currentIndex() < 0 ? 0 : box->valueAt(box->currentIndex()); }

// findData gives -1 for a code that is not in the list, so an unknown code clears the selection
// instead of leaving the previous record's choice showing.
void Select(peldll::PelcomboBox* box, double value) { box->setCurrentIndex(box->findData(static_cast<int>(value))); }

peldll::PelFixedText* Caption(QWidget* parent, const char* text) {
  return new peldll::PelFixedText(parent, QString::fromLatin1(text));
}

void Put(QLineEdit* e, const runtime::Value& v) { e->setText(QString::fromStdString(runtime::Trim(Text(v)))); }

// A code-table list kept for the run, read again only while empty.
const std::vector<std::pair<std::string, int>>& Kept(const char* title) {
  // A std::map keeps its elements in place as titles are added, so a reference returned earlier
  // stays valid. A list once read is not refreshed, so later edits to the code table show after a
  // restart.
  static std::map<std::string, std::vector<std::pair<std::string, int>>> kept;
  auto& pairs = kept[title];
  if (pairs.empty()) pairs = CodePairs(title);
  return pairs;
}

}  // namespace

// Lists the calendar's days within the month of the given date, with their reason and colour, for
// the date picker to mark. A blank date gives an empty list.
std::vector<quil::Holiday> ONMONTHYEARMOVE(const didodevo::LockOutCalendar& calendar, runtime::Date date) {
  std::vector<quil::Holiday> days;
  if (date.isBlank()) return days;
  // From the 17th this goes back 16 days to the 1st; a month on and a day back then gives the
  // month's last day, whatever its length.
  const runtime::Date first = date.addDays(1 - date.day());
  const runtime::Date last = first.addMonths(1).addDays(-1);
  // The days are keyed by date, so the walk starts at the first entry on or after the 1st and
  // stops once past the month's end.
  for (auto d = calendar.days.lower_bound(first); d != calendar.days.end() && d->first <= last; ++d) {
    const auto reason = calendar.reasons.find(d->second.reason);
    days.push_back({d->first, reason != calendar.reasons.end() ? runtime::AllTrim(reason->second) : std::string(),
                    d->second.rollex ? kRolledExColour : kLockedColour});
  }
  return days;
}

// Reads a code table as pairs of text and number. Rows that are not arrays of at least two values
// are skipped, so a malformed row costs one choice and not the whole list.
std::vector<std::pair<std::string, int>> CodePairs(const char* title) {
  std::vector<std::pair<std::string, int>> pairs;
  for (const runtime::Value& v : pel3dll::TableExpand(title, 2)) {
    if (!v.isArray() || v.array().size() < 2) continue;
    pairs.emplace_back(Text(v.array()[0]), static_cast<int>(Num(v.array()[1])));
  }
  return pairs;
}

std::vector<Area> ReadAreas() {
  std::vector<Area> areas;
  xbase::Table t;
  // When the table does not open the form still works, with an empty area list and no charge type
  // or despatch state derived from an area.
  if (!t.open(pel3dll::SetDataPath() + "RUNAREA.DBF").ok()) return areas;
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
    if (t.deleted()) continue;
    areas.push_back({runtime::AllTrim(Text(t.fieldGet("AREANAME"))), static_cast<int>(Num(t.fieldGet("AREAREF"))),
                     static_cast<int>(Num(t.fieldGet("DELIVCHG"))), static_cast<int>(Num(t.fieldGet("DESSTAT")))});
  }
  return areas;
}

ORDERFORM::ORDERFORM(peldll::PageOf page, didodevo::CLIENTPARENT* client, bool newOrder, bool quote)
    : PelDataWindow(page, {newOrder}), client_(client), newOrder_(newOrder), quote_(quote) {
  setWindowTitle("Order Details");
  branches_ = std::make_unique<didodevo::BRANCH>();
  (void)branches_->setOrder("clientref");
  // The areas and the branch table must be ready before MakeControls, which fills the area and
  // branch lists from them.
  areas_ = ReadAreas();

  MakeControls();
  // Two columns: the order and delivery on the left, the site on the right.
  QFormLayout* left = OrderColumn();
  QFormLayout* right = SiteColumn(page.server());
  auto* columns = new QHBoxLayout(this);
  columns->addLayout(left, 3);
  columns->addLayout(right, 2);

  BindFields();

  mTOBEDEL->installEventFilter(this);
  mSUBURB->installEventFilter(this);
  connect(mBRANCH, &QComboBox::activated, this, [this](int i) { ChooseBranch(mBRANCH->itemText(i)); });
  // The activated signal comes only from a user's choice. Select() in GetData can therefore show a
  // stored area without its usual charge type replacing the one stored on the order.
  connect(mAREA, &QComboBox::activated, this, [this](int) { SetChargeFromArea(); });

  // Without the priority right the priority is shown only.
  if (!didodevo::CHECKSECURITY(kRightPriority, false)) mPRIORITY->setEnabled(false);
  // These values survive the later load because GetData returns early for a new order.
  if (newOrder_) Defaults();
  // Each save stamps these itself, whatever the record holds.
  loadedRow().decides("UPDATED");
  loadedRow().decides("PAY_NO");
  PostInit();
  if (newOrder_) mCUSTORDNO->setFocus();
}

void ORDERFORM::MakeControls() {
  mCUSTORDNO = Edit(this, 30, "MCUSTORDNO");
  mBRANCH = List(this, "MBRANCH");
  // The lines are the ADDR1 texts from ABRANCH, and ChooseBranch finds the branch again by that
  // text, so the two must read the same field.
  for (const std::string& b : ABRANCH()) mBRANCH->addItem(QString::fromStdString(b));
  mBRANCH->setCurrentIndex(-1);
  mSTREET1 = Edit(this, 50, "MSTREET1");
  mSTREET2 = Edit(this, 50, "MSTREET2");
  mSUBURB = new peldll::bCEPostCode(this);
  mSUBURB->setMaxLength(50);
  mSUBURB->setObjectName(QStringLiteral("MSUBURB"));
  mCOUNTRY = Edit(this, 20, "MCOUNTRY");
  mPOSTCODE = NumberEdit(this, "POSTCODE", 10, "MPOSTCODE");
  mINVTO1 = Edit(this, 50, "MINVTO1");
  mINVTO2 = Edit(this, 50, "MINVTO2");
  mINVTO3 = Edit(this, 50, "MINVTO3");
  mINVTO4 = Edit(this, 50, "MINVTO4");
  mAREA = List(this, "MAREA");
  for (const Area& a : areas_) mAREA->addItem(QString::fromStdString(a.name), a.ref);
  mAREA->setCurrentIndex(-1);
  mDELCHGTYPE = List(this, "MDELCHGTYPE");
  for (const auto& [label, type] : didodevo::GETDELCHGCOMBOARRAY())
    mDELCHGTYPE->addItem(QString::fromStdString(label), type);
  mDELCHGTYPE->setCurrentIndex(-1);
  mDELCHGFLAG = Check(this, "Exclude From Delivery Charges:", "MDELCHGFLAG");
  mINVMINBP = Check(this, "Exclude From Minimum Value:", "MINVMINBP");
  mTOBEDEL = DateEdit(this, "TOBEDEL", "MTOBEDEL");
  DATEMESSAGE = new QLabel(this);
  DATEMESSAGE->setObjectName("DATEMESSAGE");
  mESTDEL = DateEdit(this, "ESTDEL", "MESTDEL");
  // Shown for information: GetData fills it, but it is neither bound nor part of Shown(), so a
  // save from this form does not write it.
  mESTDEL->setEnabled(false);
  mAMPM = Edit(this, 2, "MAMPM");
  mPRIORITY = NumberEdit(this, "PRIORITY", 2, "MPRIORITY");
  mURGENT = Check(this, "Mark For Urgent Delivery:", "MURGENT");
  mPRITEM = Check(this, "Print Item Debits:", "MPRITEM");
  mPRSERVITEM = Check(this, "Do Not Print Item Service Debits:", "MPRSERVITEM");
  mREFER = Edit(this, 29, "MREFER");
  mREFNUM = Edit(this, 10, "MREFNUM");
  mDELCOM = Edit(this, 50, "MDELCOM");
  mEMAIL2 = Edit(this, 50, "MEMAIL2");
  mEMAIL3 = Edit(this, 50, "MEMAIL3");
  mEMAIL4 = Edit(this, 50, "MEMAIL4");
  mTELEPHONE1 = Edit(this, 20, "MTELEPHONE1");
  mDATEREC = DateEdit(this, "DATEREC", "MDATEREC");
  mTIMEREC = List(this, "MTIMEREC");
  // One entry for each quarter hour of the day. Slot 1 is 00:00, slot 38 gives 37 / 4 = 9 and 37 %
  // 4 = 1, so 09:15, and slot 96 is 23:45. The text is what gets stored, and GetData looks it up
  // by text, so changing the format would leave stored times unmatched.
  for (int slot = 1; slot <= 96; ++slot) {
    mTIMEREC->addItem(
        QString("%1:%2").arg((slot - 1) / 4, 2, 10, QChar('0')).arg(((slot - 1) % 4) * 15, 2, 10, QChar('0')), slot);
  }
  mTIMEREC->setCurrentIndex(-1);
  mQUOTEREQ = Check(this, "Quotation Required:", "MQUOTEREQ");
  mAHPHONE = Edit(this, 30, "MAHPHONE");
  mCUTCOM = Edit(this, 50, "MCUTCOM");
  mJOBTYPE = List(this, "MJOBTYPE");
  Fill(mJOBTYPE, Kept("JOB TYPE"));
  mJOBLEVEL = List(this, "MJOBLEVEL");
  Fill(mJOBLEVEL, Kept("JOB LEVEL"));
  mFRAMETYPE = List(this, "MFRAMETYPE");
  Fill(mFRAMETYPE, Kept("FRAME TYPE"));
  mGLASSTYPE = List(this, "MGLASSTYPE");
  Fill(mGLASSTYPE, Kept("PRODUCT DEPARTMENT"));
  mTHICKNESS = List(this, "MTHICKNESS");
  Fill(mTHICKNESS, Kept("JOB THICKNESS"));
  mPMETHOD = List(this, "MPMETHOD");
  Fill(mPMETHOD, Kept("PAYMENT TYPE"));
  mISOURCE = List(this, "MISOURCE");
  Fill(mISOURCE, Kept("INQUIRY SOURCE"));
  // A button's position, counted from 0, is the value stored in MINITEMSIZ. Reordering the buttons
  // or inserting one would change the meaning of records already saved.
  MINSIZE = new peldll::PelRadioButtonGroup(this, "Minimum Template (IGU) Size ");
  MINSIZE->setObjectName("MINSIZE");
  MINSIZE->addButton("Normal - No Size Minimum");
  MINSIZE->addButton("0.5 m2 - For Larger Orders");
  MINSIZE->addButton("1.0 m2 - For Small Orders");
}

QFormLayout* ORDERFORM::OrderColumn() {
  auto* left = new QFormLayout;
  left->addRow(Caption(this, "Customer Order No:"), mCUSTORDNO);
  left->addRow(Caption(this, "Branch/Site:"), mBRANCH);
  left->addRow(Caption(this, "Deliver To: "), mSTREET1);
  left->addRow(Caption(this, "Street:"), mSTREET2);
  left->addRow(Caption(this, "Suburb:"), mSUBURB);
  left->addRow(Caption(this, "Country:"), mCOUNTRY);
  left->addRow(Caption(this, "Post Code:"), mPOSTCODE);
  left->addRow(Caption(this, "Invoice To:"), mINVTO1);
  left->addRow(QString(), mINVTO2);
  left->addRow(QString(), mINVTO3);
  left->addRow(QString(), mINVTO4);
  left->addRow(Caption(this, "Delivery Area:"), mAREA);
  left->addRow(Caption(this, "Delivery Charge:"), mDELCHGTYPE);
  left->addRow(mDELCHGFLAG);
  left->addRow(mINVMINBP);
  auto* date = new QHBoxLayout;
  date->addWidget(mTOBEDEL);
  date->addWidget(DATEMESSAGE, 1);
  left->addRow(Caption(this, "Delivery Required On:"), date);
  left->addRow(Caption(this, "Estimated Delivery On:"), mESTDEL);
  left->addRow(Caption(this, "In The (AM/PM):"), mAMPM);
  left->addRow(Caption(this, "Production Priority:"), mPRIORITY);
  left->addRow(mURGENT);
  left->addRow(mPRITEM);
  left->addRow(mPRSERVITEM);
  left->addRow(Caption(this, "Enquiries to:"), mREFER);
  left->addRow(Caption(this, "Our Ref."), mREFNUM);
  left->addRow(Caption(this, "E-Mail To:"), mDELCOM);
  left->addRow(QString(), mEMAIL2);
  left->addRow(QString(), mEMAIL3);
  auto* last = new QHBoxLayout;
  last->addWidget(mEMAIL4);
  last->addWidget(Caption(this, "+ EMail Notif."));
  left->addRow(QString(), last);
  left->addRow(Caption(this, "SMS To:"), mTELEPHONE1);
  return left;
}

QFormLayout* ORDERFORM::SiteColumn(xbase::DataServer* orders) {
  auto* right = new QFormLayout;
  right->addRow(Caption(this, "Site Details"));
  right->addRow(Caption(this, "Date Received:"), mDATEREC);
  right->addRow(Caption(this, "Time Received:"), mTIMEREC);
  right->addRow(mQUOTEREQ);
  right->addRow(Caption(this, "Site Phone:"), mAHPHONE);
  right->addRow(Caption(this, "Instructions:"), mCUTCOM);
  right->addRow(Caption(this, "Job Type:"), mJOBTYPE);
  right->addRow(Caption(this, "Job Level:"), mJOBLEVEL);
  right->addRow(Caption(this, "Frame Type:"), mFRAMETYPE);
  right->addRow(Caption(this, "Glass Type:"), mGLASSTYPE);
  right->addRow(Caption(this, "Thickness:"), mTHICKNESS);
  right->addRow(Caption(this, "Payment Method:"), mPMETHOD);
  right->addRow(Caption(this, "Enquiry Source:"), mISOURCE);
  right->addRow(MINSIZE);
  // The stream list is filled always (a stored stream shows) and offered
  // only while the order is not in production and the setting allows it.
  STREAMBOX = List(this, "STREAMBOX");
  Fill(STREAMBOX, PSFILL());
  // A missing server, a new order or end of file leaves this value empty, which counts as not in
  // production.
  const runtime::Value cut = orders && !newOrder_ && !orders->eof() ? orders->fieldGet("PRINTEDC") : runtime::Value();
  const bool inProduction = cut.isDate() && !cut.date().isBlank();
  STREAMBOX->setEnabled(didodevo::PRODSTREAMSELECTFLAG() && !inProduction);
  right->addRow(Caption(this, "Production Stream:"), STREAMBOX);
  right->addRow(Caption(this, "Client Alerts"));
  BALERT = new peldll::BBROWSERCOLOR(this);
  BALERT->setObjectName("BALERT");
  BALERT->setMinimumHeight(120);
  right->addRow(BALERT);
  alerts_ = std::make_unique<didodevo::HISTORYCLIENT>();
  (void)alerts_->setOrder("hisalert");
  connect(BALERT, &grid::GlassGrid::cellDoubleClicked, this, [this](grid::GridColumn*) { VIEWFORM(); });
  ShowAlerts();
  return right;
}

// Pairs the controls whose value goes straight to a column of its own. Lists holding codes, and
// the priority with its fallbacks, are left out: GetData and SaveData treat them by hand, and
// binding one here as well would write it twice.
void ORDERFORM::BindFields() {
  Bind(mCUSTORDNO, "CUSTORDNO");
  Bind(mSTREET1, "STREET1");
  Bind(mSTREET2, "STREET2");
  Bind(mSUBURB, "SUBURB");
  Bind(mCOUNTRY, "COUNTRY");
  Bind(mPOSTCODE, "POSTCODE");
  Bind(mINVTO1, "INVTO1");
  Bind(mINVTO2, "INVTO2");
  Bind(mINVTO3, "INVTO3");
  Bind(mINVTO4, "INVTO4");
  Bind(mDELCHGFLAG, "DELCHGFLAG");
  Bind(mINVMINBP, "INVMINBP");
  Bind(mTOBEDEL, "TOBEDEL");
  Bind(mAMPM, "AMPM");
  Bind(mURGENT, "URGENT");
  Bind(mPRITEM, "PRITEM");
  Bind(mPRSERVITEM, "PRSERVITEM");
  Bind(mREFER, "REFER");
  Bind(mREFNUM, "REFNUM");
  Bind(mDELCOM, "DELCOM");
  Bind(mEMAIL2, "EMAIL2");
  Bind(mEMAIL3, "EMAIL3");
  Bind(mEMAIL4, "EMAIL4");
  Bind(mTELEPHONE1, "TELEPHONE1");
  Bind(mDATEREC, "DATEREC");
  Bind(mQUOTEREQ, "QUOTEREQ");
  Bind(mAHPHONE, "AHPHONE");
  Bind(mCUTCOM, "CUTCOM");
}

// The member alerts_ is destroyed before the QWidget base deletes its child widgets, so the grid
// must let go of that server first or it would outlive it.
ORDERFORM::~ORDERFORM() { BALERT->use(nullptr); }

// Reads the production streams in the order of the "oeselect" index. Without the table or the
// index the list stays empty and the form opens all the same.
std::vector<std::pair<std::string, int>> ORDERFORM::PSFILL() {
  std::vector<std::pair<std::string, int>> streams;
  didodevo::PSTREAM table;
  if (!table.isOpen() || !table.setOrder("oeselect")) return streams;
  for (bool more = table.goTop(); more && !table.eof(); more = table.skip(1))
    streams.emplace_back(runtime::Trim(Text(table.fieldGet("STREAMNAME"))),
                         static_cast<int>(Num(table.fieldGet("STREAMREF"))));
  return streams;
}

// Limits the history to one client by setting both scope ends to the same reference. Without a
// client the reference is -1 rather than 0, which keeps records filed under no client out of the
// list. It runs when the form is built and again on each record load, since the client may differ
// by then.
void ORDERFORM::ShowAlerts() {
  const double ref = client_ && !client_->eof() ? Num(client_->fieldGet("CLIENTREF")) : -1;
  (void)alerts_->table().setScope(xbase::ScopeEnd::kTop, runtime::Value(ref));
  (void)alerts_->table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(ref));
  // Must follow the scope, so that it lands on the first record inside it.
  alerts_->goTop();
  OrderHistoryBrowser(*BALERT, *alerts_, true);
  BALERT->refresh();
}

void ORDERFORM::VIEWFORM() {
  // An empty alert list stands at end of file and has no record to open.
  if (alerts_->eof()) return;
  QObject* owner = peldll::WindowOwner(static_cast<QObject*>(this));
  auto* w = new HISTORYFORM(owner, false, alerts_->recNo(), client_, nullptr, BALERT);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  lastAlert_ = w;
}

std::vector<std::string> ORDERFORM::ABRANCH() {
  std::vector<std::string> lines;
  if (!client_ || !branches_->table().isOpen()) return lines;
  const double ref = Num(client_->fieldGet("CLIENTREF"));
  // The index groups a client's branches, so seeking the first and walking until CLIENTREF changes
  // reads them all. Reference 0 stands for no client and gives an empty list.
  if (ref == 0 || !branches_->seek(runtime::Value(ref))) return lines;
  for (; !branches_->eof() && Num(branches_->fieldGet("CLIENTREF")) == ref; branches_->skip(1)) {
    lines.push_back(runtime::Trim(Text(branches_->fieldGet("ADDR1"))));
  }
  return lines;
}

// Fills the delivery fields from the branch whose ADDR1 matches the chosen line, ignoring blanks
// at either end. If two branches share that text, the first in the index is taken. When none
// matches, the fields keep what they hold.
void ORDERFORM::ChooseBranch(const QString& text) {
  if (!client_ || text.trimmed().isEmpty()) return;
  const double ref = Num(client_->fieldGet("CLIENTREF"));
  if (ref == 0 || !branches_->seek(runtime::Value(ref))) return;
  const std::string chosen = runtime::AllTrim(text.toStdString());
  for (; !branches_->eof() && Num(branches_->fieldGet("CLIENTREF")) == ref; branches_->skip(1)) {
    if (runtime::AllTrim(Text(branches_->fieldGet("ADDR1"))) != chosen) continue;
    Put(mSTREET1, branches_->fieldGet("ADDR2"));
    Put(mSTREET2, branches_->fieldGet("ADDR3"));
    Put(mSUBURB, branches_->fieldGet("ADDR4"));
    Put(mCOUNTRY, branches_->fieldGet("ADDR5"));
    Put(mDELCOM, branches_->fieldGet("EMAIL"));
    mPOSTCODE->setValue(runtime::Value(Num(branches_->fieldGet("POSTCODE"))));
    Select(mAREA, Num(branches_->fieldGet("AREAREF")));
    Put(mAHPHONE, branches_->fieldGet("AHPHONE"));
    // The branch's notes are the site's instructions.
    Put(mCUTCOM, branches_->fieldGet("SITEINST"));
    ButtonEnable();
    return;
  }
}

// Fills a new order from its client. Without a client record the controls stay as MakeControls
// left them.
void ORDERFORM::Defaults() {
  if (!client_ || client_->eof()) return;
  Put(mSTREET1, client_->fieldGet("DSTREET1"));
  Put(mSTREET2, client_->fieldGet("DSTREET2"));
  Put(mSUBURB, client_->fieldGet("DSUBURB"));
  Put(mCOUNTRY, client_->fieldGet("DCOUNTRY"));
  mPOSTCODE->setValue(runtime::Value(Num(client_->fieldGet("DPOSTCODE"))));
  mAMPM->setText("AM");
  mPRITEM->setChecked(true);
  mPRSERVITEM->setChecked(false);
  // The client's area reference is held in POINTS; a value that matches no area leaves the list
  // without a choice.
  Select(mAREA, Num(client_->fieldGet("POINTS")));
  Select(STREAMBOX, Num(client_->fieldGet("STREAMREF")));
  Put(mDELCOM, client_->fieldGet("EMAIL"));
  Put(mEMAIL2, client_->fieldGet("EMAIL2"));
  Put(mEMAIL3, client_->fieldGet("EMAIL3"));
  Put(mEMAIL4, client_->fieldGet("EMAIL4"));
  mDELCHGFLAG->setChecked(Logic(client_->fieldGet("DELCHGFLAG")));
  Put(mTELEPHONE1, client_->fieldGet("TELEPHONE2"));
  mINVMINBP->setChecked(Logic(client_->fieldGet("MIOFLAG")));
  SetMinSize(0);
  // A client with a delivery percentage of its own gets charge type 4; otherwise the type comes
  // from the area, which is why the area is selected before this point.
  if (Num(client_->fieldGet("DELCHGPC")) != 0) {
    Select(mDELCHGTYPE, 4);
  } else {
    SetChargeFromArea();
  }
}

// Sets the charge type that goes with the chosen area: an area with reference 3 and charge 2
// selects type 2. An area that is not in the list leaves the present type alone.
void ORDERFORM::SetChargeFromArea() {
  const int area = ValueOf(mAREA);
  for (const Area& a : areas_) {
    if (a.ref == area) {
      Select(mDELCHGTYPE, a.charge);
      return;
    }
  }
}

// The position of the checked button, or 0, the "Normal" choice, when none is checked.
int ORDERFORM::MinSize() const {
  const auto& buttons = MINSIZE->buttons();
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i]->isChecked()) return static_cast<int>(i);
  }
  return 0;
}

void ORDERFORM::SetMinSize(int value) {
  const auto& buttons = MINSIZE->buttons();
  // With three buttons the range is 0 to 2; a stored value outside it is ignored and the button
  // already checked stays.
  if (value >= 0 && static_cast<size_t>(value) < buttons.size()) buttons[static_cast<size_t>(value)]->setChecked(true);
}

// Shows the current record. The base window loads the bound fields first, the other controls
// follow, and the snapshot comes last.
void ORDERFORM::GetData() {
  mSUBURB->PCode.clear();  // a pick belongs to the record it was made on
  mSUBURB->cstate.clear();
  if (newOrder_ || !server() || server()->eof()) return;
  PelDataWindow::GetData();
  xbase::DataServer& s = *server();
  // The order's own priority wins, then the client's, then 50. An order and client both holding 0
  // therefore show 50.
  double priority = Num(s.fieldGet("PRIORITY"));
  if (priority == 0 && client_) priority = Num(client_->fieldGet("PRIORITY"));
  if (priority == 0) priority = 50;
  mPRIORITY->setValue(runtime::Value(priority));
  mTIMEREC->setCurrentIndex(mTIMEREC->findText(QString::fromStdString(runtime::AllTrim(Text(s.fieldGet("TIMEREC"))))));
  SetMinSize(static_cast<int>(Num(s.fieldGet("MINITEMSIZ"))));
  Select(STREAMBOX, Num(s.fieldGet("STREAMREF")));
  ShowAlerts();
  Select(mAREA, Num(s.fieldGet("AREAREF")));
  // A stored type of 0 means none was chosen, so the area's type is shown instead. This needs the
  // area selected just above.
  if (Num(s.fieldGet("DELCHGTYPE")) != 0) {
    Select(mDELCHGTYPE, Num(s.fieldGet("DELCHGTYPE")));
  } else {
    SetChargeFromArea();
  }
  mESTDEL->setValue(s.fieldGet("ESTDEL"));
  Select(mJOBTYPE, Num(s.fieldGet("JOBTYPE")));
  Select(mJOBLEVEL, Num(s.fieldGet("JOBLEVEL")));
  Select(mFRAMETYPE, Num(s.fieldGet("FRAMETYPE")));
  Select(mGLASSTYPE, Num(s.fieldGet("GLASSTYPE")));
  Select(mTHICKNESS, Num(s.fieldGet("THICKNESS")));
  Select(mPMETHOD, Num(s.fieldGet("PMETHOD")));
  Select(mISOURCE, Num(s.fieldGet("ISOURCE")));
  DATEMESSAGE->clear();
  // Must stay after the last control is set. Fallback values then count as loaded and not as the
  // user's change: a priority stored as 0 but shown as 50 is not written unless someone alters it.
  loaded_ = Shown();
}

runtime::Date ORDERFORM::DeliveryDate() const { return peldll::DateShown(mTOBEDEL); }

std::string ORDERFORM::CustomerOrderNo() const { return mCUSTORDNO->text().toStdString(); }

bool ORDERFORM::ExcludeFromMinimum() const { return mINVMINBP->isChecked(); }

int ORDERFORM::Priority() const { return static_cast<int>(Num(mPRIORITY->value())); }

void ORDERFORM::CheckDeliveryDate() {
  const runtime::Date typed = DeliveryDate();
  if (typed.isBlank()) return;
  // The qualifier is needed because the member of the same name hides the free function inside
  // this class.
  const DateCheck check = orders::CheckDeliveryDate(typed, runtime::Date::Today(), didodevo::CurrentLockOutCalendar());
  DATEMESSAGE->setText(QString::fromStdString(check.message));
  // The date is replaced only when the rule moved it; the message is shown in either case, so an
  // empty one clears the old text.
  if (check.date != typed) mTOBEDEL->setValue(runtime::Value(check.date));
}

void ORDERFORM::OpenSuburbChoice() {
  // Clicks the control's own drop button, so the keyboard and the mouse open the same choice. A
  // read-only suburb does not open it.
  if (!mSUBURB->isReadOnly()) mSUBURB->dropButton()->click();
}

void ORDERFORM::TakeSuburbChoice() {
  // Only a pick gives a post code and state: leaving the suburb without one
  // keeps what the fields hold.
  if (mSUBURB->PCode.empty() && mSUBURB->cstate.empty()) return;
  // The pick holds the post code as text while the field holds a number, so "2000" becomes 2000.
  // The state goes into the COUNTRY field.
  mPOSTCODE->setValue(runtime::Value(runtime::Val(mSUBURB->PCode)));
  mCOUNTRY->setText(QString::fromStdString(mSUBURB->cstate));
}

std::optional<std::vector<quil::Holiday>> ORDERFORM::onMonthYearMove(runtime::Date date) {
  return ONMONTHYEARMOVE(didodevo::CurrentLockOutCalendar(), date);
}

bool ORDERFORM::eventFilter(QObject* watched, QEvent* event) {
  // The date is checked on leaving the field, not at each keystroke, so a half-typed date is not
  // judged. The event then goes on to the base window.
  if (watched == mTOBEDEL && event->type() == QEvent::FocusOut && !lSuspend) CheckDeliveryDate();
  if (watched == mSUBURB && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Down || key == Qt::Key_PageDown) {
      OpenSuburbChoice();
      // Consumes the key so that the edit field does not act on it as well.
      return true;
    }
  }
  if (watched == mSUBURB && event->type() == QEvent::FocusOut && !lSuspend) TakeSuburbChoice();
  return PelDataWindow::eventFilter(watched, event);
}

void ORDERFORM::EditChange(QWidget* control) { PelDataWindow::EditChange(control); }

// Carries a new priority to the order's items and their services and adds a history line. SaveData
// calls it before the form writes its own fields, so a false return stops the save with the
// order's record still untouched here.
bool ORDERFORM::CarryPriority(xbase::DataServer& record, int priority) {
  // The line and every item's priority go on file with the order's save,
  // in its change, or not at all.
  auto* details = qobject_cast<ORDERDETAILS*>(owner());
  // The change belongs to the ORDERDETAILS window that owns this form. With another owner, or
  // outside a save, there is none and the priority is refused.
  pel3dll::ScopedChange* change = details != nullptr ? details->saveChange() : nullptr;
  if (change == nullptr) {
    pel2dll::WarningMessage("Production Priority Not Carried To The Items - Nothing Saved");
    return false;
  }
  const double order = Num(record.fieldGet("ORDER"));
  didodevo::HistoryEntry line;
  line.clientRef = client_ != nullptr && client_->isOpen() && !client_->eof() ? Num(client_->fieldGet("CLIENTREF")) : 0;
  line.order = order;
  line.text = "Production Priority Altered To : " + std::to_string(priority) + " On Order:" + runtime::NTrim(order);
  line.logical = true;
  line.jobref = Num(record.fieldGet("JOBREF"));
  if (!didodevo::HISTORYSAVEARRAY(line, *change)) return false;  // told
  // The change holds the records on these objects until it ends.
  auto items = std::make_shared<didodevo::DELIVERY>();
  auto services = std::make_shared<didodevo::DELSERV>();
  // Shared ownership lets the change keep both tables alive after this function returns, for as
  // long as it needs their records.
  change->keep(items);
  change->keep(services);
  if (!change->reads(*items) || !change->reads(*services)) return false;  // told
  std::vector<uint32_t> itemRecs, serviceRecs;
  // Record numbers are gathered first and written afterwards, so locking and writing do not move
  // the tables while their indexes are being walked. An order without items leaves both lists
  // empty, and only the history line is added.
  if (items->setOrder("DORDER") && items->seek(runtime::Value(order))) {
    (void)services->setOrder("DELSERV");
    for (; !items->eof() && Num(items->fieldGet("ORDER")) == order; items->skip(1)) {
      itemRecs.push_back(items->recNo());
      const double delref = Num(items->fieldGet("DELREF"));
      // The service index takes the item reference as text padded to 8: 1234 is sought as four
      // blanks and "1234". An item without services is passed over but still gets the priority
      // itself.
      if (!services->seek(runtime::Value(runtime::Str(delref, 8)))) continue;
      for (; !services->eof() && Num(services->fieldGet("DELREF")) == delref; services->skip(1))
        serviceRecs.push_back(services->recNo());
      if (!change->walked(*services)) return false;  // told
    }
    if (!change->walked(*items)) return false;  // told
  }
  // The items are locked before the services, in step with the ranks given to lock(). The first
  // refused lock or write ends the carry with false.
  for (const uint32_t rec : itemRecs) {
    if (change->lock(*items, rec, pel3dll::Rank::kItem) == 0 ||
        !change->put(*items, rec, "PRIORITY", static_cast<double>(priority)))
      return false;  // told
  }
  for (const uint32_t rec : serviceRecs) {
    if (change->lock(*services, rec, pel3dll::Rank::kDetail) == 0 ||
        !change->put(*services, rec, "PRIORITY", static_cast<double>(priority)))
      return false;  // told
  }
  return true;
}

// Works out a quote's delivery charge and tax from the record itself, not from the controls.
// SaveData therefore calls it last, when the type and exclusion flag just saved are already in the
// record.
bool ORDERFORM::SaveQuoteCharge(xbase::DataServer& record) {
  const bool clientThere = client_ && !client_->eof();
  QuoteChargeInput in;
  in.settingsType = didodevo::GETDELCHGTYPE();
  in.settingsPercent = didodevo::GETDELCHGPC();
  in.clientExcluded =
      clientThere && client_->fieldGet("DELCHGFLAG").isLogic() && client_->fieldGet("DELCHGFLAG").logic();
  in.quoteExcluded = record.fieldGet("DELCHGFLAG").isLogic() && record.fieldGet("DELCHGFLAG").logic();
  in.type = static_cast<int>(Num(record.fieldGet("DELCHGTYPE")));
  in.cost = Num(record.fieldGet("COST"));
  in.headerPercent = Num(record.fieldGet("DELCHGPC"));
  in.freeFrom = clientThere ? Num(client_->fieldGet("FREEDELIV")) : 0;
  const std::optional<double> charge = QuoteSaveCharge(in, GETDELCHGARRAY());
  // No charge worked out is not a failure: DELIVCHG and STAX keep their values and the save goes
  // on.
  if (!charge) return true;
  if (!record.fieldPut("DELIVCHG", *charge)) return false;
  // The tax is on the goods and the delivery together.
  const double rate = didodevo::GSTRATE();
  if (rate == 0 || in.cost == 0) return true;
  // For goods of 200, a charge of 20 and a rate of 10 this gives 220 * 10 / 100 = 22.00. With no
  // rate or no goods the line is not reached and STAX stays as it was.
  return record.fieldPut("STAX", runtime::Round((in.cost + *charge) * rate / 100, 2));
}

// The hand-kept controls as column names and values. It serves both as the snapshot taken on
// loading and as the list of columns to write, so a column added here is compared and saved
// without further code, but GetData must also show it.
std::map<std::string, runtime::Value> ORDERFORM::Shown() const {
  std::map<std::string, runtime::Value> shown = {
      {"PRIORITY", runtime::Value(static_cast<double>(Priority()))},
      {"DELCHGTYPE", runtime::Value(static_cast<double>(ValueOf(mDELCHGTYPE)))},
      {"TIMEREC", runtime::Value(mTIMEREC->currentIndex() < 0 ? std::string() : mTIMEREC->currentText().toStdString())},
      {"JOBTYPE", runtime::Value(static_cast<double>(ValueOf(mJOBTYPE)))},
      {"JOBLEVEL", runtime::Value(static_cast<double>(ValueOf(mJOBLEVEL)))},
      {"FRAMETYPE", runtime::Value(static_cast<double>(ValueOf(mFRAMETYPE)))},
      {"GLASSTYPE", runtime::Value(static_cast<double>(ValueOf(mGLASSTYPE)))},
      {"THICKNESS", runtime::Value(static_cast<double>(ValueOf(mTHICKNESS)))},
      {"PMETHOD", runtime::Value(static_cast<double>(ValueOf(mPMETHOD)))},
      {"ISOURCE", runtime::Value(static_cast<double>(ValueOf(mISOURCE)))},
      {"MINITEMSIZ", runtime::Value(static_cast<double>(MinSize()))},
  };
  // The stream and the area are included only when one is chosen. A stored reference that is
  // missing from the list shows as no choice and is then not overwritten with 0.
  if (STREAMBOX->currentIndex() >= 0) shown["STREAMREF"] = runtime::Value(static_cast<double>(ValueOf(STREAMBOX)));
  if (mAREA->currentIndex() >= 0) shown["AREAREF"] = runtime::Value(static_cast<double>(ValueOf(mAREA)));
  return shown;
}

bool ORDERFORM::SaveData(xbase::DataServer& record) {
  // Only what the user changed since the record was shown is written: a
  // column changed by another workstation meanwhile keeps its new value.
  const std::map<std::string, runtime::Value> now = Shown();
  // A column absent from the present values is not written. A new order, or a column that was not
  // in the snapshot, counts as changed. Numbers are compared as numbers and the rest as text.
  const auto changed = [&](const std::string& column) {
    const auto was = loaded_.find(column);
    const auto is = now.find(column);
    if (is == now.end()) return false;
    if (newOrder_ || was == loaded_.end()) return true;
    const runtime::Value &a = was->second, &b = is->second;
    return a.isNumber() && b.isNumber() ? a.number() != b.number() : Text(a) != Text(b);
  };
  // The priority is carried only when the user altered it and the record holds a different number.
  // If the record already has the typed value, the items are left alone and no history line is
  // added.
  const int priority = Priority();
  // A quote's ORDER names the order it became: that order's items keep theirs.
  if (!quote_ && !newOrder_ && changed("PRIORITY") && Num(record.fieldGet("PRIORITY")) != priority &&
      !CarryPriority(record, priority))
    return false;
  if (!PelDataWindow::SaveData(record)) return false;
  const int area = ValueOf(mAREA);
  // Stays -1 when the chosen area is not in the list, and DESSTAT is then not written.
  int despatch = -1;
  for (const Area& a : areas_) {
    if (a.ref == area) despatch = a.despatch;
  }
  // These two are written on every save that gets this far, whether or not the user changed
  // something.
  bool ok = record.fieldPut("PAY_NO", client_ ? runtime::Value(Num(client_->fieldGet("PAY_NO"))) : 0.0) &&
            record.fieldPut("UPDATED", runtime::Date::Today());
  for (const auto& [column, value] : now) {
    // After the first refused write ok stays false, the remaining columns are skipped and the
    // caller is told the save failed.
    if (ok && changed(column)) ok = record.fieldPut(column, value);
  }
  // The despatch state follows the area, so it is rewritten only when the area changed; otherwise
  // a later state would be reset by an unrelated edit. The column is looked up first because a
  // server may not have it.
  if (ok && changed("AREAREF") && despatch >= 0 && record.fieldPos("DESSTAT") > 0)
    ok = record.fieldPut("DESSTAT", static_cast<double>(despatch));
  // A quote's delivery charge follows its type and goods, as they stand now.
  if (ok && quote_) ok = SaveQuoteCharge(record);
  return ok;
}

}  // namespace didodevo::orders
