#pragma once
// The re-total of a quote from its items and their services, as plain
// values: each sale line brought back in line with its rate and services,
// the kinds of glass the quote holds, and the header's goods value with
// its minimum-charge top-up and tax.
#include <array>
#include <vector>

namespace didodevo::orders::items {

struct QuoteLine {
  int TRANTYPE = 3;  // 3 sale item, 4 contract item: only these count
  double METRES = 0, COST = 0, DISCOUNT = 0;
  double NETT = 0, SERVICES = 0, DEBIT = 0;
  int OLENGTH = 0, OWIDTH = 0;
  int NTYPE = 0, IGU = 0;
  bool laminated = false;
  // the line's services
  double servicesCost = 0;
  int servicesOLength = 0, servicesOWidth = 0;
};

// A line's rewrite: whether it needs one, and its values after.
struct QuoteLineBalance {
  bool rewrite = false;
  double COST = 0, DISCOUNT = 0, NETT = 0, SERVICES = 0, DEBIT = 0;
  int OLENGTH = 0, OWIDTH = 0;
};
QuoteLineBalance BalanceQuoteLine(const QuoteLine& line);

struct QuoteTotals {
  double COST = 0, ROUNDING = 0, STAX = 0;
  int INVMIN = 0;  // the glass-kinds mask
  double debitTotal = 0;
  std::vector<QuoteLineBalance> lines;  // one per line given, in order
};
// QUOTEBALANCE: minimum is the charge the quote must reach (0: none; the
// caller picks the client's MINORDVAL or the settings' by the mask, see
// QuoteMinimum); ROUNDING holds the whole top-up, as the order totals do.
QuoteTotals QUOTEBALANCE(const std::vector<QuoteLine>& lines, bool invminbp, double minimum, double taxRate,
                         double delivchg);
// The quote's minimum from the mask: 0 when bypassed; the client's own
// when not 0; else the largest minimum of the kinds present (plain,
// insulated, laminated, toughened; a mask of 0 counts as plain).
double QuoteMinimum(bool invminbp, double clientMinimum, int mask, const std::array<double, 4>& minimums);

}  // namespace didodevo::orders::items
