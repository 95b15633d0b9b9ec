/*
 * Lets the user set the date applied to invoices, for all users or for the current session, or
 * choose that today's date is used instead. The use-today box governs the rest: while it is ticked
 * the date field and the session button are disabled, and the date is not checked.
 * SETSTOCKMOVEMENTDATE reuses the dialog for a different date, hiding the box and the session
 * button. Both read the date in force on opening, and both close only after a save that reported
 * no failure.
 */
#include "didodevo/accounts/windows/invoice_date_dialog.h"
#include "didodevo/accounts/money_rights.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "didodevo/accounts/stock_movement_date.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/data/settings/gcp.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/windows/styled_labels.h"
#include "peldll/windows/typed_date.h"

namespace didodevo::accounts {

namespace {
// The modes of GETINVOICEDATE this dialog uses.
constexpr int kRead = 0, kSession = 1, kAllUsers = 2;

// Answers false when the settings cannot be opened or the field does not hold a logical value, so
// the dialog then opens with the date field in use.
bool UseToday() {
  didodevo::GCP gcp;
  if (!gcp.isOpen()) return false;
  const runtime::Value v = gcp.fieldGet("USEINVDATE");
  return v.isLogic() && v.logic();
}
}  // namespace

SETINVOICEDATE::SETINVOICEDATE(QObject* owner) : PelDataDialog(owner, nullptr) {
  setObjectName("SETINVOICEDATE");
  setWindowTitle("Set Invoice Date");
  dateLabel = new peldll::PelFixedText(this, "Date To Apply To Invoices:");
  mDate = new quil::DateSle(this);
  mDate->setObjectName("MDATE");
  mDate->SetFieldSpec({"APATBDATE", 'D', 8, 0});
  invoiceBox = new QCheckBox("Use the current (Today's) date for invoice printing", this);
  invoiceBox->setObjectName("INVOICEBOX");
  saveButton = new QPushButton("Save To Server", this);
  saveButton->setObjectName("SAVEBUTTON");
  saveButton->setToolTip("Save the date to the server which sets for all users.");
  saveButton->setDefault(true);
  sessionButton = new QPushButton("Save To Session", this);
  sessionButton->setObjectName("SAVESESSION");
  sessionButton->setToolTip("Save date to your current session.  Date expires when you exit the application.");
  cancelButton = new QPushButton("Cancel", this);
  cancelButton->setObjectName("CANCELBUTTON");
  auto* dateRow = new QHBoxLayout;
  dateRow->addWidget(dateLabel);
  dateRow->addWidget(mDate);
  dateRow->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(saveButton);
  buttons->addWidget(sessionButton);
  buttons->addWidget(cancelButton);
  auto* all = new QVBoxLayout(this);
  all->addLayout(dateRow);
  all->addWidget(invoiceBox);
  all->addLayout(buttons);
  connect(saveButton, &QPushButton::clicked, this, &SETINVOICEDATE::SAVEBUTTON);
  connect(sessionButton, &QPushButton::clicked, this, &SETINVOICEDATE::SAVESESSION);
  connect(cancelButton, &QPushButton::clicked, this, &SETINVOICEDATE::CANCELBUTTON);
  // Uses clicked, which Qt emits for the user's clicks but not for setChecked. Filling the box
  // from the settings below therefore does not run ButtonClick.
  connect(invoiceBox, &QCheckBox::clicked, this, [this] { ButtonClick(invoiceBox); });

  INVOICEBOX(UseToday());
  // A box that opens ticked counts as touched from the start, so SAVEBUTTON passes true even
  // without a click. One that opens unticked passes no value until the user clicks it.
  touched_ = INVOICEBOX();
  ShowBox();
  // Mode kRead with a blank date fetches the date to show and is not meant to store one.
  MDATE(didodevo::orders::GETINVOICEDATE(runtime::Date(), kRead));
  if (mDate->isEnabled()) {
    mDate->setFocus();
  } else {
    invoiceBox->setFocus();
  }
}

// Gives the date read from the text and drops whatever else the reading found out. Code that is
// about to save goes through DateTyped, which can refuse the entry.
runtime::Date SETINVOICEDATE::MDATE() const {
  const peldll::TypedDate typed = peldll::ReadTypedDate(mDate->text().toStdString());
  return typed.date;
}
void SETINVOICEDATE::MDATE(runtime::Date date) { mDate->setValue(runtime::Value(date)); }
bool SETINVOICEDATE::INVOICEBOX() const { return invoiceBox->isChecked(); }
void SETINVOICEDATE::INVOICEBOX(bool ticked) { invoiceBox->setChecked(ticked); }

// Has to follow each change of the box, since DateTyped judges by the field's enabled state, not
// by the box, whether to check the date.
void SETINVOICEDATE::ShowBox() {
  const bool today = INVOICEBOX();
  sessionButton->setEnabled(!today);
  mDate->setEnabled(!today);
}

// The base class handles the click first; only a click on the use-today box changes anything here.
void SETINVOICEDATE::ButtonClick(QWidget* control) {
  PelDataDialog::ButtonClick(control);
  if (control != invoiceBox) return;
  touched_ = true;
  ShowBox();
}

bool SETINVOICEDATE::DateTyped(runtime::Date* date) {
  // While the use-today box is ticked the date plays no part.
  if (!mDate->isEnabled()) {
    *date = MDATE();
    return true;
  }
  return peldll::DateTyped(mDate, date);
}

void SETINVOICEDATE::SAVEBUTTON() {
  runtime::Date date;
  // A refused date keeps the dialog open for correction, and so does a failed save below.
  if (!DateTyped(&date)) return;
  // A box left as it was leaves the roll-forward as it was.
  if (!SetInvoiceDateForAll(date, touched_ ? std::optional<bool>(INVOICEBOX()) : std::nullopt)) return;
  accept();
}

void SETINVOICEDATE::SAVESESSION() {
  // The use-today mode would replace the date at once.
  if (INVOICEBOX()) return;
  runtime::Date date;
  if (!DateTyped(&date)) return;
  std::string failure;
  (void)didodevo::orders::GETINVOICEDATE(date, kSession, &failure);
  // The returned date is not used: an empty failure text is the sign of success. On failure the
  // dialog stays open so that the user can try again.
  if (!failure.empty()) {
    pel2dll::WarningMessage(failure);
    return;
  }
  accept();
}

void SETINVOICEDATE::CANCELBUTTON() { reject(); }

SETSTOCKMOVEMENTDATE::SETSTOCKMOVEMENTDATE(QObject* owner) : SETINVOICEDATE(owner) {
  setObjectName("SETSTOCKMOVEMENTDATE");
  sessionButton->hide();
  // The base constructor may have disabled the date field because use-today is on for invoices.
  // Enabling it again also makes DateTyped check the entry, which it skips for a disabled field.
  invoiceBox->hide();
  // The invoice date's use-today box plays no part here.
  mDate->setEnabled(true);
  dateLabel->setText("Stock Movement Date:");
  setWindowTitle("Set Stock Movement Date");
  // Replaces the invoice date that the base constructor put in the field.
  MDATE(GETSTOCKMOVEMENTDATE(runtime::Date(), kRead));
  mDate->setFocus();
}

// Stores the date for all users, the only choice here as the session button is hidden. The
// use-today setting for invoices is not passed on or changed.
void SETSTOCKMOVEMENTDATE::SAVEBUTTON() {
  runtime::Date date;
  if (!DateTyped(&date)) return;
  std::string failure;
  (void)GETSTOCKMOVEMENTDATE(date, kAllUsers, &failure);
  if (!failure.empty()) {
    pel2dll::WarningMessage(failure);
    return;
  }
  accept();
}

}  // namespace didodevo::accounts
