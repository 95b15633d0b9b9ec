// The re-total of an order from its lines: re-pricing, services, payments,
// remakes, the kinds of glass and the minimum; a line that cannot be locked
// or an amount too wide for its column changes nothing; and three processes
// on one order leave no half-priced order behind.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "didodevo/business/invoice_balance.h"
#include "helpers/pel2dll/record_helpers.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/business/order_fixture.h"

namespace didodevo {
namespace {

using testing::Line;

const OrderRates kRates{10, {50, 60, 70, 80}};

class InvoiceBalance : public testing::OrderFolder {};

double Get(xbase::DataServer& t, const char* name) { return t.fieldGet(name).number(); }

TEST_F(InvoiceBalance, RepricesLinesAndTotalsTheOrder) {
  AddOrder(7);
  AddLine(7, {.metres = 2.5, .cost = 40, .discount = 10, .delref = 101});          // 90 + 15 services
  AddLine(7, {.metres = 1, .cost = 20, .rebatch = 5, .ntype = 5, .delref = 102});  // remake: toughened kind only
  AddLine(7, {.trantype = 1, .payref = 9, .credit = 50});                          // a payment
  AddLine(8, {.metres = 3, .cost = 100, .delref = 103});                           // another order's line
  AddService(101, 10, 2, 4);
  AddService(101, 5, 2, 0);
  INVOICE inv;
  Hold(inv, 7);
  DELIVERYLIST lines;
  DELSERV services;
  ASSERT_TRUE(InvoiceBalanceWith(kRates, lines, inv, &services, nullptr, false));
  ASSERT_TRUE(inv.table().unlock());
  EXPECT_EQ(Get(inv, "INVMIN"), 9);
  EXPECT_EQ(Get(inv, "COST"), 105) << "above the toughened minimum of 80";
  EXPECT_EQ(Get(inv, "STAX"), 10.5);
  EXPECT_EQ(Get(inv, "PAID"), 50);
  EXPECT_EQ(Get(inv, "BAL"), 65.5);
  ASSERT_TRUE(lines.goTo(1));
  EXPECT_EQ(Get(lines, "NETT"), 90);
  EXPECT_EQ(Get(lines, "DEBIT"), 105);
  EXPECT_EQ(Get(lines, "OLENGTH"), 4);
  EXPECT_EQ(Get(lines, "OWIDTH"), 4);
  ASSERT_TRUE(lines.goTo(2));
  EXPECT_EQ(Get(lines, "NETT"), 0) << "a remake is not re-priced";
  ASSERT_TRUE(lines.goTo(4));
  EXPECT_EQ(Get(lines, "NETT"), 0) << "another order's line is left alone";
}

TEST_F(InvoiceBalance, TheMinimumChargeAndWhoseItIs) {
  struct Case {
    const char* rule;
    double clientMinimum;
    bool excluded;
    double ntype;
    double cost;
  };
  const Case cases[] = {
      {"system minimum of the kind", 0, false, 1, 50},
      {"toughened minimum", 0, false, 5, 80},
      {"the client's own, also when lower", 20, false, 5, 20},
      {"excluded: no minimum", 20, true, 5, 10},
  };
  double order = 1;
  for (const Case& c : cases) {
    AddOrder(order);
    AddLine(order, {.metres = 1, .cost = 10, .ntype = c.ntype, .nett = 1, .debit = 1});
    xbase::TableSpec clientSpec{"CLIENT.dbf", {{"MINORDVAL", 'N', 10, 2}}, {}};
    INVOICE inv;
    Hold(inv, order);
    ASSERT_TRUE(inv.fieldPut("INVMINBP", c.excluded));
    xbase::Table client;
    if (order == 1) folder_.Create(clientSpec);
    ASSERT_TRUE(client.open(folder_.path() + "CLIENT.dbf").ok());
    ASSERT_TRUE(client.append() && client.fieldPut("MINORDVAL", c.clientMinimum));
    DELIVERYLIST lines;
    ASSERT_TRUE(InvoiceBalanceWith(kRates, lines, inv, nullptr, &client, false)) << c.rule;
    EXPECT_EQ(Get(inv, "COST"), c.cost) << c.rule;
    ASSERT_TRUE(inv.table().unlock());
    client.close();
    order += 1;
  }
}

TEST_F(InvoiceBalance, AnOrderWithoutLinesIsClearedWhenItHeldAnything) {
  AddOrder(7);
  INVOICE inv;
  Hold(inv, 7);
  ASSERT_TRUE(inv.fieldPut("COST", 40.0) && inv.fieldPut("INVMIN", 8.0));
  DELIVERYLIST lines;
  ASSERT_TRUE(InvoiceBalanceWith(kRates, lines, inv, nullptr, nullptr, false));
  EXPECT_EQ(Get(inv, "COST"), 0);
  EXPECT_EQ(Get(inv, "INVMIN"), 0);
  EXPECT_EQ(Get(inv, "BAL"), 0);
  ASSERT_TRUE(inv.table().unlock());
}

TEST_F(InvoiceBalance, ALockedOrderIsLeftAloneUnlessForced) {
  AddOrder(7);
  AddLine(7, {.metres = 1, .cost = 10, .nett = 1, .debit = 1});
  INVOICE inv;
  Hold(inv, 7);
  ASSERT_TRUE(inv.fieldPut("COMPLETED", true));
  DELIVERYLIST lines;
  ASSERT_TRUE(InvoiceBalanceWith(kRates, lines, inv, nullptr, nullptr, false));
  EXPECT_EQ(Get(inv, "COST"), 0);
  ASSERT_TRUE(InvoiceBalanceWith(kRates, lines, inv, nullptr, nullptr, true));
  EXPECT_EQ(Get(inv, "COST"), 50);
  EXPECT_FALSE(inv.fieldGet("COMPLETED").logic());
  ASSERT_TRUE(inv.table().unlock());
}

// Another workstation holds the second stale line: the first is not
// re-priced either, and the header keeps its totals.
TEST_F(InvoiceBalance, ALineThatCannotBeLockedChangesNothing) {
  AddOrder(7);
  AddLine(7, {.metres = 1, .cost = 10, .nett = 1, .debit = 1});
  AddLine(7, {.metres = 2, .cost = 10, .nett = 1, .debit = 1});
  DELIVERY other;
  ASSERT_TRUE(other.goTo(2));
  ASSERT_TRUE(other.table().lockRecord());
  INVOICE inv;
  Hold(inv, 7);
  DELIVERYLIST lines;
  EXPECT_FALSE(InvoiceBalanceWith(kRates, lines, inv, nullptr, nullptr, false));
  ASSERT_FALSE(sink_.shown.empty());
  EXPECT_EQ(sink_.shown.back(), "Unable To Lock Item Record - Invoice Balance Failed - Please Try Again");
  ASSERT_TRUE(lines.goTo(1));
  EXPECT_EQ(Get(lines, "NETT"), 1) << "no line is re-priced while another cannot be";
  EXPECT_EQ(Get(inv, "COST"), 0);
  EXPECT_TRUE(lines.table().lockedRecords().empty()) << "the locks taken are given back";
  ASSERT_TRUE(other.table().unlock());
  EXPECT_TRUE(InvoiceBalanceWith(kRates, lines, inv, nullptr, nullptr, false));
  EXPECT_EQ(Get(inv, "COST"), 50);
  ASSERT_TRUE(inv.table().unlock());
}

TEST_F(InvoiceBalance, AnAmountTooWideForItsColumnChangesNothing) {
  AddOrder(7);
  AddLine(7, {.metres = 1, .cost = 10, .nett = 1, .debit = 1});
  AddLine(7, {.metres = 99999, .cost = 99999999, .nett = 1, .debit = 1});  // a nett of 13 digits
  INVOICE inv;
  Hold(inv, 7);
  DELIVERYLIST lines;
  EXPECT_FALSE(InvoiceBalanceWith(kRates, lines, inv, nullptr, nullptr, false));
  ASSERT_TRUE(lines.goTo(1));
  EXPECT_EQ(Get(lines, "NETT"), 1);
  EXPECT_EQ(Get(inv, "COST"), 0);
  ASSERT_TRUE(inv.table().unlock());
}

TEST(OrderCharges, DeliveryChargePercentageAndLabel) {
  EXPECT_DOUBLE_EQ(CalcDelChgPc(200, 0, 5), 10);
  EXPECT_DOUBLE_EQ(CalcDelChgPc(200, 7.5, 5), 15);
  EXPECT_DOUBLE_EQ(CalcDelChgPc(200, 0, 0), 0);
  const std::vector<ChargeChoice> choices{{"No Charge", 0}, {"Percentage", 4}};
  EXPECT_EQ(DeliveryChargeLabelOf(4, 7.5, choices), "Percentage @ 7.5%");
  EXPECT_EQ(DeliveryChargeLabelOf(4, 10, choices), "Percentage @ 10%");
  EXPECT_EQ(DeliveryChargeLabelOf(2, 7.5, choices), "Delivery");
  EXPECT_EQ(GlassKindBit(5, 1, true), 8);
  EXPECT_EQ(IFEMPTYNUM(0, 3), 3);
  EXPECT_EQ(IFEMPTYNUM(2, 3), 2);
  EXPECT_EQ(GlassKindBit(1, 1, true), 2);
  EXPECT_EQ(GlassKindBit(1, 0, true), 4);
  EXPECT_EQ(GlassKindBit(1, 0, false), 1);
  EXPECT_EQ(OrderMinimum(false, 0, 12, {50, 60, 70, 80}), 80);
  EXPECT_EQ(OrderMinimum(false, 0, 0, {50, 60, 70, 80}), 50);
}

// Two processes re-total one order over and over while a third keeps
// changing the quantity of its lines (now and then holding a line long
// enough for a re-total to give up) and re-totalling after each change.
// Only re-totals write a line's DEBIT, so between two re-totals the header
// holds the sum of its lines, whether the last one succeeded or gave up: a
// re-total that gives up leaves no line re-priced. At the end every line is
// priced from its quantity and the header holds their sum.
TEST_F(InvoiceBalance, ThreeProcessesLeaveNoHalfPricedOrder) {
  AddOrder(7);
  for (int i = 0; i < 6; ++i) AddLine(7, {.metres = 1.0 + i, .cost = 10, .nett = 1, .debit = 1});
  {
    INVOICE inv;
    Hold(inv, 7);
    DELIVERYLIST lines;
    ASSERT_TRUE(InvoiceBalanceWith(kRates, lines, inv, nullptr, nullptr, false));
    ASSERT_TRUE(inv.table().unlock());
  }
  auto work = [&](int who) -> int {
    pel2dll::SetMessageSink(nullptr);
    pel3dll::SetLockPause([](int) { ::usleep(2000); });
    std::mt19937 rng(who);
    for (int round = 0; round < 40; ++round) {
      if (who == 2) {
        // Change one line; every fifth round a second, later one too, held
        // a while after its change is committed.
        const bool hold = round % 5 == 0;
        DELIVERY d;
        const uint32_t first = static_cast<uint32_t>(1 + rng() % 3);
        const uint32_t second = hold ? static_cast<uint32_t>(4 + rng() % 3) : 0;
        for (uint32_t rec : {first, second}) {
          if (rec == 0) continue;
          if (!d.goTo(rec)) return 90;
          while (!d.table().lockRecord()) ::usleep(500);
          if (!d.fieldPut("METRES", 1.0 + rng() % 9) || !d.table().commit().ok()) return 91;
          if (rec > 3) ::usleep(60000);  // longer than a re-total tries for a line
          pel2dll::DbRelease(d);
        }
      }
      INVOICE inv;
      (void)inv.setOrder("IORDER");
      if (!inv.seek(runtime::Value(7.0))) return 92;
      while (!inv.table().lockRecord()) ::usleep(500);
      DELIVERYLIST lines;
      const bool done = InvoiceBalanceWith(kRates, lines, inv, nullptr, nullptr, false);
      if (who == 2 && !done) return 95;  // nobody holds a line while the changer re-totals
      double sum = 0;
      for (bool more = lines.goTop(); more && !lines.eof(); more = lines.skip(1))
        sum += lines.fieldGet("DEBIT").number();
      if (sum != inv.fieldGet("COST").number()) return 93;
      pel2dll::DbRelease(inv);
    }
    return 0;
  };
  std::vector<pid_t> kids;
  for (int who = 0; who < 3; ++who) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ::_exit(work(who));
    kids.push_back(pid);
  }
  for (pid_t pid : kids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << pid;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "worker " << pid;
  }
  DELIVERY lines;
  double sum = 0;
  for (bool more = lines.goTop(); more && !lines.eof(); more = lines.skip(1)) {
    EXPECT_EQ(lines.fieldGet("NETT").number(), orders::ItemNett(lines.fieldGet("METRES").number(), 10, 0))
        << "line " << lines.recNo() << " priced from its quantity";
    sum += lines.fieldGet("DEBIT").number();
  }
  INVOICE inv;
  ASSERT_TRUE(inv.goTop());
  EXPECT_EQ(inv.fieldGet("COST").number(), sum);
  EXPECT_EQ(inv.fieldGet("STAX").number(), runtime::Round(sum * 0.1, 2));
}

}  // namespace
}  // namespace didodevo
