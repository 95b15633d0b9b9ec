/*
 * Lists payments, either all of them or those in the PPAYBAL order, and opens the payment window
 * on the chosen one. The list owns its payment table and lends it to the grid, to the find dialog
 * and to the payment window. The find dialog moves that same table by seeking in it, and the grid
 * is refreshed once the dialog is finished. Because the grid reads the table, it must be detached
 * before the table is freed.
 */
#include "didodevo/accounts/windows/payment_list.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "didodevo/accounts/windows/payment_browsers.h"
#include "didodevo/accounts/windows/payment_items.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/date_edits.h"
#include "peldll/windows/typed_date.h"

namespace didodevo::accounts {

namespace {

using runtime::Value;

// Builds a right-aligned number field. Without decimals the pattern follows the length, so 6
// allows up to six digits. With decimals the pattern is fixed, and its longest text,
// -123456789.50, needs the 13 characters the amount field is given.
QLineEdit* Digits(QWidget* owner, const char* name, int length, bool decimals) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(name);
  e->setAlignment(Qt::AlignRight);
  e->setMaxLength(length);
  const QString pattern = decimals ? QString("-?\\d{0,9}(\\.\\d{0,2})?") : QString("\\d{0,%1}").arg(length);
  e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
  return e;
}

}  // namespace

// Keeps a reference to the list's own table, so a seek moves the list itself and the table must
// outlive the dialog.
PAYMENTLISTFIND::PAYMENTLISTFIND(QWidget* owner, didodevo::PAYMENT& payments)
    : PelDialog(owner, owner), payments_(payments) {
  setObjectName("PAYMENTLISTFIND");
  setWindowTitle("Find A Payment");
  auto* grid = new QGridLayout(this);
  MREF = Digits(this, "MREF", 8, false);
  MDATE = new quil::DateSle(this);
  MDATE->SetFieldSpec({"PAYDATE", 'D', 8, 0});
  MDATE->setObjectName("MDATE");
  MAMOUNT = Digits(this, "MAMOUNT", 13, true);
  MCLI = Digits(this, "MCLI", 6, false);
  int row = 0;
  for (auto [label, control] : {std::pair<const char*, QWidget*>{"Reference:", MREF},
                                {"Date:", MDATE},
                                {"Amount:", MAMOUNT},
                                {"Client Ref:", MCLI}}) {
    grid->addWidget(new peldll::PelFixedText(this, label), row, 0);
    grid->addWidget(control, row++, 1);
  }
  auto* buttons = new QHBoxLayout;
  auto* find = new peldll::ButtonBase(this, "Find");
  find->setObjectName("FINDBUTTON");
  find->setDefault(true);
  auto* cancel = new peldll::ButtonCancel(this);
  cancel->setObjectName("CANCELBUTTON");
  buttons->addStretch();
  buttons->addWidget(find);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, row, 0, 1, 2);
  connect(find, &QPushButton::clicked, this, &PAYMENTLISTFIND::FINDBUTTON);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  MREF->setFocus();
}

// The first filled field decides, in the order reference, date, amount, client; the others are
// ignored. With both a date and an amount typed, the search goes by date. Each search also
// switches the table to the matching order. The client number is sought as text six wide, so 42
// becomes four blanks followed by 42.
void PAYMENTLISTFIND::FINDBUTTON() {
  runtime::Date date;
  // A text that is no date ends the search here and the dialog stays open. This is tested even
  // when a reference is given.
  if (!peldll::DateTyped(MDATE, &date)) return;
  const Value day(date);
  bool sought = true;
  if (!MREF->text().trimmed().isEmpty()) {
    (void)payments_.setOrder("PPREF");
    (void)payments_.seek(Value(runtime::Val(MREF->text().toStdString())), true);
  } else if (day.isDate() && !day.date().isBlank()) {
    (void)payments_.setOrder("PDATE");
    (void)payments_.seek(day, true);
  } else if (!MAMOUNT->text().trimmed().isEmpty()) {
    (void)payments_.setOrder("PAMOUNT");
    (void)payments_.seek(Value(runtime::Val(MAMOUNT->text().toStdString())), true);
  } else if (!MCLI->text().trimmed().isEmpty()) {
    (void)payments_.setOrder("PCREF");
    (void)payments_.seek(Value(runtime::Str(runtime::Val(MCLI->text().toStdString()), 6)), true);
  } else {
    sought = false;
  }
  // The notification tells those attached to the table that its order and position have changed.
  // With all fields empty the table is left alone and the dialog just closes.
  if (sought) payments_.notify(xbase::kNotifyFileChange);
  accept();
}

PAYMENTLIST::PAYMENTLIST(QObject* owner, bool all)
    : BrowseData(owner, nullptr, {}), payments_(std::make_unique<didodevo::PAYMENT>()) {
  setObjectName("PAYMENTLIST");
  setWindowTitle(all ? "List of Payments" : "List of Payments Not Allocated");
  oGrid->GridSet(8);
  // Each search field names a column and the order that sorts by it. The full list offers three;
  // the other stays on PPAYBAL, the order that makes it the list of payments not allocated.
  std::vector<peldll::SearchField> sorts = all ? std::vector<peldll::SearchField>{{"PAYDATE", 0, 3, "PDATE"},
                                                                                  {"AMOUNT", 0, 2, "PAMOUNT"},
                                                                                  {"PAYREF", 0, 2, "PPREF"}}
                                               : std::vector<peldll::SearchField>{{"PAYREF", 0, 2, "PPAYBAL"}};
  (void)payments_->setOrder(all ? "PDATE" : "PPAYBAL");
  PAYMENTBROWSER(*oGrid, *payments_, true, std::move(sorts), 16);
  oGrid->SearchFieldSet(1);
  // Newest first.
  (void)payments_->table().setDescending(true);
  (void)payments_->goTop();
  oGrid->goTop();
  setAMenu({16, 3, 4});
}

// The table is freed after this body, so the grid must let go of it first.
PAYMENTLIST::~PAYMENTLIST() { oGrid->use(nullptr); }

// No client is passed, so the window takes the client number from the grid's current row. The grid
// is passed as well so that it is refreshed after each save. At the end of the table nothing
// opens.
void PAYMENTLIST::Open(int tab) {
  if (payments_->eof()) return;
  window_ = OpenPayment(owner(), payments_.get(), false, tab, oGrid, nullptr);
}

void PAYMENTLIST::VIEWFORM() { Open(kPaymentDetails); }

void PAYMENTLIST::PAYMENTITEMSLIST() { Open(kPaymentAllocations); }

void PAYMENTLIST::LOCATE() {
  auto* d = new PAYMENTLISTFIND(this, *payments_);
  d->setAttribute(Qt::WA_DeleteOnClose);
  // finished is sent for Find and for Cancel alike, so the grid is refreshed either way.
  connect(d, &QDialog::finished, this, [this] { oGrid->refresh(); });
  d->open();
  find_ = d;
}

}  // namespace didodevo::accounts
