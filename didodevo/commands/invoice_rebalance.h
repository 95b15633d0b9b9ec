#pragma once
// The re-balance of every invoice (INVOICEREBALANCE) or of every remake
// order (NCRREBALANCE, the invoices whose NCRREF is not 0): each invoice is
// re-totalled from its lines (INVOICEBALANCE) in one change of its own, its
// header and the lines it re-prices held first and committed together, so
// other workstations go on working and a stop or a killed run leaves every
// invoice whole. For all invoices, a client exempt from the minimum
// (MIOFLAG) gets INVMINBP set on the invoice in the same change.
//
// Completed invoices (locked, archived) are left out unless asked for:
// re-totalling them changes invoices already sent. An invoice held on
// another workstation is listed and left as it was.
#include <functional>
#include <string>
#include <vector>

#include "didodevo/orders/invoice_balance.h"

namespace didodevo::commands {

enum class RebalanceKind { kInvoices, kNcrs };

struct RebalanceCounts {
  size_t invoices = 0;            // invoices of the kind walked (completed ones too)
  size_t completed = 0;           // of those, completed
  size_t totalled = 0;            // re-totalled (or found needing nothing)
  std::vector<std::string> held;  // "Order n": held elsewhere or not written, left
  bool stopped = false;
  // A table the run reads could not be used (held elsewhere exclusively,
  // its index damaged): why; the run stopped there, nothing written after.
  std::string refusal;
};

// With write false it only counts. advance runs once per invoice re-totalled,
// before it; false stops there.
RebalanceCounts RebalanceInvoices(RebalanceKind kind, bool write, bool withCompleted,
                                  const didodevo::orders::OrderRates& rates, const std::function<bool()>& advance = {});

}  // namespace didodevo::commands
