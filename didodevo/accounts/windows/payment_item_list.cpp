/*
 * Shows the allocation rows of the owning window's payment and runs the commands on them. The rows
 * come from a table of the page's own, scoped to the payment number, so that scope must be set
 * again when the window turns to another payment. Deleting, recalculating and dishonouring call a
 * payment rule and finish in AfterChange, which brings rows, grid and window header back in step.
 * Adding and editing open a child window that receives this page as its caller. The credit note
 * runs apart from the page: it takes the document turn, fills the tables and hands title and
 * heading to a callback.
 */
#include "didodevo/accounts/windows/payment_item_list.h"
#include "didodevo/accounts/money_rights.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "didodevo/accounts/windows/payment_browsers.h"
#include "didodevo/accounts/windows/payment_item_form.h"
#include "didodevo/accounts/windows/payment_items.h"
#include "didodevo/accounts/payment_rules.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/data/documents/document_turn.h"
#include "peldll/app/report_print.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::accounts {

namespace {

// The report kit's preview.
constexpr int kPreview = 1;

}  // namespace

PAYMENTDISHONOUR::PAYMENTDISHONOUR(QWidget* owner) : PelDialog(owner, owner) {
  setObjectName("PAYMENTDISHONOUR");
  setWindowTitle("Dishonour Payment");
  auto* box = new QVBoxLayout(this);
  auto* line = new QHBoxLayout;
  line->addWidget(new peldll::PelFixedText(this, "Bank Charges : $"));
  CHARGES = new QLineEdit(this);
  CHARGES->setObjectName("CHARGES");
  CHARGES->setAlignment(Qt::AlignRight);
  // Twelve characters hold the longest amount the validator lets through: nine digits, the point
  // and two decimals, as in 123456789.50.
  CHARGES->setMaxLength(12);
  // Digits only, with at most two decimals: the column's own width.
  CHARGES->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,9}(\\.\\d{0,2})?"), CHARGES));
  line->addWidget(CHARGES);
  box->addLayout(line);
  auto* buttons = new QHBoxLayout;
  auto* ok = new peldll::ButtonBase(this, "Dishonour");
  ok->setObjectName("DISHONOURBUTTON");
  ok->setDefault(true);
  auto* cancel = new peldll::ButtonCancel(this);
  cancel->setObjectName("CANCELBUTTON");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  box->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  CHARGES->setFocus();
}

// Reads the field at the moment of the call, so the dialog must still exist.
double PAYMENTDISHONOUR::BANKCHARGES() const { return runtime::Val(CHARGES->text().toStdString()); }

PAYMENTITEMLIST::PAYMENTITEMLIST(QObject* owner, PAYMENTITEMS& window)
    : BrowseData(owner, nullptr, {}), window_(window), rows_(std::make_unique<didodevo::DELIVERYLISTPROD>()) {
  setObjectName("PAYMENTITEMLIST");
  setWindowTitle("Allocation(s)");
  (void)rows_->setOrder("DPAYREF");
  ScopeToPayment();
  PAYMENTITEMBROWSER(*oGrid, *rows_);
  oGrid->goTop();
  setAMenu({2, 1, 4, 15});
}

// The grid still reads from rows_, which is freed right after this body, so it is detached first.
PAYMENTITEMLIST::~PAYMENTITEMLIST() { oGrid->use(nullptr); }

// Top and bottom of the scope take the same key, which leaves the rows of one payment: for payment
// 1205 both ends are 1205. The DPAYREF order must already be set, since the key is compared with
// that order.
void PAYMENTITEMLIST::ScopeToPayment() {
  const runtime::Value key(window_.payRef());
  (void)rows_->table().setScope(xbase::ScopeEnd::kTop, key);
  (void)rows_->table().setScope(xbase::ScopeEnd::kBottom, key);
  (void)rows_->goTop();
}

// The scope is renewed before the grid repaints, and the window reloads last, so its header shows
// the totals the rule has just written.
void PAYMENTITEMLIST::AfterChange() {
  ScopeToPayment();
  oGrid->refresh();
  window_.Reload();
}

