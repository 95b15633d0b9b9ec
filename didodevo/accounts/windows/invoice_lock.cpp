/*
 * Sets the COMPLETED flag on old, settled invoices. FactsOf gathers what the decision needs from
 * the invoice and its allocation rows, and InvoiceLockable decides from those facts alone, without
 * touching a table. INVOICELOCK walks the invoices and uses the pair twice for a candidate, before
 * and after taking the record's lock. RunInvoiceLock puts a progress window around that walk, and
 * the dialog does no more than start it and keep the counts.
 */
#include "didodevo/accounts/windows/invoice_lock.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/record_edit.h"
#include "peldll/app/progress.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::accounts {

namespace {

using runtime::Date;
using runtime::Value;

using didodevo::DateOf;

// Moves the position of rows but leaves inv where it stands, so the scan can go on from the same
// invoice.
InvoiceLockFacts FactsOf(didodevo::INVOICE& inv, didodevo::DELIVERY& rows) {
  InvoiceLockFacts f;
  const Value c = inv.fieldGet("COMPLETED");
  f.completed = c.isLogic() && c.logic();
  f.printed = DateOf(inv, "PRINTEDI");
  f.balance = Num(inv, "BAL");
  const double order = Num(inv, "ORDER");
  if (rows.setOrder("DORDER") && rows.seek(Value(order))) {
    // The DORDER order keeps an invoice's rows together, so the walk ends at the first row with
    // another number. Deleted rows and rows without a payment reference do not count as payments.
    for (; !rows.eof() && Num(rows, "ORDER") == order; (void)rows.skip(1)) {
      if (rows.deleted() || Num(rows, "PAYREF") == 0) continue;
      const Date d = DateOf(rows, "DELDATE");
      if (f.lastPayment.isBlank() || d > f.lastPayment) f.lastPayment = d;
    }
  }
  return f;
}

}  // namespace

bool InvoiceLockable(const InvoiceLockFacts& f, Date today) {
  // The cut-off day itself qualifies. With today at 30 June 2024 the cut-off is 2 March 2024: an
  // invoice printed on 2 March may be locked, one printed on 3 March may not.
  const Date cutOff = today.addDays(-kInvoiceLockDays);
  if (f.completed || f.printed.isBlank() || f.printed > cutOff) return false;
  // Rounding keeps tiny floating-point remains from holding an invoice open: 0.001 counts as zero,
  // while 0.01 or a credit of -0.01 does not.
  if (runtime::Round(f.balance, 2) != 0) return false;
  return f.lastPayment.isBlank() || f.lastPayment <= cutOff;
}

InvoiceLockRun INVOICELOCK(Date today, const std::function<bool(int, int, const std::string&)>& step) {
  InvoiceLockRun run;
  didodevo::INVOICE inv;
  didodevo::DELIVERY rows;
  (void)inv.setOrder("");
  const int total = static_cast<int>(inv.table().recCount());
  int done = 0;
  for (bool more = inv.goTop(); more && !inv.eof(); more = inv.skip(1)) {
    // Counted before any test, so skipped records move the progress on too.
    ++done;
    if (step && !step(done, total, "Scanning - Invoice : " + runtime::NTrim(Num(inv, "ORDER")))) {
      run.aborted = true;
      break;
    }
    if (inv.deleted() || !InvoiceLockable(FactsOf(inv, rows), today)) continue;
    // Only invoices that passed the first decision are locked, which keeps the scan from holding
    // records it will not change.
    pel3dll::RecordEdit edit(inv, pel3dll::EditMode::kLock, nullptr);
    if (!edit) {
      ++run.inUse;
      continue;
    }
    // Decided again as the locked record has it now.
    if (!InvoiceLockable(FactsOf(inv, rows), today)) continue;
    // A refused write counts as in use, like a refused lock, so the user is told to run again.
    if (edit.put("COMPLETED", Value(true)) && edit.commit(xbase::kNotifyRecordChange))
      ++run.locked;
    else
      ++run.inUse;
  }
  return run;
}

InvoiceLockRun RunInvoiceLock(QWidget* owner) {
  InvoiceLockRun run;
  {
    // The inner block ends the progress window before the warning below is shown.
    peldll::Progress progress(owner, 1, 100, "Locking");
    progress.Show();
    run = INVOICELOCK(Date::Today(), [&progress](int done, int total, const std::string& caption) {
      progress.setWindowTitle(QString::fromStdString(caption));
      // Maps the count to the window's range of 1 to 100: with 200 records, record 100 gives 1 +
      // 49 = 50 and record 200 gives 100. The test of total avoids a division by zero.
      return progress.Advance(total > 0 ? 1 + done * 99 / total : 0);
    });
  }
  if (run.inUse > 0)
    pel2dll::WarningMessage(runtime::NTrim(run.inUse) +
                            " Invoice(s) In Use On Another Workstation Were Not Locked - Run The Lock Again Later");
  return run;
}

INVOICEARCHIVE::INVOICEARCHIVE(QObject* owner) : PelDataDialog(owner, nullptr) {
  setObjectName("INVOICEARCHIVE");
  setWindowTitle("Invoice Lock");
  auto* lock = new QPushButton("Lock", this);
  lock->setObjectName("ARCHIVEBUTTON");
  auto* cancel = new peldll::ButtonCancel(this);
  cancel->setObjectName("CANCELBUTTON");
  auto* all = new QVBoxLayout(this);
  all->addWidget(
      new peldll::PelFixedText(this, "All invoices with $0 bal and finalised > 120 days will be marked as locked."));
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(lock);
  row->addWidget(cancel);
  all->addLayout(row);
  connect(lock, &QPushButton::clicked, this, &INVOICEARCHIVE::ARCHIVEBUTTON);
  connect(cancel, &QPushButton::clicked, this, &INVOICEARCHIVE::CANCELBUTTON);
}

void INVOICEARCHIVE::ARCHIVEBUTTON() {
  run_ = RunInvoiceLock(this);
  accept();
}

}  // namespace didodevo::accounts
