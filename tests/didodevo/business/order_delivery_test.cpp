// Order-line references, notification bits, the invoice date's five modes,
// and tagging an order delivered with its stock decrement.
#include <gtest/gtest.h>

#include <tuple>

#include "didodevo/orders/order_delivery.h"
#include "didodevo/data/production/proditem.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "didodevo/data/settings/settings_record.h"
#include "tests/didodevo/business/order_fixture.h"
#include "tests/support/account_check.h"
#include "tests/support/crash_points.h"

namespace didodevo {
namespace {

using runtime::Date;

class OrderDelivery : public testing::OrderFolder {
 protected:
  void SetUp() override {
    OrderFolder::SetUp();
    folder_.Create(GCP::Description());
    ASSERT_TRUE(AddSettingsRecord(GCP().table(), GCPColumns()).ok());
    orders::ResetWorkingInvoiceDate();
  }
  void TearDown() override {
    orders::ResetWorkingInvoiceDate();
    OrderFolder::TearDown();
  }
  static void SetGcp(const char* column, const runtime::Value& v) {
    GCP gcp;
    ASSERT_TRUE(gcp.table().lockRecord());
    ASSERT_TRUE(gcp.fieldPut(column, v));
    ASSERT_TRUE(gcp.table().unlock());
  }
  static runtime::Value GetGcp(const char* column) { return GCP().fieldGet(column); }
};

TEST_F(OrderDelivery, NextLineReference) {
  SetGcp("DELREF", 1041.0);
  GCP gcp;
  EXPECT_EQ(orders::GETNEXTDELREF(gcp), 1042);
  EXPECT_EQ(GetGcp("DELREF").number(), 1042);
  EXPECT_TRUE(gcp.table().lockedRecords().empty());

  GCP other;
  ASSERT_TRUE(other.table().lockRecord());
  EXPECT_EQ(orders::GETNEXTDELREF(gcp), 0) << "a settings record held elsewhere gives no reference";
  ASSERT_TRUE(other.table().unlock());

  SetGcp("DELREF", 99999999.0);
  EXPECT_EQ(orders::GETNEXTDELREF(gcp), 0) << "a full counter never hands out a number in use";
  EXPECT_EQ(sink_.shown.back(), "Error Getting Item Identifyer - Please Contact Corvan Software");
  EXPECT_EQ(GetGcp("DELREF").number(), 99999999);
}

TEST_F(OrderDelivery, NotificationBits) {
  struct {
    int64_t word, bits;
    bool set;
    int64_t result;
  } cases[] = {{0x1000, 0x81, true, 0x1081},
               {0x1081, 0x81, false, 0x1000},
               {0x1081, 0x100, false, 0x1081},
               {0x1081, 0, true, 0x1081}};
  for (const auto& c : cases) EXPECT_EQ(orders::NotificationWord(c.word, c.bits, c.set), c.result) << c.word;
  AddOrder(7);
  INVOICE inv;
  ASSERT_TRUE(inv.goTop());
  EXPECT_TRUE(orders::SETINVOICENOTIFICATION(inv, 0x81, true, true));
  EXPECT_EQ(INVOICE().fieldGet("EMAILFLAG").number(), 0x81);
  INVOICE other;
  ASSERT_TRUE(other.goTop());
  ASSERT_TRUE(other.table().lockRecord());
  EXPECT_FALSE(orders::SETINVOICENOTIFICATION(inv, 0x1000, true, true));
  ASSERT_TRUE(other.table().unlock());
  EXPECT_EQ(INVOICE().fieldGet("EMAILFLAG").number(), 0x81);
  EXPECT_TRUE(inv.table().lockedRecords().empty());
}

TEST_F(OrderDelivery, InvoiceDateModes) {
  const Date today = Date::Today();
  const Date feb14 = Date::FromYmd(today.year(), 2, 14);
  const Date yesterday = today.addDays(-1);
  // Mode 0 on an empty stored date: today, stored for all.
  EXPECT_EQ(orders::GETINVOICEDATE(Date(), 0), today);
  EXPECT_EQ(GetGcp("INVPDATE").date(), today);
  // Mode 1: this workstation only.
  EXPECT_EQ(orders::GETINVOICEDATE(feb14, 1), feb14);
  EXPECT_EQ(GetGcp("INVPDATE").date(), today);
  EXPECT_EQ(orders::GETINVOICEDATE(Date(), 0), feb14);
  // Mode 2: for all users.
  EXPECT_EQ(orders::GETINVOICEDATE(yesterday, 2), yesterday);
  EXPECT_EQ(GetGcp("INVPDATE").date(), yesterday);
  // Mode 3 switches the roll-forward on: a stored date in the past becomes today.
  EXPECT_EQ(orders::GETINVOICEDATE(Date(), 3), today);
  EXPECT_TRUE(GetGcp("USEINVDATE").logic());
  EXPECT_EQ(GetGcp("INVPDATE").date(), today);
  // Mode 4 switches it off: a past date then stays.
  EXPECT_EQ(orders::GETINVOICEDATE(Date(), 4), today);
  EXPECT_FALSE(GetGcp("USEINVDATE").logic());
  EXPECT_EQ(orders::GETINVOICEDATE(yesterday, 2), yesterday);
  EXPECT_EQ(orders::GETINVOICEDATE(Date(), 0), yesterday);
  // With the roll-forward on, mode 0 after a stored yesterday returns and stores today.
  SetGcp("USEINVDATE", true);
  EXPECT_EQ(orders::GETINVOICEDATE(Date(), 0), today);
  EXPECT_EQ(GetGcp("INVPDATE").date(), today);
}

class TagDelivered : public OrderDelivery {
 protected:
  void SetUp() override {
    OrderDelivery::SetUp();
    folder_.Create(STOCKSIZE::Description());
    folder_.Create(STORE::Description());
    folder_.Create(STOCKLEVEL::Description());
    folder_.Create(PRODITEM::Description());  // with its index, as a folder has it
    {
      STOCKSIZE sizes;
      ASSERT_TRUE(sizes.table().append() && sizes.fieldPut("ITEMCODE", 55.0) && sizes.fieldPut("QUANTITY", 3.0));
      ASSERT_TRUE(sizes.table().commit().ok());
      ASSERT_TRUE(sizes.table().unlock());
      // No ledger row yet: the first movement opens the ledger from the
      // size's own count.
    }
    AddOrder(7);
    {
      INVOICE inv;
      ASSERT_TRUE(inv.goTop() && inv.table().lockRecord());
      ASSERT_TRUE(inv.fieldPut("PRINTEDC", Date::FromYmd(2026, 3, 1)));
      ASSERT_TRUE(inv.table().unlock());
    }
    AddLine(7, {.delref = 101});                             // goods, from stock size 55
    AddLine(7, {.trantype = 1, .payref = 9, .credit = 10});  // a payment line
    AddLine(7, {.delref = 102});                             // goods
    DELIVERY d;
    ASSERT_TRUE(d.goTo(1) && d.table().lockRecord());
    ASSERT_TRUE(d.fieldPut("PIECES", 5.0) && d.fieldPut("ITEMCODE", 55.0) && d.fieldPut("CUTSTAT", 3.0) &&
                d.fieldPut("STATCURR", 3.0));
    ASSERT_TRUE(d.goTo(3) && d.table().lockRecord());
    ASSERT_TRUE(d.fieldPut("PIECES", 2.0) && d.fieldPut("DELIVERED", 1.0) && d.fieldPut("ITEMCODE", 55.0));
    ASSERT_TRUE(d.table().unlock());
    AddService(101, 10);
    SetGcp("INVPDATE", Date::FromYmd(2026, 3, 5));
    glass_test::DeclareStartingFigures("Its order is written as rows, its header not totalled.");
  }
  static double Quantity() {
    xbase::Table sizes;
    EXPECT_TRUE(sizes.open(pel3dll::SetDataPath() + "PRODUCT2.dbf").ok());
    return sizes.fieldGet("QUANTITY").number();
  }
  static int LiveMovements() {
    STORE moves;
    int live = 0;
    for (bool more = moves.goTop(); more && !moves.eof(); more = moves.skip(1)) live += !moves.deleted();
    return live;
  }
  static int Tagged() {
    DELIVERY d;
    int lines = 0;
    for (const uint32_t rec : {1u, 3u}) lines += d.goTo(rec) && !d.fieldGet("DELDATE").isEmpty() ? 1 : 0;
    return lines;
  }
  static int Movements() {
    xbase::Table m;
    EXPECT_TRUE(m.open(pel3dll::SetDataPath() + "Store.dbf").ok());
    return static_cast<int>(m.recCount());
  }
};

TEST_F(TagDelivered, LinesServicesAndStockOnce) {
  const Date day = Date::FromYmd(2026, 3, 5);
  DELIVERY lines;
  INVOICE inv;
  ASSERT_TRUE(inv.goTop());
  EXPECT_TRUE(orders::TAGORDERDELIVERED(lines, inv, false, false));
  EXPECT_EQ(inv.fieldGet("DELDATE").date(), day);
  ASSERT_TRUE(lines.goTo(1));
  EXPECT_EQ(lines.fieldGet("DELDATE").date(), day);
  EXPECT_EQ(lines.fieldGet("DELIVERED").number(), 5);
  EXPECT_EQ(lines.fieldGet("CUTDATE").date(), day) << "a stage the line passes gets the date";
  EXPECT_TRUE(lines.fieldGet("TOUGHDATE").isEmpty()) << "a stage it does not pass stays empty";
  EXPECT_EQ(lines.fieldGet("STATCURR").number(), 0);
  ASSERT_TRUE(lines.goTo(2));
  EXPECT_TRUE(lines.fieldGet("DELDATE").isEmpty()) << "a payment line is not delivered";
  ASSERT_TRUE(lines.goTo(3));
  EXPECT_EQ(lines.fieldGet("DELIVERED").number(), 1) << "delivered pieces already counted stay";
  EXPECT_EQ(DELSERV().fieldGet("ACTUAL").date(), day);
  EXPECT_EQ(Quantity(), 0) << "5 and 2 taken from 3: kept at 0";
  EXPECT_EQ(Movements(), 2);

  // Tagged again from Accounts Receivable: delivered pieces cleared, no stock taken twice.
  EXPECT_FALSE(orders::TAGORDERDELIVERED(lines, inv, true, false));
  ASSERT_TRUE(lines.goTo(1));
  EXPECT_EQ(lines.fieldGet("DELIVERED").number(), 0);
  EXPECT_EQ(Movements(), 2);
}

TEST_F(TagDelivered, ALineHeldElsewhereIsNeitherTaggedNorDecremented) {
  DELIVERY other;
  ASSERT_TRUE(other.goTo(1) && other.table().lockRecord());
  DELIVERY lines;
  INVOICE inv;
  ASSERT_TRUE(inv.goTop());
  EXPECT_FALSE(orders::TAGORDERDELIVERED(lines, inv, false, false)) << "not every line could be tagged";
  ASSERT_TRUE(lines.goTo(1));
  EXPECT_TRUE(lines.fieldGet("DELDATE").isEmpty());
  EXPECT_TRUE(INVOICE().fieldGet("DELDATE").isEmpty()) << "the order is not delivered yet";
  EXPECT_TRUE(lines.goTo(3) && lines.fieldGet("DELDATE").isEmpty()) << "the order's lines are tagged together or not";
  EXPECT_EQ(Movements(), 0) << "no line took stock";
  EXPECT_EQ(Quantity(), 3);
  // The next pass, with the line free again, tags it and takes its stock,
  // and leaves the line tagged before alone.
  ASSERT_TRUE(other.table().unlock());
  EXPECT_TRUE(orders::TAGORDERDELIVERED(lines, inv, false, false));
  ASSERT_TRUE(lines.goTo(1));
  EXPECT_EQ(lines.fieldGet("DELDATE").date(), Date::FromYmd(2026, 3, 5));
  EXPECT_EQ(INVOICE().fieldGet("DELDATE").date(), Date::FromYmd(2026, 3, 5));
  EXPECT_EQ(Movements(), 2) << "each line took its stock once";
  EXPECT_EQ(Quantity(), 0);
}

// Killed at each write in turn: the order and its goods lines are one
// change, so each kill leaves every line tagged and the order delivered, or
// none of them.
TEST_F(TagDelivered, AKillLeavesTheOrderAndItsLinesTaggedTogetherOrNot) {
  const auto tagged = [] {
    DELIVERY d;
    int lines = 0;
    for (const uint32_t rec : {1u, 3u}) lines += d.goTo(rec) && !d.fieldGet("DELDATE").isEmpty() ? 1 : 0;
    return std::make_pair(lines, !INVOICE().fieldGet("DELDATE").isEmpty());
  };
  glass_testing::KillTable t;
  t.folder = pel3dll::SetDataPath();
  t.op = [] {
    DELIVERY lines;
    INVOICE inv;
    return inv.goTop() && orders::TAGORDERDELIVERED(lines, inv, false, true);
  };
  t.check = [&] {
    const std::pair<int, bool> now = tagged();
    EXPECT_TRUE(now == std::make_pair(0, false) || now == std::make_pair(2, true))
        << now.first << " of 2 lines tagged, the order " << (now.second ? "delivered" : "not delivered");
  };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_GT(run.killed, 3);
  EXPECT_TRUE(run.wholeEachTime());
  EXPECT_EQ(tagged(), std::make_pair(2, true));
}

// Tag All Delivered while another workstation holds the stock size the
// lines take: the order is not delivered without its stock, and a later
// pass, the size free again, tags it and takes the stock once.
TEST_F(TagDelivered, ASizeHeldElsewhereLeavesTheOrderForALaterPassThatTakesItsStock) {
  STOCKSIZE other;
  ASSERT_TRUE(other.setOrder("ITEMCODE") && other.seek(runtime::Value(55.0)) && other.table().lockRecord());
  DELIVERY lines;
  INVOICE inv;
  ASSERT_TRUE(inv.goTop());
  EXPECT_FALSE(orders::TAGORDERDELIVERED(lines, inv, false, false));
  EXPECT_TRUE(INVOICE().fieldGet("DELDATE").isEmpty()) << "not delivered without its stock";
  EXPECT_EQ(Tagged(), 0);
  EXPECT_EQ(Quantity(), 3);
  EXPECT_EQ(LiveMovements(), 0);
  ASSERT_TRUE(other.table().unlock());
  EXPECT_TRUE(orders::TAGORDERDELIVERED(lines, inv, false, false));
  EXPECT_FALSE(INVOICE().fieldGet("DELDATE").isEmpty());
  EXPECT_EQ(Tagged(), 2);
  EXPECT_EQ(Quantity(), 0) << "5 and 2 taken from 3: kept at 0";
  EXPECT_EQ(LiveMovements(), 2);
  STOCKLEVEL level;
  EXPECT_EQ(level.GETBALANCE(Date::Today(), 55).first, 0) << "the ledger agrees";
  // A later pass takes nothing again.
  EXPECT_FALSE(orders::TAGORDERDELIVERED(lines, inv, false, false));
  EXPECT_EQ(LiveMovements(), 2);
}

// Killed at each write in turn with the stock taken at delivery: each kill
// leaves the order delivered with every line tagged and its stock taken,
// or none of it.
TEST_F(TagDelivered, AKillLeavesTheOrderDeliveredWithItsStockOrNeither) {
  glass_testing::KillTable t;
  t.folder = pel3dll::SetDataPath();
  t.op = [] {
    DELIVERY lines;
    INVOICE inv;
    return inv.goTop() && orders::TAGORDERDELIVERED(lines, inv, false, false);
  };
  const auto now = [] {
    return std::make_tuple(Tagged(), !INVOICE().fieldGet("DELDATE").isEmpty(), Quantity(), LiveMovements());
  };
  t.check = [&] {
    const auto got = now();
    EXPECT_TRUE(got == std::make_tuple(0, false, 3.0, 0) || got == std::make_tuple(2, true, 0.0, 2))
        << std::get<0>(got) << " lines tagged, delivered " << std::get<1>(got) << ", quantity " << std::get<2>(got)
        << ", movements " << std::get<3>(got);
  };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_GT(run.killed, 3);
  EXPECT_EQ(now(), std::make_tuple(2, true, 0.0, 2));
}

// The ledger refuses the movement while another workstation takes pieces of
// the same size: the size is held until the movement is posted or given
// up, so the other is refused rather than having its count overwritten by
// a put-back, and nothing of the failed movement stays.
TEST_F(TagDelivered, AFailedMovementNeverOverwritesAnotherWorkstationsCount) {
  STOCKLEVEL ledger;
  ASSERT_TRUE(ledger.table().lockFile());  // the posting cannot append today's row
  bool tried = false, otherWrote = false;
  pel3dll::SetLockPause([&](int) {
    if (tried) return;
    tried = true;
    STOCKSIZE sizes;
    if (sizes.setOrder("ITEMCODE") && sizes.seek(runtime::Value(55.0)) && sizes.table().lockRecord())
      otherWrote = sizes.fieldPut("QUANTITY", 1.0) && sizes.table().unlock();
  });
  DELIVERY lines;
  ASSERT_TRUE(lines.goTo(1));
  EXPECT_FALSE(orders::STOCKSIZEDECREMENT(55, 2, &lines));
  pel3dll::SetLockPause([](int) {});
  ASSERT_TRUE(ledger.table().unlock());
  EXPECT_TRUE(tried);
  EXPECT_EQ(Quantity(), otherWrote ? 1 : 3) << "what another workstation wrote stays";
  EXPECT_FALSE(otherWrote) << "the size is held while its movement is posted";
  STORE moves;
  int live = 0;
  for (bool more = moves.goTop(); more && !moves.eof(); more = moves.skip(1)) live += !moves.deleted();
  EXPECT_EQ(live, 0) << "no movement stays of a failed posting";
}

// A size whose ledger has no row yet: its first movements are taken once.
// 10 less 3 is 7, a return of 2 makes 9, and tagging a 4-piece line leaves 5.
TEST_F(TagDelivered, TheFirstMovementsOfASizeAreTakenOnce) {
  {
    STOCKSIZE sizes;
    ASSERT_TRUE(sizes.table().append() && sizes.fieldPut("ITEMCODE", 56.0) && sizes.fieldPut("QUANTITY", 10.0));
    ASSERT_TRUE(sizes.table().commit().ok() && sizes.table().unlock());
  }
  auto quantity = [] {
    STOCKSIZE sizes;
    EXPECT_TRUE(sizes.setOrder("ITEMCODE") && sizes.seek(runtime::Value(56.0)));
    return sizes.fieldGet("QUANTITY").number();
  };
  DELIVERY lines;
  ASSERT_TRUE(lines.goTo(1));
  ASSERT_TRUE(orders::STOCKSIZEDECREMENT(56, 3, &lines));
  EXPECT_EQ(quantity(), 7);
  ASSERT_TRUE(orders::STOCKSIZEDECREMENT(56, -2, &lines));
  EXPECT_EQ(quantity(), 9);
  ASSERT_TRUE(orders::STOCKSIZEDECREMENT(56, 4, &lines));
  EXPECT_EQ(quantity(), 5);
  STOCKLEVEL level;
  EXPECT_EQ(level.GETBALANCE(Date::Today(), 56).first, 5) << "the ledger agrees";
}

TEST_F(TagDelivered, NotInProductionOrInvoicedIsLeftAlone) {
  INVOICE inv;
  ASSERT_TRUE(inv.goTop() && inv.table().lockRecord());
  ASSERT_TRUE(inv.fieldPut("PRINTEDI", Date::FromYmd(2026, 3, 2)));
  ASSERT_TRUE(inv.table().unlock());
  DELIVERY lines;
  EXPECT_FALSE(orders::TAGORDERDELIVERED(lines, inv, false, false));
  EXPECT_TRUE(inv.fieldGet("DELDATE").isEmpty());
  EXPECT_EQ(Movements(), 0);
}

TEST_F(TagDelivered, StockReturnedAndUnknownCodes) {
  DELIVERY lines;
  ASSERT_TRUE(lines.goTo(1));
  EXPECT_TRUE(orders::STOCKSIZEDECREMENT(55, -2, &lines));
  EXPECT_EQ(Quantity(), 5);
  {
    // The movement is in the stock-level ledger too: today's row takes it.
    STOCKLEVEL level;
    EXPECT_EQ(level.GETBALANCE(Date::Today(), 55).first, 5);
    EXPECT_EQ(level.fieldGet("STOCKOUT").number(), -2);
    STORE moves;
    ASSERT_TRUE(moves.goTop());
    EXPECT_EQ(moves.fieldGet("MOVETYPE").number(), 2);
    EXPECT_EQ(moves.fieldGet("ORDER").number(), 7);
  }
  EXPECT_FALSE(orders::STOCKSIZEDECREMENT(77, 1, &lines));
  EXPECT_EQ(Movements(), 1);
  EXPECT_TRUE(orders::STOCKSIZEDECREMENT(0, 1, &lines)) << "no stock size: nothing to do";
}

}  // namespace
}  // namespace didodevo
