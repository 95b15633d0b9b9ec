/*
 * Lets the user spread a payment over a client's invoices and later change a single allocation.
 * The first window lists the invoices that pass its filters; each line carries its order number as
 * item data and its amount within its text, and the selected lines become the allocations on
 * saving. The second is a modal dialog on one allocation row, which checks the user's right and
 * the payment's limit before it writes. Both leave the writing to AllocatePayment and
 * ChangeAllocation, and both tell the calling list, if there is one, to refresh before they close.
 */
#include "didodevo/accounts/windows/payment_item_form.h"
#include "didodevo/accounts/money_rights.h"
#include "didodevo/data/column_number.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "didodevo/accounts/windows/payment_item_list.h"
#include "didodevo/accounts/payment_rules.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/calc_edits.h"

namespace didodevo::accounts {

namespace {

using runtime::Value;

// Formats with thousands separators and two decimals, then drops the padding: 1234.5 becomes
// "$1,234.50".
QString Money(double v) {
  return QString::fromStdString("$" + runtime::AllTrim(runtime::Transform(Value(v), "999,999,999.99")));
}

QLineEdit* ReadOnly(QWidget* owner, const char* name) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(name);
  e->setReadOnly(true);
  e->setAlignment(Qt::AlignRight);
  return e;
}

// A blank date and an invalid QDate stand for each other, in both directions.
QDate ToQ(runtime::Date d) { return d.isBlank() ? QDate() : QDate(d.year(), d.month(), d.day()); }
runtime::Date FromQ(const QDate& d) {
  return d.isValid() ? runtime::Date::FromYmd(d.year(), d.month(), d.day()) : runtime::Date();
}

}  // namespace

PAYMENTITEMFORM::PAYMENTITEMFORM(QObject* owner, double payRef, PAYMENTITEMLIST* caller)
    : PelDataWindow(owner, peldll::WindowRecord(), {true}), payRef_(payRef), caller_(caller) {
  setObjectName("PAYMENTITEMFORM");
  setWindowTitle("Payment Item Details");
  {
    // The payment is needed only for its client and the money left, so the table is closed again
    // at the end of this block. If the payment is not found, both members keep their initial
    // values.
    didodevo::PAYMENT p;
    if (p.setOrder("PPREF") && p.seek(Value(payRef)) && !p.eof()) {
      clientRef_ = Num(p, "CLIENTREF");
      // Rounded to cents because the difference of two doubles may carry a tiny remainder.
      available_ = runtime::Round(Num(p, "AMOUNT") - Num(p, "ALLOCATED"), 2);
    }
  }
  // The range in force until the user sets another.
  SDATE_ = runtime::Date::FromYmd(1980, 1, 1);
  EDATE_ = runtime::Date::Today();
  auto* grid = new QGridLayout(this);
  grid->addWidget(new peldll::PelFixedText(this, "Invoices:"), 0, 0, 1, 2);
  INVOICELIST = new QListWidget(this);
  INVOICELIST->setObjectName("INVOICELIST");
  INVOICELIST->setSelectionMode(QAbstractItemView::MultiSelection);
  INVOICELIST->setMinimumWidth(460);
  grid->addWidget(INVOICELIST, 1, 0, 1, 2);
  grid->addWidget(new peldll::PelFixedText(this, "Selected:"), 2, 0);
  MCREDIT = ReadOnly(this, "MCREDIT");
  grid->addWidget(MCREDIT, 2, 1);
  grid->addWidget(new peldll::PelFixedText(this, "Available:"), 3, 0);
  AVAILABLE = ReadOnly(this, "AVAILABLE");
  grid->addWidget(AVAILABLE, 3, 1);
  auto* side = new QVBoxLayout;
  // Makes a button that runs one of the window's methods. The click handler copies the method
  // pointer, since this helper and its arguments are gone once the constructor ends.
  const auto button = [&](const char* caption, const char* name, void (PAYMENTITEMFORM::*run)()) {
    auto* b = new peldll::ButtonBase(this, caption);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, [this, run] { (this->*run)(); });
    side->addWidget(b);
    return b;
  };
  button("Select All", "SELECTALLBUTTON", &PAYMENTITEMFORM::SELECTALLBUTTON);
  button("Clear All", "CLEARBUTTON", &PAYMENTITEMFORM::CLEARBUTTON);
  button("Select Oldest", "SELECTOLDEST", &PAYMENTITEMFORM::SELECTOLDEST);
  button("Show Invoices With Balance > $0.00 Only", "NONZEROBUTTON", &PAYMENTITEMFORM::NONZEROBUTTON);
  button("Show Orders Not Invoiced", "ORDERSONLY", &PAYMENTITEMFORM::ORDERSONLY);
  button("Show All Invoices", "SHOWALLBUTTON", &PAYMENTITEMFORM::SHOWALLBUTTON);
  button("Set Date Range", "DATERANGEBUTTON", &PAYMENTITEMFORM::DATERANGEBUTTON);
  side->addStretch();
  auto* save = new peldll::ButtonSave(this);
  save->setObjectName("SAVEBUTTON");
  save->setDefault(true);
  connect(save, &QPushButton::clicked, this, [this] { (void)SAVEBUTTON(); });
  auto* cancel = new peldll::ButtonCancel(this);
  cancel->setObjectName("CANCELBUTTON");
  connect(cancel, &QPushButton::clicked, this, &PelDataWindow::CancelButton);
  side->addWidget(save);
  side->addWidget(cancel);
  grid->addLayout(side, 0, 2, 4, 1);
  grid->setRowStretch(1, 1);
  // Keeps the total in step with each change of selection made by mouse or keyboard.
  connect(INVOICELIST, &QListWidget::itemSelectionChanged, this, [this] { ShowTotal(); });
  PostInit();
  AVAILABLE->setText(Money(available_));
  // The first fill of the list comes last, since it writes to the list and to the total and needs
  // both to exist.
  NONZEROBUTTON();
  INVOICELIST->setFocus();
}

