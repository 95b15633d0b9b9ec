#pragma once
// The Accounts Receivable module's bulk and outside-program commands:
//   PAYMENTREALLOCATION  every payment's allocated amount from its lines
//   INVOICEREBALANCE     every invoice re-totalled (invoice_rebalance.h)
//   NCRREBALANCE         every remake order's invoice re-totalled
//   RUNWEBSCAN           the outside web scanner of this workstation
// Each needs the Accounts Receivable right.
#include <string>
#include <vector>

#include "didodevo/commands/invoice_rebalance.h"
#include "didodevo/commands/payment_reallocation.h"
#include "didodevo/commands/windows/workstation_settings.h"

class QWidget;

namespace didodevo::commands {

struct PaymentAnswer {
  bool done = false;
  PaymentScan scan;
  std::string told;  // the last message shown
};

// Asks with the numbers it will change, runs under a progress dialog whose
// Abort stops after the current payment, and tells what it changed, which
// payments have no amount and which rows were held elsewhere.
PaymentAnswer PaymentReallocation(QWidget* owner);

struct RebalanceAnswer {
  bool done = false;
  RebalanceCounts counts;
  std::string told;  // the last message shown
};

// Asks with the number of invoices it re-totals and, when there are
// completed ones, whether to include them (No leaves them); runs under a
// progress dialog whose Abort stops after the current invoice; tells how
// many were re-totalled and which were held elsewhere.
RebalanceAnswer InvoiceRebalance(QWidget* owner, RebalanceKind kind);

// Starts the web scanner of this workstation: the workstation settings
// (workstation_settings.h) "WebScanner=" (an absolute path) and
// "WebScannerArgument=" (one argument a line, in order). Starts it without waiting; false (told) when it is not set,
// not there or would not start.
bool RunWebScan(std::string* told = nullptr);

}  // namespace didodevo::commands
