#pragma once
// The invoice lock: every invoice invoiced 120 days or more before today,
// with a balance of 0.00 and no payment allocated within those 120 days,
// gets its lock flag COMPLETED. INVOICEARCHIVE ("Invoice Lock") runs it
// from "Archive (Lock) Invoices"; the extended trial balance runs it too.
// Each invoice is decided again under its own lock (a payment or a change
// made meanwhile on another workstation keeps it open); one in use
// elsewhere is left open and counted, and the run goes on.
#include <functional>
#include <string>

#include "peldll/windows/pel_dialog.h"
#include "platform/runtime/date.h"

namespace didodevo::accounts {

inline constexpr int kInvoiceLockDays = 120;

struct InvoiceLockFacts {
  bool completed = false;
  runtime::Date printed;
  double balance = 0;
  runtime::Date lastPayment;  // the latest allocation row's DELDATE; blank when none
};
// Whether an invoice with these facts is locked as at today.
bool InvoiceLockable(const InvoiceLockFacts& f, runtime::Date today);

struct InvoiceLockRun {
  int locked = 0;
  int inUse = 0;  // left open: held by another workstation
  bool aborted = false;
};
// step(done, total, caption): false aborts; the invoices locked so far stay.
InvoiceLockRun INVOICELOCK(runtime::Date today = runtime::Date::Today(),
                           const std::function<bool(int, int, const std::string&)>& step = {});
// INVOICELOCK with a progress window over the main window, telling the
// invoices left open when there are any.
InvoiceLockRun RunInvoiceLock(QWidget* owner);

// A small dialog of its own: it edits no record.
class INVOICEARCHIVE : public peldll::PelDataDialog {
  Q_OBJECT

 public:
  explicit INVOICEARCHIVE(QObject* owner);
  // "Lock": runs the lock, then closes.
  Q_INVOKABLE void ARCHIVEBUTTON();
  Q_INVOKABLE void CANCELBUTTON() { reject(); }
  const InvoiceLockRun& lastRun() const { return run_; }

 private:
  InvoiceLockRun run_;
};

}  // namespace didodevo::accounts