// Adds up the amounts read back from the lines' text, so the text made by ShowInvoice and the
// reading done by LineAmount must keep to the same format. An empty selection gives 0.
double PAYMENTITEMFORM::selectedTotal() const {
  double total = 0;
  for (int i = 0; i < INVOICELIST->count(); ++i) {
    if (INVOICELIST->item(i)->isSelected()) total += LineAmount(INVOICELIST->item(i)->text().toStdString());
  }
  return runtime::Round(total, 2);
}

void PAYMENTITEMFORM::ShowTotal() { MCREDIT->setText(Money(selectedTotal())); }

void PAYMENTITEMFORM::SHOWINVOICE() {
  // Refilling drops the selection, so a change of filter starts the choice over and the total is
  // worked out again at the end.
  INVOICELIST->clear();
  for (const InvoiceLine& l : ShowInvoice(clientRef_, balanceOnly, ORDERFLAG, SDATE_, EDATE_)) {
    auto* item = new QListWidgetItem(QString::fromStdString(l.text), INVOICELIST);
    // The order number is kept apart from the visible text; SAVEBUTTON takes it from here.
    item->setData(Qt::UserRole, l.order);
  }
  ShowTotal();
}

void PAYMENTITEMFORM::SELECTALLBUTTON() {
  INVOICELIST->selectAll();
  ShowTotal();
}

void PAYMENTITEMFORM::CLEARBUTTON() {
  INVOICELIST->clearSelection();
  ShowTotal();
}

void PAYMENTITEMFORM::SELECTOLDEST() {
  INVOICELIST->clearSelection();
  // Holds an amount for each line, selected or not, so that an index returned by SelectOldest is
  // also the line's row in the list.
  std::vector<double> amounts;
  for (int i = 0; i < INVOICELIST->count(); ++i)
    amounts.push_back(LineAmount(INVOICELIST->item(i)->text().toStdString()));
  // The money left is read afresh: another window may have allocated some.
  double left = available_;
  {
    didodevo::PAYMENT p;
    if (p.setOrder("PPREF") && p.seek(Value(payRef_)) && !p.eof()) left = Num(p, "AMOUNT") - Num(p, "ALLOCATED");
  }
  for (size_t i : SelectOldest(amounts, left)) INVOICELIST->item(static_cast<int>(i))->setSelected(true);
  ShowTotal();
}

void PAYMENTITEMFORM::NONZEROBUTTON() {
  // Touches only the balance filter; ORDERFLAG stays as the last button left it.
  balanceOnly = true;
  SHOWINVOICE();
}

void PAYMENTITEMFORM::SHOWALLBUTTON() {
  // Resets both filters, so the list no longer depends on the buttons pressed before. The date
  // range still applies.
  balanceOnly = false;
  ORDERFLAG = true;
  SHOWINVOICE();
}

void PAYMENTITEMFORM::ORDERSONLY() {
  // Leaves balanceOnly alone, so a balance filter already on stays in force.
  ORDERFLAG = false;
  SHOWINVOICE();
}

void PAYMENTITEMFORM::DATERANGEBUTTON() {
  // The asker is called by name and given this window. If the call gives false, the list and its
  // selection are left untouched.
  if (!gui::Services::shell().call(kDateRangeAsker, static_cast<QWidget*>(this))) return;
  SHOWINVOICE();
}

QDate PAYMENTITEMFORM::startDate() const { return ToQ(SDATE_); }
QDate PAYMENTITEMFORM::endDate() const { return ToQ(EDATE_); }
void PAYMENTITEMFORM::setStartDate(const QDate& d) { SDATE_ = FromQ(d); }
void PAYMENTITEMFORM::setEndDate(const QDate& d) { EDATE_ = FromQ(d); }

bool PAYMENTITEMFORM::SAVEBUTTON() {
  std::vector<AllocationLine> lines;
  // Collects order number and amount from the selected lines, in list order.
  for (int i = 0; i < INVOICELIST->count(); ++i) {
    QListWidgetItem* item = INVOICELIST->item(i);
    if (item->isSelected())
      lines.push_back({item->data(Qt::UserRole).toDouble(), LineAmount(item->text().toStdString())});
  }
  // With nothing selected there is nothing to write, and the window simply closes. If the
  // allocation fails, the window stays open with the selection intact and the caller is not
  // refreshed.
  if (!lines.empty() && !AllocatePayment(payRef_, lines)) return false;
  if (caller_) caller_->AfterChange();
  close();
  return true;
}

