// The order header's money rules as plain values: re-total with tax and the
// minimum invoice value, credits, payments and the nine-cent write-off; and
// the order item's money, sizes, quantity per piece and thickness band.
#include <gtest/gtest.h>

#include "didodevo/data/orders/item_rules.h"
#include "didodevo/data/orders/order_totals.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {
namespace {

struct BalanceCase {
  const char* rule;
  HeaderMoney before;
  double nett, paid, rate, minimum;
  bool full;  // SetBalance, else Balance
  double cost, rounding, stax, bal, writeOff;
};

// The completed flag starts true so that the table can see a re-total clear it.
HeaderMoney With(double delivchg = 0, double stax = 0, double cost = 0, bool invminbp = false, int64_t ncr = 0,
                 double prevbal = 0) {
  HeaderMoney m;
  m.delivchg = delivchg;
  m.stax = stax;
  m.cost = cost;
  m.invminbp = invminbp;
  m.ncrref = ncr;
  m.prevbal = prevbal;
  m.completed = true;
  return m;
}

TEST(OrderTotals, TableOfCases) {
  // Tax falls on cost plus delivery: 10 % of 100 + 15 is 11.50, so the gross is 126.50. A payment
  // of 126.45 leaves 0.05, which comes off the tax (11.45); 126.59 leaves -0.09, which goes onto
  // it (11.59). At 126.60 the difference is ten cents, and tax and balance stay as computed.
  const BalanceCase cases[] = {
      {"tax 10 % on cost plus delivery", With(15), 100, 0, 10, 0, true, 100, 0, 11.50, 126.50, 0},
      {"tax 0 clears an old tax", With(0, 7.77), 100, 0, 0, 0, true, 100, 0, 0, 100, 0},
      {"small order raised to the minimum", With(), 80, 0, 10, 100, true, 100, 20, 10, 110, 0},
      {"the whole top-up is kept", With(), 20, 0, 0, 150, true, 150, 130, 0, 150, 0},
      {"nett rounding to the minimum is not topped up", With(), 100.004, 0, 0, 100, true, 100.004, 0, 0, 100, 0},
      {"excluded from the minimum", With(0, 0, 0, true), 80, 0, 0, 100, true, 80, 0, 0, 80, 0},
      {"minimum 0", With(), 80, 0, 0, 0, true, 80, 0, 0, 80, 0},
      {"a credit is not raised to the minimum", With(), -50, 0, 10, 150, true, -50, 0, -5, -55, 0},
      {"a credit without a minimum has no top-up", With(), -50, 0, 0, 0, true, -50, 0, 0, -50, 0},
      {"underpaid by 5 cents is written off the tax", With(15), 100, 126.45, 10, 0, true, 100, 0, 11.45, 0, 0.05},
      {"overpaid by 9 cents is written off the tax", With(15), 100, 126.59, 10, 0, true, 100, 0, 11.59, 0, -0.09},
      {"overpaid by 10 cents stays a credit", With(15), 100, 126.60, 10, 0, true, 100, 0, 11.50, -0.10, 0},
      {"a remake order owes nothing", With(0, 0, 0, false, 7), 250, 0, 10, 0, true, 250, 0, 25, 0, 0},
      {"a re-tax with nett 0 keeps the cost", With(10, 0, 250, false, 0, 300), 0, 0, 10, 0, false, 250, 0, 26, 286, 0},
      {"a full re-total with nett 0 leaves cost 0", With(10), 0, 5, 10, 0, true, 0, 0, 1, 6, 0},
  };
  for (const BalanceCase& c : cases) {
    HeaderMoney m = c.before;
    if (c.full)
      SetBalance(m, c.nett, c.paid, c.rate, c.minimum);
    else
      Balance(m, c.nett, c.rate, c.minimum);
    EXPECT_DOUBLE_EQ(m.cost, c.cost) << c.rule;
    EXPECT_DOUBLE_EQ(m.rounding, c.rounding) << c.rule;
    EXPECT_DOUBLE_EQ(m.stax, c.stax) << c.rule;
    EXPECT_NEAR(m.bal, c.bal, 1e-9) << c.rule;
    EXPECT_NEAR(WriteOff(m), c.writeOff, 1e-9) << c.rule;
    // A remake order is left out because its balance is forced to 0 while its gross is not: 250
    // plus 25 tax with nothing paid would give 275.
    if (c.before.ncrref == 0) {
      // In cents: the nett may hold more decimals than the balance.
      EXPECT_NEAR(DebitGross(m) - m.paid, m.bal, 0.005) << c.rule << ": gross - paid is the balance";
      // The tax is worked out anew here because m.stax may already hold a write-off: 15 + 100 +
      // 11.50 - 126.45 - 0.05 is 0.
      EXPECT_NEAR(c.before.delivchg + c.cost + runtime::Round((c.cost + c.before.delivchg) * c.rate / 100, 2) - c.paid -
                      c.writeOff,
                  c.bal, 0.005)
          << c.rule << ": gross before the write-off - paid - write-off is the balance";
    }
    EXPECT_FALSE(m.completed) << c.rule << ": every re-total unlocks";
    EXPECT_EQ(m.debit, c.full ? 0 : c.before.debit) << c.rule;
  }
}

TEST(OrderTotals, PrevbalTakesTheHighestCostUntilAReTax) {
  // One header runs through all four calls, so each expectation depends on the calls before it.
  // The first nett of 80 is raised to the minimum, hence 100.
  HeaderMoney m;
  Balance(m, 80, 0, 100);
  EXPECT_EQ(m.prevbal, 100);
  Balance(m, 300, 0, 100);
  EXPECT_EQ(m.prevbal, 300);
  Balance(m, 200, 0, 100);
  EXPECT_EQ(m.prevbal, 300) << "never falls";
  // For Balance a nett of 0 means that just the tax is renewed: cost stays at the 200 of the call
  // before.
  Balance(m, 0, 0, 100);
  EXPECT_EQ(m.prevbal, 0) << "a re-tax clears it";
  EXPECT_EQ(m.cost, 200);
}

TEST(OrderTotals, PaymentsMoveTheBalanceAndTheWriteOff) {
  HeaderMoney m;
  SetBalance(m, 100, 0, 10, 0);  // gross 110
  PaymentModify(m, 109.93);
  EXPECT_EQ(m.bal, 0);
  EXPECT_NEAR(WriteOff(m), 0.07, 1e-9);
  EXPECT_DOUBLE_EQ(m.stax, 9.93) << "written off the tax: gross equals paid";
  EXPECT_NEAR(DebitGross(m) - m.paid, 0, 1e-9);
  // The amount is added to paid, so a negative one takes money back: paid falls to 100. The tax is
  // not restored, hence 109.93 - 100 is owed and not 10.
  PaymentModify(m, -9.93);
  EXPECT_NEAR(m.bal, 9.93, 1e-9) << "owing what the gross now is";
  EXPECT_EQ(WriteOff(m), 0);
  SetBalance(m, 100, 100, 10, 0);
  EXPECT_DOUBLE_EQ(m.stax, 10) << "the next re-total computes the tax again";
  EXPECT_NEAR(m.bal, 10, 1e-9);
}

TEST(ItemMoney, BalanceRebalanceAndPayBalance) {
  ItemMoney goods{kOrderGoods, 100, 10, 110, 0};
  // A nett of -1 keeps the stored nett, and the last argument is added to services: 10 + 25.50 is
  // 35.50. A nett of 0, used further down, is a real value and replaces the old one.
  ItemBalance(goods, -1, 0, 25.50);
  EXPECT_EQ(goods.nett, 100);
  EXPECT_DOUBLE_EQ(goods.services, 35.50);
  EXPECT_DOUBLE_EQ(goods.debit, 135.50);
  ItemBalance(goods, 80, 0, 0);
  EXPECT_DOUBLE_EQ(goods.debit, 115.50);
  ItemBalance(goods, 0, 0, 0);
  EXPECT_EQ(goods.nett, 0);

  ItemMoney pay{kPaymentLine, 0, 0, 0, 0};
  ItemBalance(pay, 50, 20, 5);
  EXPECT_EQ(pay.credit, 20);
  EXPECT_EQ(pay.debit, 0);
  EXPECT_EQ(pay.services, 0);

  // Here the service amount replaces the stored 35.50 instead of adding to it: 90 + 15 is 105.
  ItemRebalance(goods, 90, 0, 15);
  EXPECT_EQ(goods.debit, 105);

  ItemMoney line{kPaymentLine, 0, 0, 0, 100};
  // The result is the change in credit, 150 - 100. Passing no value leaves the credit alone, which
  // keeps that case apart from a real credit of 0.
  EXPECT_EQ(ItemPayBalance(line, 150.0), 50);
  EXPECT_EQ(ItemPayBalance(line, std::nullopt), 0);
  EXPECT_EQ(line.credit, 150);
  EXPECT_EQ(ItemPayBalance(line, 0.0), -150) << "a credit of 0 can be set";
  EXPECT_EQ(line.credit, 0);
}

TEST(ItemRules, NettCostPiecesAndSizes) {
  EXPECT_EQ(ItemNett(2.5, 40, 10), 90);
  EXPECT_EQ(ShowCost(45.55, 12.5), 39.86);
  EXPECT_EQ(ProductionPieces(10, 3, false), 7);
  EXPECT_EQ(ProductionPieces(10, 3, true), 10);
  // The cut sizes add ol and ow to l and w. The Show texts give each measure four places, so 9998
  // + 4 no longer fits and turns into asterisks, while the plain texts grow to 10002. Without a
  // width, SizeCutString leaves the length at 1200 though ShowCutSize adds the 4.
  struct {
    int l, w, ol, ow;
    const char* size;
    const char* cut;
    const char* plain;
    const char* plainCut;
  } cases[] = {
      {1200, 800, 4, 4, "1200 x  800", "1204 x  804", "1200 x 800", "1204 x 804"},
      {1200, 0, 4, 0, "1200", "1204", "1200", "1200"},
      {0, 800, 0, 0, " ", " ", " ", " "},
      {9998, 800, 4, 0, "9998 x  800", "**** x  800", "9998 x 800", "10002 x 800"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShowSize(c.l, c.w), c.size) << c.l << "x" << c.w;
    EXPECT_EQ(ShowCutSize(c.l, c.w, c.ol, c.ow), c.cut) << c.l << "x" << c.w;
    EXPECT_EQ(SizeString(c.l, c.w), c.plain) << c.l << "x" << c.w;
    EXPECT_EQ(SizeCutString(c.l, c.w, c.ol, c.ow), c.plainCut) << c.l << "x" << c.w;
  }
}

TEST(ItemRules, VolumePerPieceAndThicknessBand) {
  // With 1 as the last argument the result is an area, 1.2 * 0.8 square metres; with 4 it is a
  // length in metres at two decimals. An area piece without a width counts as 1.
  EXPECT_DOUBLE_EQ(VolumePiece(1200, 800, 1), 0.96);
  EXPECT_DOUBLE_EQ(VolumePiece(6000, 0, 4), 6) << "metres per piece of length stock";
  EXPECT_DOUBLE_EQ(VolumePiece(1000, 0, 4), 1) << "a metre is a metre, never -0.5";
  EXPECT_DOUBLE_EQ(VolumePiece(1234, 0, 4), 1.23);
  EXPECT_DOUBLE_EQ(VolumePiece(1200, 0, 1), 1);
  // Each limit belongs to its own band: 6 is still band 2, 6.38 falls in band 3, and whatever
  // exceeds 12 is band 5.
  const std::array<double, 4> bands{4, 6, 10, 12};
  struct {
    double thick;
    const char* band;
  } cases[] = {{0, "1"}, {4, "1"}, {6, "2"}, {6.38, "3"}, {12, "4"}, {19, "5"}};
  for (const auto& c : cases) EXPECT_EQ(ThickBand(c.thick, bands), c.band) << c.thick;
  EXPECT_TRUE(IsLami("6.38 Clear Laminated"));
  EXPECT_TRUE(IsLami("lAmI"));
  EXPECT_FALSE(IsLami("4mm Clear Float"));
}

}  // namespace
}  // namespace didodevo::orders
