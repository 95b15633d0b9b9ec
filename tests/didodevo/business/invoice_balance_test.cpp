// The re-total of an order from its lines: re-pricing, services, payments,
// remakes, the kinds of glass and the minimum; a line that cannot be locked
// or an amount too wide for its column changes nothing; and three processes
// on one order leave no half-priced order behind.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>

#include "didodevo/data/clients/client.h"
#include "didodevo/orders/invoice_balance.h"
#include "didodevo/orders/order_account.h"
#include "didodevo/pricing/windows/service_link.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel2dll/record_helpers.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/business/order_fixture.h"
#include "platform/os/file_spec.h"
#include "platform/xbase/read_failure.h"
#include "tests/support/account_check.h"
#include "tests/support/damaged_index.h"

namespace didodevo {
namespace {

using testing::Line;

const orders::OrderRates kRates{10, {50, 60, 70, 80}};

class InvoiceBalance : public testing::OrderFolder {};

double Get(xbase::DataServer& t, const char* name) { return t.fieldGet(name).number(); }

TEST_F(InvoiceBalance, RepricesLinesAndTotalsTheOrder) {
  AddOrder(7);
  AddLine(7, {.metres = 2.5, .cost = 40, .discount = 10, .delref = 101});  // 90 + 15 services
  AddLine(7, {.metres = 1, .cost = 20, .rebatch = 5, .ntype = 5, .delref = 102, .nett = 7, .debit = 7});  // remake
  AddLine(7, {.trantype = 1, .payref = 9, .credit = 50});                                                 // a payment
  AddLine(8, {.metres = 3, .cost = 100, .delref = 103});  // another order's line
  AddService(101, 10, 2, 4);
  AddService(101, 5, 2, 0);
  INVOICE inv;
  Hold(inv, 7);
  DELIVERYLIST lines;
  DELSERV services;
  ASSERT_TRUE(InvoiceBalanceWith(kRates, lines, inv, &services, false));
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
  EXPECT_EQ(Get(lines, "NETT"), 7) << "a remake is not re-priced";
  EXPECT_EQ(Get(lines, "DEBIT"), 7);
  ASSERT_TRUE(lines.goTo(4));
  EXPECT_EQ(Get(lines, "NETT"), 0) << "another order's line is left alone";
}

// A tag with a FOR condition the re-total reads an order through, short of
// one row it must give (another program's write with the index closed): the
// re-total is refused, the order's totals as they were, never totalled
// without the row (an item missed is an order invoiced at 0.00, a service
// line missed one invoiced short).
TEST_F(InvoiceBalance, ATagWithAConditionShortOfARowItMustGiveRefusesTheReTotal) {
  struct Case {
    const char* cdx;
    const char* tag;
    uint32_t recno;
  } cases[] = {{"DELIVERY.cdx", "DORDER", 1}, {"DELSERV.cdx", "DELSERV", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    testing::DataFolder folder;  // a fresh folder of its own, made the data folder
    for (const peldll::TableDesc* d : {&INVOICE::Description(), &DELIVERYBASE::Description(), &DELSERV::Description()})
      folder.Create(*d);
    AddOrder(7);
    AddLine(7, {.metres = 2.5, .cost = 40, .delref = 101});
    AddLine(7, {.trantype = 1, .payref = 9, .credit = 50});
    AddService(101, 10, 2, 4);
    AddService(101, 5, 2, 0);
    {
      INVOICE inv;
      Hold(inv, 7);
      DELIVERYLIST lines;
      DELSERV services;
      ASSERT_TRUE(InvoiceBalanceWith(kRates, lines, inv, &services, false));
      ASSERT_TRUE(inv.table().unlock());
      ASSERT_EQ(Get(inv, "COST"), 115) << "sound: the item, its services and the minimum";
    }
    ASSERT_TRUE(glass_testing::TakeEntryOut(os::FindFileNoCase(folder.path() + c.cdx), c.tag, c.recno));
    const xbase::CommandStart run;
    INVOICE inv;
    Hold(inv, 7);
    ASSERT_TRUE(inv.fieldPut("COST", 1.0));
    DELIVERYLIST lines;
    DELSERV services;
    EXPECT_FALSE(InvoiceBalanceWith(kRates, lines, inv, &services, false)) << "refused";
    EXPECT_EQ(Get(inv, "COST"), 1) << "nothing totalled";
    EXPECT_TRUE(xbase::CommandReadFailure());
    ASSERT_TRUE(inv.table().unlock());
  }
}

// A deleted line counts for nothing, whether or not the process hides
// deleted rows (the portal and the tools never switch it on).
TEST_F(InvoiceBalance, DeletedLinesCountForNothingWhateverTheProcessHides) {
  AddOrder(7);
  AddLine(7, {.metres = 1, .cost = 100, .delref = 101, .nett = 100, .debit = 100});
  AddLine(7, {.metres = 2, .cost = 50.66, .delref = 102, .nett = 101.32, .debit = 101.32});
  AddLine(7, {.trantype = 1, .payref = 9, .credit = 20});
  {
    DELIVERY d;
    for (uint32_t rec : {2u, 3u}) {
      ASSERT_TRUE(d.goTo(rec));
      ASSERT_TRUE(d.table().lockRecord());
      ASSERT_TRUE(d.table().deleteRecord());
      ASSERT_TRUE(d.table().commit().ok());
      ASSERT_TRUE(d.table().unlock());
    }
  }
  const bool before = xbase::DeletedHidden();
  for (bool hidden : {false, true}) {
    xbase::SetDeletedHidden(hidden);
    INVOICE inv;
    Hold(inv, 7);
    DELIVERYLIST lines;
    DELSERV services;
    EXPECT_TRUE(InvoiceBalanceWith(kRates, lines, inv, &services, true)) << hidden;
    ASSERT_TRUE(inv.table().unlock());
    EXPECT_EQ(Get(inv, "COST"), 100) << "hidden " << hidden;
    EXPECT_EQ(Get(inv, "PAID"), 0) << "hidden " << hidden;
    EXPECT_EQ(Get(inv, "BAL"), 110) << "hidden " << hidden;
  }
  xbase::SetDeletedHidden(before);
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
  // The order's client is read by the re-total itself, from the client file.
  folder_.Create(CLIENT::Description());
  glass_test::AccountsLeftOff leftOff("The re-total is called alone: no account moves with it.");
  double order = 1;
  for (const Case& c : cases) {
    {
      CLIENT client;
      ASSERT_TRUE(client.table().append() && client.fieldPut("CLIENTREF", 100 + order) &&
                  client.fieldPut("MINORDVAL", c.clientMinimum) && client.table().commit().ok());
    }
    AddOrder(order);
    AddLine(order, {.metres = 1, .cost = 10, .ntype = c.ntype, .nett = 1, .debit = 1});
    INVOICE inv;
    Hold(inv, order);
    ASSERT_TRUE(inv.fieldPut("INVMINBP", c.excluded) && inv.fieldPut("CLIENTREF", 100 + order));
    DELIVERYLIST lines;
    ASSERT_TRUE(InvoiceBalanceWith(kRates, lines, inv, nullptr, false)) << c.rule;
    EXPECT_EQ(Get(inv, "COST"), c.cost) << c.rule;
    ASSERT_TRUE(inv.table().unlock());
    order += 1;
  }
}

TEST_F(InvoiceBalance, AnOrderWithoutLinesIsClearedWhenItHeldAnything) {
  AddOrder(7);
  INVOICE inv;
  Hold(inv, 7);
  ASSERT_TRUE(inv.fieldPut("COST", 40.0) && inv.fieldPut("INVMIN", 8.0));
  DELIVERYLIST lines;
  ASSERT_TRUE(InvoiceBalanceWith(kRates, lines, inv, nullptr, false));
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
  ASSERT_TRUE(InvoiceBalanceWith(kRates, lines, inv, nullptr, false));
  EXPECT_EQ(Get(inv, "COST"), 0);
  ASSERT_TRUE(InvoiceBalanceWith(kRates, lines, inv, nullptr, true));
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
  EXPECT_FALSE(InvoiceBalanceWith(kRates, lines, inv, nullptr, false));
  ASSERT_FALSE(sink_.shown.empty());
  EXPECT_EQ(sink_.shown.back(), "Unable To Lock Item Record - Invoice Balance Failed - Please Try Again");
  ASSERT_TRUE(lines.goTo(1));
  EXPECT_EQ(Get(lines, "NETT"), 1) << "no line is re-priced while another cannot be";
  EXPECT_EQ(Get(inv, "COST"), 0);
  EXPECT_TRUE(lines.table().lockedRecords().empty()) << "the locks taken are given back";
  ASSERT_TRUE(other.table().unlock());
  EXPECT_TRUE(InvoiceBalanceWith(kRates, lines, inv, nullptr, false));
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
  EXPECT_FALSE(InvoiceBalanceWith(kRates, lines, inv, nullptr, false));
  ASSERT_TRUE(lines.goTo(1));
  EXPECT_EQ(Get(lines, "NETT"), 1);
  EXPECT_EQ(Get(inv, "COST"), 0);
  ASSERT_TRUE(inv.table().unlock());
}

// Priced by its services alone is what a line is (no stock item, no unit
// price), never two amounts that happen to match.
TEST_F(InvoiceBalance, OnlyALineWithoutStockOrPriceIsPricedByItsServicesAlone) {
  struct Case {
    const char* rule;
    Line line;
    double service;  // 0: none
    double nett, cost, discount, debit;
  };
  const Case cases[] = {
      {"a priced line with no services and a DEBIT of 0 keeps its price",
       {.metres = 2.5, .cost = 40, .discount = 10},
       0,
       90,
       40,
       10,
       90},
      {"a line of nett 20 given a 20.00 service keeps its glass price",
       {.metres = 1, .cost = 20, .nett = 20, .debit = 20},
       20,
       20,
       20,
       0,
       40},
      {"no stock and no price: the services alone",
       {.metres = 2, .discount = 5, .nett = 3, .debit = 3},
       15,
       0,
       0,
       0,
       15},
  };
  double order = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    ++order;
    AddOrder(order);
    Line l = c.line;
    l.delref = 500 + order;
    AddLine(order, l);
    if (c.service != 0) AddService(l.delref, c.service);
    INVOICE inv;
    Hold(inv, order);
    DELIVERYLIST lines;
    DELSERV services;
    ASSERT_TRUE(InvoiceBalanceWith(kRates, lines, inv, &services, false));
    ASSERT_TRUE(inv.table().unlock());
    ASSERT_TRUE(lines.setOrder("DORDER") && lines.seek(runtime::Value(order)));
    EXPECT_EQ(Get(lines, "NETT"), c.nett);
    EXPECT_EQ(Get(lines, "COST"), c.cost);
    EXPECT_EQ(Get(lines, "DISCOUNT"), c.discount);
    EXPECT_EQ(Get(lines, "DEBIT"), c.debit);
  }
}

// Services of 0.10 and 0.20 against a stored 0.30: the line agrees to the
// cent, so a re-total needs no lock on it (another workstation holds it),
// and neither does a second re-total of an order already whole.
TEST_F(InvoiceBalance, AmountsAgreeingToTheCentNeedNoLock) {
  AddOrder(7);
  AddLine(7, {.metres = 1, .cost = 10, .delref = 301, .nett = 10, .services = 0.3, .debit = 10.3});
  AddLine(7, {.metres = 5, .cost = 10, .delref = 302});
  AddService(301, 0.1);
  AddService(301, 0.2);
  {
    INVOICE inv;
    Hold(inv, 7);
    DELIVERYLIST lines;
    DELSERV services;
    DELIVERY other;
    ASSERT_TRUE(other.goTo(1) && other.table().lockRecord());
    EXPECT_TRUE(InvoiceBalanceWith(kRates, lines, inv, &services, false)) << "line 1 needs nothing";
    ASSERT_TRUE(other.table().unlock());
    EXPECT_DOUBLE_EQ(Get(inv, "COST"), 60.3) << "above the minimum of 50";
    ASSERT_TRUE(inv.table().unlock());
  }
  INVOICE inv;
  Hold(inv, 7);
  DELIVERYLIST lines;
  DELSERV services;
  DELIVERY other;
  ASSERT_TRUE(other.goTo(2) && other.table().lockRecord());
  EXPECT_TRUE(InvoiceBalanceWith(kRates, lines, inv, &services, false)) << "a second re-total locks nothing";
  EXPECT_TRUE(sink_.shown.empty());
  ASSERT_TRUE(other.table().unlock());
  ASSERT_TRUE(inv.table().unlock());
}

// The header is held by another workstation: no line is re-priced either.
TEST_F(InvoiceBalance, AHeaderHeldElsewhereChangesNothing) {
  AddOrder(7);
  AddLine(7, {.metres = 1, .cost = 10, .nett = 1, .debit = 1});
  INVOICE other;
  Hold(other, 7);
  INVOICE inv;
  ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(runtime::Value(7.0)));
  DELIVERYLIST lines;
  EXPECT_FALSE(InvoiceBalanceWith(kRates, lines, inv, nullptr, false));
  EXPECT_EQ(sink_.shown,
            std::vector<std::string>{"Unable To Lock Item Record - Invoice Balance Failed - Please Try Again"});
  ASSERT_TRUE(lines.goTo(1));
  EXPECT_EQ(Get(lines, "NETT"), 1);
  EXPECT_TRUE(lines.table().lockedRecords().empty());
  ASSERT_TRUE(other.table().unlock());
}

// A lineal service on all edges saved onto a toughened item, deleting its
// minimum toughened line, with the order re-totalled in the same change;
// the process is killed after each commit in turn. The commits run lines
// first, then the item, then the header; the next re-total, locking the
// order, first rolls the killed change back through its journal, so the
// order is as before the save: the item's services are its live lines (the
// minimum line again), its debit nett plus services, and the order its items.
TEST_F(InvoiceBalance, AKillBetweenTheCommitsOfALinkSaveIsMendedByTheNextReTotal) {
  const pricing::Bands bands{{{10, 7}, {11, 13}, {12, 19}, {13, 25}, {14, 25}}};
  const std::array<std::string, 8> texts{"1 Short Edge",     "1 Long Edge",      "2 Short Edges",    "2 Long Edges",
                                         "1 Long + 1 Short", "2 Long + 1 Short", "1 Long + 2 Short", "All Edges"};
  for (int killAt = 1; killAt <= 3; ++killAt) {
    SCOPED_TRACE(killAt);
    const double order = 10 + killAt, delref = 100 + killAt;
    AddOrder(order);
    AddLine(order, {.metres = 2, .cost = 100, .delref = delref, .nett = 200, .services = 20, .debit = 220});
    AddService(delref, 20, 4, 4);
    {
      DELSERV s;
      ASSERT_TRUE(s.goBottom() && s.table().lockRecord() && s.fieldPut("SERVICEREF", 11.0) &&
                  s.fieldPut("EDGES", 8.0) && s.table().unlock());
      DELIVERY d;
      ASSERT_TRUE(d.goBottom() && d.table().lockRecord() && d.fieldPut("OLENGTH", 4.0) && d.fieldPut("OWIDTH", 4.0) &&
                  d.fieldPut("PIECES", 2.0) && d.fieldPut("LENGTH", 1000.0) && d.fieldPut("WIDTH", 600.0) &&
                  d.table().unlock());
      INVOICE inv;
      Hold(inv, order);
      DELIVERYLIST lines;
      DELSERV services;
      ASSERT_TRUE(InvoiceBalanceWith(kRates, lines, inv, &services, false));
      ASSERT_TRUE(inv.table().unlock());
      ASSERT_EQ(Get(inv, "COST"), 220) << "the order starts whole";
    }
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      pel3dll::SetCommitPause([killAt](int made) {
        if (made == killAt) ::raise(SIGKILL);
      });
      DELSERV services;
      DELIVERYLIST lines;
      INVOICE inv;
      if (!inv.setOrder("IORDER") || !inv.seek(runtime::Value(order))) ::_exit(2);
      if (!lines.setOrder("DORDER") || !lines.seek(runtime::Value(order))) ::_exit(3);
      const pricing::EdgeWork w = pricing::EdgeRule(8, 1000, 600, 3);
      const pricing::ServiceLineValues v{.serviceRef = 12,
                                         .servCost = 4,
                                         .units = w.units,
                                         .cost = 25.6,
                                         .edges = 8,
                                         .lengthAllowance = w.lengthAllowance,
                                         .widthAllowance = w.widthAllowance};
      pricing::LinkHooks hooks;
      hooks.fitting = [&](pel3dll::ScopedChange& change, uint32_t line) {
        return pricing::SETLINEAREDGES(
            change, services.table(), 8, lines.table(), line, 2, bands, [](double) { return 2; }, texts);
      };
      hooks.retotal = [&](pel3dll::ScopedChange& change) {
        // No account pays for the order: its value is followed all the same.
        const uint32_t head = inv.recNo();
        const double before = inv.BalanceAmount();
        return InvoiceBalanceWith(kRates, lines, inv, &services, false, &change) &&
               orders::FollowOrderValue(change, inv, head, before);
      };
      (void)pricing::SaveServiceLine(services.table(), lines.table(), inv.table(), nullptr, 0, v, hooks);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "killed between two commits";
    {
      // What the kill left: the service lines commit first, the header
      // last, so it still holds the old total. (The item's values reached
      // the file as the re-total walked the order's lines.)
      DELSERV left;
      int live = 0;
      for (bool more = left.goTop(); more && !left.eof(); more = left.skip(1))
        live += !left.deleted() && Get(left, "DELREF") == delref;
      EXPECT_EQ(live, 1) << "the new line is in, the minimum line gone";
      INVOICE head;
      ASSERT_TRUE(head.setOrder("IORDER") && head.seek(runtime::Value(order)));
      EXPECT_EQ(Get(head, "COST"), 220);
    }

    INVOICE inv;
    Hold(inv, order);
    DELIVERYLIST lines;
    DELSERV services;
    ASSERT_TRUE(InvoiceBalanceWith(kRates, lines, inv, &services, false)) << "the next re-total";
    ASSERT_TRUE(inv.table().unlock());
    double sum = 0, olength = 0;
    int live = 0;
    for (bool more = services.goTop(); more && !services.eof(); more = services.skip(1)) {
      if (services.deleted() || Get(services, "DELREF") != delref) continue;
      sum += Get(services, "COST");
      olength += Get(services, "OLENGTH");
      ++live;
    }
    ASSERT_TRUE(lines.setOrder("DORDER") && lines.seek(runtime::Value(order)));
    EXPECT_EQ(live, 1) << "the minimum line alone, put back";
    EXPECT_DOUBLE_EQ(Get(lines, "SERVICES"), runtime::Round(sum, 2)) << "SERVICES = the live lines";
    EXPECT_DOUBLE_EQ(Get(lines, "SERVICES"), 20) << "as before the killed save";
    EXPECT_EQ(Get(lines, "OLENGTH"), olength);
    EXPECT_DOUBLE_EQ(Get(lines, "DEBIT"), Get(lines, "NETT") + Get(lines, "SERVICES")) << "DEBIT = NETT + SERVICES";
    EXPECT_DOUBLE_EQ(Get(inv, "COST"), Get(lines, "DEBIT")) << "the order total";
  }
}

TEST(OrderCharges, DeliveryChargePercentageAndLabel) {
  EXPECT_DOUBLE_EQ(orders::CalcDelChgPc(200, 0, 5), 10);
  EXPECT_DOUBLE_EQ(orders::CalcDelChgPc(200, 7.5, 5), 15);
  EXPECT_DOUBLE_EQ(orders::CalcDelChgPc(200, 0, 0), 0);
  const std::vector<ChargeChoice> choices{{"No Charge", 0}, {"Percentage", 4}};
  EXPECT_EQ(orders::DeliveryChargeLabelOf(4, 7.5, choices), "Percentage @ 7.5%");
  EXPECT_EQ(orders::DeliveryChargeLabelOf(4, 10, choices), "Percentage @ 10%");
  EXPECT_EQ(orders::DeliveryChargeLabelOf(2, 7.5, choices), "Delivery");
  EXPECT_EQ(orders::GlassKindBit(5, 1, true), 8);
  EXPECT_EQ(orders::IFEMPTYNUM(0, 3), 3);
  EXPECT_EQ(orders::IFEMPTYNUM(2, 3), 2);
  EXPECT_EQ(orders::GlassKindBit(1, 1, true), 2);
  EXPECT_EQ(orders::GlassKindBit(1, 0, true), 4);
  EXPECT_EQ(orders::GlassKindBit(1, 0, false), 1);
  EXPECT_EQ(orders::OrderMinimum(false, 0, 12, {50, 60, 70, 80}), 80);
  EXPECT_EQ(orders::OrderMinimum(false, 0, 0, {50, 60, 70, 80}), 50);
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
    ASSERT_TRUE(InvoiceBalanceWith(kRates, lines, inv, nullptr, false));
    ASSERT_TRUE(inv.table().unlock());
  }
  auto work = [&](int who) -> int {
    glass_test::AccountsLeftOff leftOff("One process writes its lines' sizes by hand between the re-totals.");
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
      const bool done = InvoiceBalanceWith(kRates, lines, inv, nullptr, false);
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