// --- the change of one allocation

PAYMENTITEMUPDATE::PAYMENTITEMUPDATE(QWidget* owner, unsigned rowRec, PAYMENTITEMLIST* caller)
    : PelDialog(owner, owner), rowRec_(rowRec), caller_(caller) {
  setObjectName("PAYMENTITEMUPDATE");
  setWindowTitle("Payment Allocation Details");
  setModal(true);
  auto* grid = new QGridLayout(this);
  ORDER = ReadOnly(this, "ORDER");
  MCOST = ReadOnly(this, "MCOST");
  MPAID = ReadOnly(this, "MPAID");
  MBAL = ReadOnly(this, "MBAL");
  MCREDIT = new quil::CalcSLE(this);
  // Two decimals, as for a money field, within a width of 12.
  MCREDIT->SetFieldSpec({"CREDIT", 'N', 12, 2});
  MCREDIT->setObjectName("MCREDIT");
  MCREDIT->setAlignment(Qt::AlignRight);
  NOTES = new QTextEdit(this);
  NOTES->setTabChangesFocus(true);  // Tab leaves the box
  NOTES->setObjectName("NOTES");
  NOTES->setAcceptRichText(false);
  int row = 0;
  // Puts a label and its control on the next grid row. The six calls use rows 0 to 5 and leave row
  // at 6, where the buttons go across both columns.
  const auto line = [&](const char* label, QWidget* control) {
    grid->addWidget(new peldll::PelFixedText(this, label), row, 0);
    grid->addWidget(control, row++, 1);
  };
  line("Invoice:", ORDER);
  line("Debit:", MCOST);
  line("Credit:", MPAID);
  line("Balance:", MBAL);
  line("Allocation:", MCREDIT);
  line("Notes:", NOTES);
  auto* buttons = new QHBoxLayout;
  auto* save = new peldll::ButtonSaveExit(this, "Save");
  save->setObjectName("SAVEBUTTON");
  save->setDefault(true);
  auto* cancel = new peldll::ButtonCancel(this);
  cancel->setObjectName("CANCELBUTTON");
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, row, 0, 1, 2);
  connect(save, &QPushButton::clicked, this, [this] { (void)SAVEBUTTON(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  didodevo::DELIVERY rows;
  // Goes straight to the record by its number. If that fails, the fields stay empty.
  if (rows.goTo(rowRec) && !rows.eof()) {
    const double order = Num(rows, "ORDER");
    ORDER->setText(QString::fromStdString(runtime::NTrim(order)));
    MCREDIT->setValue(Value(Num(rows, "CREDIT")));
    NOTES->setPlainText(QString::fromStdString(runtime::Trim(rows.fieldGet("NOTES").text())));
    didodevo::INVOICE inv;
    // A missing invoice leaves debit, credit and balance empty; the allocation and its notes are
    // filled all the same.
    if (inv.setOrder("IORDER") && inv.seek(Value(order)) && !inv.eof()) {
      MCOST->setText(Money(Num(inv, "COST")));
      MPAID->setText(Money(Num(inv, "PAID")));
      MBAL->setText(Money(Num(inv, "BAL")));
    }
    didodevo::PAYMENT p;
    if (p.setOrder("PPREF") && p.seek(rows.fieldGet("PAYREF")) && !p.eof()) {
      // The payment's figures are kept for the limit check at saving, along with the row's credit
      // as it was on opening.
      paymentAmount_ = Num(p, "AMOUNT");
      allocated_ = Num(p, "ALLOCATED");
    }
    oldCredit_ = Num(rows, "CREDIT");
  }
  MCREDIT->setFocus();
}

bool PAYMENTITEMUPDATE::SAVEBUTTON() {
  const Value v = MCREDIT->value();
  // An entry that is no number counts as 0.
  const double credit = v.isNumber() ? v.number() : 0;
  // Describes the change for the rights check, for example "Invoice 1234 to 50".
  const std::string what = "Invoice " + ORDER->text().toStdString() + " to " + runtime::NTrim(credit);
  // The right is checked before the limit. Either refusal returns with the dialog still open and
  // nothing written, so the user can correct the entry or cancel.
  if (!MoneyRightOrSay(MoneyOperation::kChangeAllocation, what)) return false;
  if (CreditExceedsPayment(credit, oldCredit_, paymentAmount_, allocated_)) {
    pel2dll::WarningMessage(kCreditExceeds);
    return false;
  }
  // The list is refreshed and the dialog closed whatever the result; the return value tells
  // whether the change was written.
  const bool written = ChangeAllocation(rowRec_, credit, NOTES->toPlainText().toStdString());
  if (caller_) caller_->AfterChange();
  accept();
  return written;
}

}  // namespace didodevo::accounts
