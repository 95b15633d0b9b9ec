#pragma once
// The sales totals of a period (windows/sales_totals.h).
#include <array>
#include <functional>
#include <map>
#include <string>

#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

namespace didodevo::reports {

inline constexpr char kSalesTotalsLayout[] = "repstats.rpt";

struct SalesTotalsCriteria {
  runtime::Date first, last;
  double taxRate = 10;      // percent
  runtime::Array branches;  // branch references; empty (or only 0): every branch
};

struct SalesTotals {
  int invoices = 0;
  double nett = 0, delivery = 0, invoiceTax = 0, invoiceValue = 0, ncrCost = 0, ncrPercent = 0;
  std::array<double, 9> pay{}, payTax{};
  double payTotal = 0, payTaxTotal = 0, deposits = 0, unallocated = 0;
  bool aborted = false;
};

// Told once per pass (1 to 4) and every 1,000 records; false stops the run,
// which keeps the figures of the passes done.
using TotalsProgress = std::function<bool()>;

SalesTotals RunSalesTotals(const SalesTotalsCriteria& c, const TotalsProgress& progress);

}  // namespace didodevo::reports
