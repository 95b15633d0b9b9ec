/*
 * Shows one payment in a window with a header and two pages, and saves its details through the
 * payment rules. The window's table stands on the loaded record; payRef() derives the payment
 * number from it, and the allocation page scopes its rows by that number. ACTION marks a payment
 * not yet created: while it is set, payRef() is 0 and the header shows just the client. The first
 * successful save clears it, moves the table to the new record and opens the allocations. Later
 * saves compare with the row as loaded and then call Reload, which repositions the table before it
 * notifies the pages.
 */
#include "didodevo/accounts/windows/payment_items.h"

#include "peldll/windows/own_record.h"
#include "didodevo/accounts/money_rights.h"
#include "didodevo/data/column_number.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "didodevo/accounts/windows/payment_item_list.h"
#include "didodevo/accounts/payment_rules.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/calc_edits.h"
#include "quillet/date_edits.h"
#include "peldll/windows/typed_date.h"

namespace didodevo::accounts {

namespace {

using runtime::Value;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A value that is no date, or a blank date, gives an empty text.
QString DateText(const Value& v) { return v.isDate() && !v.date().isBlank() ? Q(runtime::DTOC(v.date())) : QString(); }

// Transform pads the number to the width of its picture; the trim lets the dollar sign stand
// directly before it, so 1234.5 shows as $1,234.50.
QString MoneyText(double v) { return Q("$" + runtime::AllTrim(runtime::Transform(Value(v), "999,999,999.99"))); }

// Gives the window a table of its own when the caller has none. The result is never null: with
// openRef 0 or a number not on file the table stands past the end, which the window reads as no
// payment.
std::unique_ptr<didodevo::PAYMENT> OwnPayments(double openRef) {
  auto p = std::make_unique<didodevo::PAYMENT>();
  if (p->setOrder("PPREF") && openRef != 0 && p->seek(Value(openRef))) return p;
  // Nothing to show: past the end.
  if (p->goBottom()) (void)p->skip(1);
  return p;
}

}  // namespace

// --- the details page

PAYMENTFORM::PAYMENTFORM(peldll::PageOf page, bool adding) : PelDataWindow(page, {adding}), adding_(adding) {
  setObjectName("PAYMENTFORM");
  setWindowTitle("Payment Details");
  auto* grid = new QGridLayout(this);
  int row = 0;
  // Each call puts a label and its control on the next grid row; row then also tells where the
  // stretch below the last line goes.
  const auto line = [&](const char* label, QWidget* control) {
    grid->addWidget(new peldll::PelFixedText(this, label), row, 0);
    grid->addWidget(control, row++, 1);
  };
  MPAYDATE = new quil::DateSle(this);
  MPAYDATE->SetFieldSpec({"PAYDATE", 'D', 8, 0});
  MPAYDATE->setObjectName("MPAYDATE");
  line("Date:", MPAYDATE);
  MAMOUNT = new quil::CalcSLE(this);
  MAMOUNT->SetFieldSpec({"AMOUNT", 'N', 12, 2});
  MAMOUNT->setObjectName("MAMOUNT");
  line("Amount:", MAMOUNT);
  MPTYPE = new peldll::PelcomboBox(this);
  MPTYPE->setObjectName("MPTYPE");
  {
    didodevo::PAYMENT types;
    runtime::Array list;
    // Each usable entry is a pair of text and type value. Entries that are no array, have fewer
    // than two elements or do not start with a text are left out, and the text is trimmed before
    // it is listed.
    for (const Value& pair : types.SHOWTYPE()) {
      if (!pair.isArray() || pair.array().size() < 2 || !pair.array()[0].isText()) continue;
      list.push_back(Value(runtime::Array{Value(runtime::AllTrim(pair.array()[0].text())), pair.array()[1]}));
    }
    (void)MPTYPE->FillUsing(list);
  }
  line("Type:", MPTYPE);
  MDESCRIPT = new QLineEdit(this);
  MDESCRIPT->setObjectName("MDESCRIPT");
  MDESCRIPT->setMaxLength(100);
  line("Description:", MDESCRIPT);
  PAYREF = new QLineEdit(this);
  PAYREF->setObjectName("PAYREF");
  // Reference and posting date are for display: they stay disabled and are not part of the entry
  // ApplyButton builds.
  PAYREF->setEnabled(false);
  line("Reference:", PAYREF);
  POSTED = new quil::DateSle(this);
  POSTED->SetFieldSpec({"POSTED", 'D', 8, 0});
  POSTED->setObjectName("POSTED");
  POSTED->setEnabled(false);
  line("Posted:", POSTED);
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(1, 1);
  // Bound for the shared field check (a date that is no date, a number
  // too wide) and the names a refusal gives them; the window writes them
  // through the payment rules.
  Bind(MPAYDATE, "PAYDATE");
  Bind(MAMOUNT, "AMOUNT");
  Bind(MDESCRIPT, "DESCRIPT");
  // A new payment starts with today's date and the proposed type; GetData is not run for it, so
  // these values stay.
  if (adding_) {
    MPAYDATE->setValue(Value(runtime::Date::Today()));
    MPTYPE->setCurrentIndex(MPTYPE->findData(kProposedType));
    MDESCRIPT->clear();
  }
  PostInit();
  if (!adding_) GetData();
  setFocusProxy(MPAYDATE);
}

// A field without a number counts as 0.
double PAYMENTFORM::amount() const {
  const Value v = MAMOUNT->value();
  return v.isNumber() ? v.number() : 0;
}

// With no type selected the index is negative and the result is 0.
int PAYMENTFORM::type() const { return MPTYPE->currentIndex() < 0 ? 0 : MPTYPE->currentData().toInt(); }

// The base class loads the bound fields first. Type, reference and posting date are not bound, so
// they are filled here from the same record. While adding, or with no record, the fields keep what
// they hold.
void PAYMENTFORM::GetData() {
  PelDataWindow::GetData();
  if (adding_ || !server() || server()->eof()) return;
  // Setting the controls must not count as typing, so lSuspend is raised meanwhile. The earlier
  // value is put back instead of false, so a caller that had already raised it keeps it raised.
  const bool was = lSuspend;
  lSuspend = true;
  xbase::DataServer& s = *server();
  MAMOUNT->setValue(Value(Num(s, "AMOUNT")));
  MDESCRIPT->setText(Q(runtime::Trim(s.fieldGet("DESCRIPT").text())));
  MPTYPE->setCurrentIndex(MPTYPE->findData(static_cast<int>(Num(s, "PTYPE"))));
  MPAYDATE->setValue(s.fieldGet("PAYDATE"));
  PAYREF->setText(Q(runtime::NTrim(Num(s, "PAYREF"))));
  POSTED->setValue(s.fieldGet("POSTED"));
  lSuspend = was;
}

// --- the window

PAYMENTITEMS::PAYMENTITEMS(QObject* owner, didodevo::PAYMENT* payments, bool adding, int firstTab,
                           peldll::BBROWSERCOLORBASE* grid, xbase::DataServer* client, double openRef)
    : TabDataWindow(owner, payments ? peldll::OwnRecordTable(payments) : OwnPayments(openRef), {adding, firstTab},
                    grid),
      own_(OwnTable<didodevo::PAYMENT>()),
      payments_(own_.get()) {
  setObjectName("PAYMENTITEMS");
  setWindowTitle("Payment's Details");
  SetCaption("Payment's Details");
  (void)client_.setOrder("CLREF");
  // The client comes from the first source that stands on a record: the table handed in, the
  // calling grid's current row, then the payment itself. For a new payment started from a client's
  // list this number goes to CreatePayment.
  if (client && !client->eof())
    clientRef_ = Num(*client, "CLIENTREF");
  else if (grid && grid->server() && !grid->server()->eof())
    clientRef_ = Num(*grid->server(), "CLIENTREF");
  else if (!payments_->eof())
    clientRef_ = Num(*payments_, "CLIENTREF");

  auto* header = new QGridLayout;
  const auto cell = [&](const char* caption, QLabel* value, int row, int column) {
    header->addWidget(new peldll::PelFixedText(this, caption), row, column);
    header->addWidget(value, row, column + 1);
  };
  mCLIENT = new peldll::PelFixedTextBL(this);
  mPAYDATE = new peldll::PelFTBlackOnWhiteC(this);
  mAMOUNT = new peldll::PelFTBlackOnWhiteR(this);
  mPTYPE = new peldll::PelFTBlackOnWhiteL(this);
  mDESCRIPT = new peldll::PelFTBlackOnWhiteL(this);
  mPOSTED = new peldll::PelFTBlackOnWhiteC(this);
  mALLOCATED = new peldll::PelFTBlackOnWhiteR(this);
  mPAYREF = new peldll::PelFTBlackOnWhiteR(this);
  cell("Client:", mCLIENT, 0, 0);
  cell("Date:", mPAYDATE, 0, 2);
  cell("Reference:", mPAYREF, 0, 4);
  cell("Type:", mPTYPE, 1, 0);
  cell("Amount:", mAMOUNT, 1, 2);
  cell("Posted:", mPOSTED, 1, 4);
  cell("Description:", mDESCRIPT, 2, 0);
  cell("Allocated:", mALLOCATED, 2, 2);
  header->setColumnStretch(1, 2);
  header->setColumnStretch(3, 1);
  header->setColumnStretch(5, 1);
  setMinimumWidth(620);
  // Position 0 puts the header above what the base class has already laid out.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertLayout(0, header);

  SetATab({{"Details", kPaymentDetails, "PAYMENTFORM", true, {}},
           {"Allocation(s)", kPaymentAllocations, "PAYMENTITEMLIST", false, {2, 1, 4, 15}}},
          true);
  // A new payment has no number to allocate against, so it opens on the details whatever firstTab
  // says.
  if (ACTION) SETTAB = kPaymentDetails;
  AddDummies();
  PostInit();
  GetData();
}

PAYMENTITEMS::~PAYMENTITEMS() = default;

// Does nothing when the window opened on the allocations, so the focus is not pulled to a page
// that is not showing.
void PAYMENTITEMS::FocusFirst() {
  if (PAYMENTFORM* page = form(); page && currentPage() == page) page->MPAYDATE->setFocus();
}

// The number belongs to the record the window loaded, not to wherever its table happens to stand.
// If the two differ, a second table looks the number up and payments_ is left where it is. The
// result is 0 while adding, at the end of the table, or when the loaded record cannot be reached.
double PAYMENTITEMS::payRef() const {
  if (ACTION || payments_->eof()) return 0;
  const uint32_t rec = loadedRecord();
  if (rec != 0 && payments_->recNo() != rec) {
    didodevo::PAYMENT look;
    return look.goTo(rec) ? Num(look, "PAYREF") : 0;
  }
  return Num(*payments_, "PAYREF");
}

PAYMENTFORM* PAYMENTITEMS::form() const { return qobject_cast<PAYMENTFORM*>(pageOfId(kPaymentDetails)); }

PAYMENTITEMLIST* PAYMENTITEMS::allocations() const {
  return qobject_cast<PAYMENTITEMLIST*>(pageOfId(kPaymentAllocations));
}

// Both pages are built for this window: the details page learns whether a payment is being added,
// and the list keeps a reference through which it asks for payRef().
peldll::PelDataWindow* PAYMENTITEMS::CreatePage(const peldll::TabEntry& entry) {
  switch (entry.id) {
    case kPaymentDetails:
      return new PAYMENTFORM(peldll::PageOf(this), ACTION);
    case kPaymentAllocations:
      return new PAYMENTITEMLIST(this, *this);
    default:
      return nullptr;
  }
}

// Shows "n/a" when the payment has no client number or the seek ends past the last client.
void PAYMENTITEMS::DISPLAYCLIENT() {
  const std::string name = client_.SEEKCLIENT(clientRef_);
  mCLIENT->setText(Q(clientRef_ == 0 || client_.eof() ? std::string("n/a") : runtime::Trim(name)));
}

void PAYMENTITEMS::GetData() {
  // The header labels are built in the constructor's body; a call that comes before that finds
  // mCLIENT null and returns.
  if (!mCLIENT) return;
  DISPLAYCLIENT();
  // One test decides for all the payment labels: while adding or with no record they are emptied,
  // so no value of an earlier record stays visible.
  const bool shown = !ACTION && !payments_->eof();
  didodevo::PAYMENT& p = *payments_;
  mPTYPE->setText(shown ? Q(p.TypeText()) : QString());
  mAMOUNT->setText(shown ? MoneyText(Num(p, "AMOUNT")) : QString());
  mALLOCATED->setText(shown ? MoneyText(Num(p, "ALLOCATED")) : QString());
  mPAYDATE->setText(shown ? DateText(p.fieldGet("PAYDATE")) : QString());
  mPOSTED->setText(shown ? DateText(p.fieldGet("POSTED")) : QString());
  mDESCRIPT->setText(shown ? Q(runtime::Trim(p.fieldGet("DESCRIPT").text())) : QString());
  mPAYREF->setText(shown ? Q(runtime::NTrim(Num(p, "PAYREF"))) : QString());
}

void PAYMENTITEMS::Reload() {
  // The table goes back to the loaded record first, so that whatever answers the notification
  // reads the right payment.
  if (!ACTION && loadedRecord() != 0) (void)payments_->goTo(loadedRecord());
  Notify(xbase::kNotifyRecordChange);
  if (callerBrowser()) callerBrowser()->refresh();
}

// Returns true when the payment was written. Each refusal leaves the page, its typing and the
// button as they were, so the user can correct the entry and save again.
bool PAYMENTITEMS::ApplyButton() {
  PAYMENTFORM* page = form();
  if (!page) return false;
  // Every typed field passes the shared check before anything is written;
  // a refusal keeps the typing.
  if (!page->CheckData()) return false;
  PaymentEntry entry;
  entry.amount = page->amount();
  entry.type = page->type();
  entry.descript = page->MDESCRIPT->text().toStdString();
  entry.date = peldll::DateShown(page->MPAYDATE);
  bool saved = false;
  if (ACTION) {
    // An empty text means the entry is allowed; otherwise the text is shown and nothing is
    // created. CreatePayment can still fail, which it reports with the number 0.
    const std::string refusal = NewPaymentRefusal(entry.amount, entry.type);
    if (!refusal.empty()) {
      pel2dll::WarningMessage(refusal);
    } else if (const double number = CreatePayment(clientRef_, entry); number != 0) {
      saved = true;
      // The new record is sought in a second table and payments_ is then moved by record number,
      // so its own order is not touched.
      didodevo::PAYMENT look;
      if (look.setOrder("PPREF") && look.seek(Value(number))) (void)payments_->goTo(look.recNo());
      // ACTION must be cleared before the pages are added and notified: payRef() and GetData test
      // it, and ADDRECORD would return at once on a payment number of 0.
      ACTION = false;
      page->setAdding(false);
      SETTAB = kPaymentAllocations;
      AddDummies();
      Notify(xbase::kNotifyRecordChange);
      SelectTab();
      if (PAYMENTITEMLIST* list = allocations()) list->ADDRECORD();
    }
  } else {
    // 0 here means that no stored payment is loaded any more, for instance when its record cannot
    // be reached.
    const double number = payRef();
    if (number == 0) {
      pel2dll::WarningMessage(kPaymentNotFound);
    } else if (MoneyRightOrSay(MoneyOperation::kAlterPayment, "Payment " + runtime::NTrim(number))) {
      // The payment as the page loaded it: only what the user changed is
      // written, and a refusal (deleted, changed elsewhere) keeps the typing.
      pel3dll::LoadedRow& row = LoadedForSave(*payments_);
      // The type is not bound to a control on the page, so its column gets its readable name here.
      row.name("PTYPE", "Type");
      saved = AlterPayment(number, entry, {loadedRecord(), &row});
      if (saved) {
        Reload();
      } else {
        ConflictRefused(*payments_);
      }
    }
  }
  // Reached from all branches; the caller's grid is refreshed and the button disabled after a real
  // write and not otherwise.
  if (!saved) return false;
  if (callerBrowser()) callerBrowser()->refresh();
  ButtonDisable();
  return true;
}

// The window belongs to the shell and deletes itself on close, so the returned pointer is good
// until then. FocusFirst follows the showing of the window, when its current page is settled.
PAYMENTITEMS* OpenPayment(QObject* owner, didodevo::PAYMENT* payments, bool adding, int firstTab,
                          peldll::BBROWSERCOLORBASE* grid, xbase::DataServer* client) {
  auto* w = new PAYMENTITEMS(peldll::WindowOwner(owner), payments, adding, firstTab, grid, client);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  w->FocusFirst();
  return w;
}

PAYMENTITEMS* OpenPaymentByNumber(QObject* owner, double payRef, peldll::BBROWSERCOLORBASE* grid,
                                  xbase::DataServer* client) {
  {
    didodevo::PAYMENT look;
    // The number is checked before a window is built, so an unknown payment gives null and not an
    // empty window. The table used for the check closes with its block.
    if (payRef == 0 || !look.setOrder("PPREF") || !look.seek(Value(payRef))) return nullptr;
  }
  // Passing null for payments makes the window seek payRef in a table of its own.
  auto* w = new PAYMENTITEMS(peldll::WindowOwner(owner), nullptr, false, kPaymentDetails, grid, client, payRef);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  w->FocusFirst();
  return w;
}

}  // namespace didodevo::accounts