// Also called by the window straight after a new payment's first save. A payment number of 0 means
// there is nothing to allocate yet, so no form opens.
void PAYMENTITEMLIST::ADDRECORD() {
  if (window_.payRef() == 0) return;
  auto* w = new PAYMENTITEMFORM(peldll::WindowOwner(owner()), window_.payRef(), this);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  // The form deletes itself on close; the QPointer then turns null, so lastForm() does not dangle.
  form_ = w;
}

void PAYMENTITEMLIST::ViewForm() {
  if (rows_->eof()) return;
  // The dialog gets the record number and not the table, so later moves in the grid do not change
  // which row it edits.
  auto* w = new PAYMENTITEMUPDATE(this, rows_->recNo(), this);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->open();
  update_ = w;
}

void PAYMENTITEMLIST::DeleteRecord() {
  if (rows_->eof()) return;
  const std::string what = "Payment " + runtime::NTrim(window_.payRef());
  if (!MoneyRightOrSay(MoneyOperation::kDeleteAllocations, what)) return;
  std::vector<uint32_t> chosen = oGrid->selectedRecnos();
  // With no row highlighted, the row under the cursor is the one deleted.
  if (chosen.empty()) chosen.push_back(rows_->recNo());
  if (!pel2dll::CurrentMessageSink().AskDecision("Delete Record(s)", "Confirm Delete Highlighted Item(s)?", "Delete",
                                                 "Cancel"))
    return;
  (void)DeleteAllocations(window_.payRef(), std::vector<unsigned>(chosen.begin(), chosen.end()));
  AfterChange();
}

void PAYMENTITEMLIST::PAYMENTBALANCE() {
  (void)RecalculateAllocation(window_.payRef());
  AfterChange();
}

CreditNoteSend DefaultCreditNoteSend() {
  return [](const std::string& title, const runtime::Array& heads) {
    peldll::AEmailgoprint({runtime::Value(title)}, 1, "repcnote", kPreview, heads, {}, 1, false);
  };
}

bool PrintCreditNote(double payRef, const CreditNoteSend& send) {
  // The document tables are the report folder's: filled and read back by
  // the layout in its turn.
  const documents::DocumentTurn turn(documents::TurnWait::kOneDocument);
  // The turn is a local object held until the function returns, so filling the tables and the send
  // callback both run inside it.
  if (!turn.held()) return false;
  std::string title;
  if (!FillCreditNote(payRef, didodevo::GSTRATE(), &title)) return false;
  // The company heading with the title as element 10 and element 7 "0", on a
  // copy: later prints keep the company heading as it was.
  runtime::Array heads = didodevo::GETEMAILHEADER(title);
  if (heads.size() >= 7) heads[6] = runtime::Value(std::string("0"));
  if (send) send(title, heads);
  return true;
}

void PAYMENTITEMLIST::PRINTCREDITNOTE() { (void)PrintCreditNote(window_.payRef()); }

void PAYMENTITEMLIST::DISHONOURPAYMENT() {
  const double payRef = window_.payRef();
  if (payRef == 0) return;
  if (!MoneyRightOrSay(MoneyOperation::kDishonour, "Payment " + runtime::NTrim(payRef))) return;
  // Tested before the dialog opens, so nobody types charges for a payment that is already
  // reversed.
  if (IsDishonoured(payRef)) {
    pel2dll::WarningMessage(kAlreadyDishonoured);
    return;
  }
  auto* d = new PAYMENTDISHONOUR(this);
  d->setAttribute(Qt::WA_DeleteOnClose);
  // The payment number is captured by value: the reversal goes to the payment the right was asked
  // for, even if the window shows another by then. Qt defers the deletion on close, so the dialog
  // can still be read here.
  connect(d, &QDialog::accepted, this, [this, d, payRef] {
    (void)DishonourPayment(payRef, d->BANKCHARGES(), runtime::Date::Today());
    AfterChange();
  });
  d->open();
  dishonour_ = d;
}

}  // namespace didodevo::accounts
