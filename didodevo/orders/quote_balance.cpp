#include "didodevo/orders/quote_balance.h"

#include <algorithm>

#include "didodevo/orders/invoice_balance.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders::items {

using runtime::Round;

QuoteLineBalance BalanceQuoteLine(const QuoteLine& line) {
  QuoteLineBalance b{false, line.COST, line.DISCOUNT, line.NETT, line.SERVICES, line.DEBIT, line.OLENGTH, line.OWIDTH};
  double nett = Round(line.METRES * line.COST * ((100 - line.DISCOUNT) / 100), 2);
  const double services = Round(line.servicesCost, 2);
  if (nett == Round(line.NETT, 2) && services == Round(line.SERVICES, 2) && line.servicesOLength == line.OLENGTH &&
      line.servicesOWidth == line.OWIDTH)
    return b;
  b.rewrite = true;
  if (services != 0 && services == Round(line.DEBIT, 2)) {
    // The services are the whole line: with its rate cleared it has no
    // goods value, so the next re-total finds it as written. A line with
    // no services and no debit yet is a new line, and keeps its rate.
    b.COST = 0;
    b.DISCOUNT = 0;
    nett = 0;
  }
  b.OLENGTH = line.servicesOLength;
  b.OWIDTH = line.servicesOWidth;
  b.SERVICES = services;
  b.NETT = nett;
  b.DEBIT = Round(nett + services, 2);
  return b;
}

QuoteTotals QUOTEBALANCE(const std::vector<QuoteLine>& lines, bool invminbp, double minimum, double taxRate,
                         double delivchg) {
  QuoteTotals t;
  double debit = 0;
  for (const QuoteLine& line : lines) {
    if (line.TRANTYPE != 3 && line.TRANTYPE != 4) {
      t.lines.push_back(QuoteLineBalance{false, line.COST, line.DISCOUNT, line.NETT, line.SERVICES, line.DEBIT,
                                         line.OLENGTH, line.OWIDTH});
      continue;
    }
    const QuoteLineBalance b = BalanceQuoteLine(line);
    debit += b.DEBIT;
    t.INVMIN |= didodevo::orders::GlassKindBit(line.NTYPE, line.IGU, line.laminated);
    t.lines.push_back(b);
  }
  t.debitTotal = Round(debit, 2);
  const double rounded = t.debitTotal;
  if (rounded != 0) {
    t.COST = rounded;
    // The whole top-up to the minimum, never capped; a credit is never raised.
    if (!invminbp && minimum != 0 && rounded > 0 && rounded < minimum) {
      t.COST = minimum;
      t.ROUNDING = Round(minimum - rounded, 2);
    }
  }
  if (taxRate != 0 && rounded != 0) t.STAX = Round((t.COST + Round(delivchg, 2)) * taxRate / 100, 2);
  return t;
}

double QuoteMinimum(bool invminbp, double clientMinimum, int mask, const std::array<double, 4>& minimums) {
  return didodevo::orders::OrderMinimum(invminbp, clientMinimum, mask, minimums);
}

}  // namespace didodevo::orders::items
