// The re-total of a quote from its lines and their services.
#include "didodevo/orders/quote_balance.h"

#include <gtest/gtest.h>

namespace didodevo::orders::items {
namespace quote_balance_test {

// Sets only the inputs of a balance. NETT, SERVICES and DEBIT keep their defaults, so the line
// looks as if it had not been totalled yet.
QuoteLine Line(double metres, double cost, double discount, double services) {
  QuoteLine l;
  l.METRES = metres;
  l.COST = cost;
  l.DISCOUNT = discount;
  l.servicesCost = services;
  return l;
}

TEST(QuoteBalance, LinesComeBackInLineWithRateAndServices) {
  // 2.5 metres at 40 make 100, the discount of 10 leaves 90, and services of 20 bring the debit to
  // 110.
  const QuoteLineBalance b = BalanceQuoteLine(Line(2.5, 40, 10, 20));
  EXPECT_TRUE(b.rewrite);
  EXPECT_DOUBLE_EQ(b.NETT, 90);
  EXPECT_DOUBLE_EQ(b.SERVICES, 20);
  EXPECT_DOUBLE_EQ(b.DEBIT, 110);

  // With the stored figures already equal to the calculated ones there is nothing to write, so
  // rewrite stays false.
  QuoteLine same = Line(2.5, 40, 10, 20);
  same.NETT = 90, same.SERVICES = 20, same.DEBIT = 110;
  EXPECT_FALSE(BalanceQuoteLine(same).rewrite);

  // The stored debit of 30 equals the services' cost, which marks a line made up of services
  // alone. Its rate of 10 is cleared, and its OLENGTH is taken from the services.
  QuoteLine servicesOnly = Line(1, 10, 0, 30);
  servicesOnly.DEBIT = 30;
  servicesOnly.servicesOLength = 4;
  const QuoteLineBalance s = BalanceQuoteLine(servicesOnly);
  EXPECT_TRUE(s.rewrite);
  EXPECT_DOUBLE_EQ(s.COST, 0);
  EXPECT_DOUBLE_EQ(s.DISCOUNT, 0);
  EXPECT_EQ(s.OLENGTH, 4);
}

// A line's balance written back is what the next re-total finds: a second
// run changes nothing, also on a line whose rate was cleared because its
// services make up its whole debit.
TEST(QuoteBalance, AReTotalRunTwiceChangesNothingTheSecondTime) {
  struct Case {
    const char* name;
    QuoteLine line;
    double nett, debit;
  };
  auto stored = [](QuoteLine l, double nett, double services, double debit) {
    l.NETT = nett, l.SERVICES = services, l.DEBIT = debit;
    return l;
  };
  // The stored debit decides the first two and the last case. A debit of 5 against services of 5
  // clears the rate of 20, leaving 0 + 5; a debit of 50 against services of 7.5 keeps the rate,
  // giving 50 + 7.5 = 57.5.
  const std::vector<Case> cases = {
      {"services make up the debit", stored(Line(1, 20, 0, 5), 20, 0, 5), 0, 5},
      {"services only, rate kept on the line", stored(Line(2, 12.5, 0, 25), 0, 0, 25), 0, 25},
      {"goods and services", Line(2.5, 40, 10, 20), 90, 110},
      {"a new service on a priced line", stored(Line(1, 50, 0, 7.5), 50, 0, 50), 50, 57.5},
  };
  for (const Case& c : cases) {
    const QuoteLineBalance first = BalanceQuoteLine(c.line);
    EXPECT_DOUBLE_EQ(first.NETT, c.nett) << c.name;
    EXPECT_DOUBLE_EQ(first.DEBIT, c.debit) << c.name;
    EXPECT_DOUBLE_EQ(first.DEBIT, first.NETT + first.SERVICES) << c.name;
    // Every balanced field is copied back, as a writer would store it. One left out would still
    // differ and make the second run ask for a rewrite.
    QuoteLine again = c.line;
    again.COST = first.COST, again.DISCOUNT = first.DISCOUNT, again.NETT = first.NETT;
    again.SERVICES = first.SERVICES, again.DEBIT = first.DEBIT;
    again.OLENGTH = first.OLENGTH, again.OWIDTH = first.OWIDTH;
    const QuoteLineBalance second = BalanceQuoteLine(again);
    EXPECT_FALSE(second.rewrite) << c.name << ": the second re-total rewrote the line";
    EXPECT_DOUBLE_EQ(second.DEBIT, first.DEBIT) << c.name;
  }
}

// The top-up is part of COST and is also shown alone in ROUNDING: goods of 85 against a minimum of
// 100 give 100 and 15. Tax covers delivery too, (100 + 25) at 10 % = 12.5, yet goods of 0 bring
// neither a top-up nor tax, even with a delivery charge.
TEST(QuoteBalance, HeaderTotalsWithTheMinimumTopUpInFull) {
  struct Case {
    const char* name;
    double goods;
    bool bypass;
    double minimum, rate, delivchg;
    double cost, rounding, stax;
  } const cases[] = {
      {"raised to the minimum", 85, false, 100, 0, 0, 100, 15, 0},
      {"a top-up past 99.99 is held whole", 10, false, 150, 0, 0, 150, 140, 0},
      {"above the minimum", 120, false, 100, 0, 0, 120, 0, 0},
      {"bypassed", 10, true, 150, 0, 0, 10, 0, 0},
      {"tax on goods and delivery", 100, false, 0, 10, 25, 100, 0, 12.5},
      {"nothing", 0, false, 100, 10, 25, 0, 0, 0},
      {"a credit is never raised", -20, false, 100, 0, 0, -20, 0, 0},
  };
  for (const Case& c : cases) {
    // One metre at the rate c.goods with no discount makes the line's net equal to the goods
    // figure.
    QuoteLine l = Line(1, c.goods, 0, 0);
    const QuoteTotals t = QUOTEBALANCE({l}, c.bypass, c.minimum, c.rate, c.delivchg);
    EXPECT_DOUBLE_EQ(t.COST, c.cost) << c.name;
    EXPECT_DOUBLE_EQ(t.ROUNDING, c.rounding) << c.name;
    EXPECT_DOUBLE_EQ(t.STAX, c.stax) << c.name;
  }
}

TEST(QuoteBalance, KindsOfGlassAndLinesThatDoNotCount) {
  QuoteLine plain = Line(1, 10, 0, 0);
  QuoteLine lami = Line(1, 10, 0, 0);
  lami.laminated = true;
  QuoteLine toughIgu = Line(1, 10, 0, 0);
  toughIgu.NTYPE = 5;
  toughIgu.IGU = 1;
  // A line with TRANTYPE 1 is left out of the total, so 10 and 99 give 10. It is not rewritten
  // either, although its stored figures are still unset.
  QuoteLine payment = Line(1, 99, 0, 0);
  payment.TRANTYPE = 1;
  // The laminated line sets INVMIN for the whole quote, though a plain line comes before it.
  EXPECT_EQ(QUOTEBALANCE({plain, lami}, false, 0, 0, 0).INVMIN, 5);
  EXPECT_EQ(QUOTEBALANCE({toughIgu}, false, 0, 0, 0).INVMIN, 8);
  const QuoteTotals t = QUOTEBALANCE({plain, payment}, false, 0, 0, 0);
  EXPECT_DOUBLE_EQ(t.debitTotal, 10);
  EXPECT_FALSE(t.lines[1].rewrite);
  // A minimum of 50 is used ahead of the table; at 0 the table decides, and INVMIN 5 picks its
  // third figure, 300. A bypass gives 0 whatever else is set.
  EXPECT_DOUBLE_EQ(QuoteMinimum(false, 50, 1, {100, 200, 300, 400}), 50);
  EXPECT_DOUBLE_EQ(QuoteMinimum(false, 0, 5, {100, 200, 300, 400}), 300);
  EXPECT_DOUBLE_EQ(QuoteMinimum(true, 50, 1, {100, 200, 300, 400}), 0);
}

}  // namespace quote_balance_test
}  // namespace didodevo::orders::items
