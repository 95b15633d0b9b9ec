// Copying an order: the header, its items and their services into new
// records, and the copy starting as a new order.
#include "didodevo/orders/item_copy.h"

#include <gtest/gtest.h>

#include "helpers/pel3dll/web_record.h"
#include "tests/didodevo/orders/items/items_fixture.h"
#include "tests/support/account_check.h"

namespace items_testing {
namespace {

using runtime::Date;
using runtime::Value;

// One fixed day serves as the source rows' dates and as the day of copying, so expected dates are
// exact. The first test drives the copying steps one by one inside a change it commits itself; the
// second calls CopyOrder, which must produce header, items, services, numbers and totals together
// or leave the tables as they were.
const Date kToday = Date::FromYmd(2027, 1, 4);

// Each copying step is called in turn: header, item, services, commit, then the re-total. The
// copied records are read back after the commit through table objects other than those that wrote
// them.
TEST_F(ItemsFolder, ACopiedOrderStartsAsANewOrderWithItsItemsAndServices) {
  // Its source order is written as rows and copied without a client.
  glass_test::AccountsLeftOff leftOff("Its source order is written as rows and copied without a client.");
  // The blank second argument is the delivery date, which the copy has to replace. The printed
  // dates, completion flag and money are all set so that a value left uncleared shows up later.
  AddOrder(100, Date(),
           {{"PRINTEDI", kToday},
            {"PRINTEDC", kToday},
            {"DELDATE", kToday},
            {"COMPLETED", true},
            {"COST", 80.0},
            {"STAX", 8.0},
            {"BAL", 88.0},
            {"PAID", 10.0},
            {"CUSTORDNO", std::string("PO-7")}});
  // The row carries both what a copy keeps (DESCRIPT, NETT) and progress it must drop (STATCURR,
  // CUTDATE, DELIVERED, PRODBATCHC).
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 100.0},
                                  {"DELREF", 12.0},
                                  {"TRANTYPE", 3.0},
                                  {"PRODUCTREF", 1.0},
                                  {"PIECES", 2.0},
                                  {"METRES", 2.0},
                                  {"COST", 40.0},
                                  {"NETT", 80.0},
                                  {"DEBIT", 80.0},
                                  {"STATCURR", 40.0},
                                  {"CUTDATE", kToday},
                                  {"DELIVERED", 2.0},
                                  {"PRODBATCHC", 77.0},
                                  {"DESCRIPT", std::string("KITCHEN")}});
  // Two services belong to item 12 and one to item 120, whose number begins with the same digits,
  // so a match on digits alone would copy three lines instead of two.
  for (double delref : {12.0, 12.0, 120.0})
    AddRow<didodevo::DELSERV>({{"DELREF", delref}, {"SERVICEREF", 20.0}, {"COST", 5.0}});

  didodevo::INVOICE oldHeader, newHeader;
  // The source header and item must be positioned before the save calls, which take these objects
  // as the records to copy from.
  ASSERT_TRUE(oldHeader.setOrder("IORDER") && oldHeader.seek(Value(100.0)));
  didodevo::DELIVERYLIST oldItems, newItems;
  ASSERT_TRUE(oldItems.setOrder("DELREF") && oldItems.seek(Value(12.0)));
  didodevo::DELSERV services;
  pel3dll::WebScopedChange change;
  const uint32_t head = change.append(newHeader, pel3dll::Rank::kHeader);
  ASSERT_NE(head, 0u);
  // The 3 is expected back as PRIORITY and 101 as the new order number. The reset follows the save
  // because it clears values the save carries over from the source.
  ASSERT_TRUE(
      didodevo::orders::items::ITEMSAVEHEADER(change, newHeader, head, oldHeader, 3, "ORDER", 101, "INVDATE", kToday));
  ASSERT_TRUE(didodevo::orders::items::ResetCopiedHeader(change, newHeader, head));
  const uint32_t item = change.append(newItems, pel3dll::Rank::kItem);
  ASSERT_TRUE(didodevo::orders::items::ITEMSAVEITEMS(change, newItems, item, oldItems, 13, 0, 101, "ORDER"));
  ASSERT_TRUE(didodevo::orders::items::ResetCopiedItem(change, newItems, item));
  // One table object is both source and target here, so adding a line for item 13 must not lose
  // the values or place of the item 12 line being read.
  const std::vector<uint32_t> lines = didodevo::orders::items::ITEMSAVESERVICES(change, services, services, 12, 13);
  EXPECT_EQ(lines.size(), 2u) << "only item 12's services, not item 120's";
  ASSERT_TRUE(change.commit());

  didodevo::INVOICE h;
  ASSERT_TRUE(h.setOrder("IORDER") && h.seek(Value(101.0)));
  // The source has no delivery date, so the copy gets the day after copying: 4 January gives 5
  // January.
  EXPECT_EQ(h.fieldGet("TOBEDEL").date(), kToday.addDays(1)) << "no delivery date: tomorrow";
  EXPECT_EQ(h.fieldGet("INVDATE").date(), kToday);
  EXPECT_EQ(h.fieldGet("UPDATED").date(), kToday);
  EXPECT_DOUBLE_EQ(Num(h, "PRIORITY"), 3);
  EXPECT_EQ(runtime::Trim(h.fieldGet("CUSTORDNO").text()), "PO-7");
  for (const char* reset : {"PRINTEDI", "PRINTEDC", "DELDATE"})
    EXPECT_TRUE(h.fieldGet(reset).date().isBlank()) << reset << ": a copy is not invoiced, in production or delivered";
  EXPECT_FALSE(h.fieldGet("COMPLETED").logic());
  // Money is zero at this stage even though the item keeps its price; the header is filled only by
  // the re-total further down.
  for (const char* money : {"COST", "STAX", "BAL", "PAID"}) EXPECT_DOUBLE_EQ(Num(h, money), 0) << money;

  didodevo::DELIVERY d;
  ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(13.0)));
  EXPECT_DOUBLE_EQ(Num(d, "ORDER"), 101);
  EXPECT_DOUBLE_EQ(Num(d, "NETT"), 80) << "the price is the source's";
  EXPECT_EQ(runtime::Trim(d.fieldGet("DESCRIPT").text()), "KITCHEN");
  for (const char* reset : {"STATCURR", "DELIVERED", "PRODBATCHC"}) EXPECT_DOUBLE_EQ(Num(d, reset), 0) << reset;
  EXPECT_TRUE(d.fieldGet("CUTDATE").date().isBlank());
  // Three lines existed and two were added, giving 5; a move instead of a copy would leave 3.
  EXPECT_EQ(Count<didodevo::DELSERV>(), 5) << "the source's services stay";
  {
    didodevo::DELSERV fresh;
    ASSERT_TRUE(fresh.setOrder("DELSERV"));
    int n = 0;
    // DELREF is compared at every step, so the count ends at the first line of another item or at
    // the end of the table.
    for (bool more = fresh.seek(Value(runtime::Str(13.0, 8)), true); more && !fresh.eof() && Num(fresh, "DELREF") == 13;
         more = fresh.skip(1))
      ++n;
    EXPECT_EQ(n, 2) << "the copies are found by the new item's number";
    ASSERT_TRUE(fresh.seek(Value(runtime::Str(13.0, 8)), true));
    EXPECT_DOUBLE_EQ(Num(fresh, "SERVICEREF"), 20) << "a copy of a line of the same table is whole";
    EXPECT_DOUBLE_EQ(Num(fresh, "COST"), 5);
  }

  // The re-total gives the copy its money from its items.
  didodevo::DELIVERYLIST all;
  didodevo::DELSERV lines2;
  ASSERT_TRUE(h.seek(Value(101.0)));
  ASSERT_TRUE(didodevo::orders::InvoiceBalanceWith(kRates, all, h, &lines2, true));
  ASSERT_TRUE(h.seek(Value(101.0)));
  EXPECT_DOUBLE_EQ(Num(h, "COST"), 90);  // 80 and 10 of services
  didodevo::DELIVERY after;
  ASSERT_TRUE(after.setOrder("DELREF") && after.seek(Value(13.0)));
  EXPECT_DOUBLE_EQ(Num(after, "SERVICES"), 10);
}

// The order has a made-up item (12), its component (13) and a payment (14), so one copy covers
// linking, skipping and numbering. INVOICE at 400 makes 401 the next order number.
TEST_F(ItemsFolder, CopyOrderMakesANewOrderOfTheGoodsAsOneChange) {
  SetSettings<didodevo::GLASS>({{"INVOICE", 400.0}, {"TICDAY1", 1.0}});
  AddOrder(100, Date::FromYmd(2027, 2, 15),
           {{"PRINTEDI", kToday}, {"COMPLETED", true}, {"COST", 500.0}, {"PAID", 50.0}, {"BAL", 0.0}});
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 100.0},
                                  {"DELREF", 12.0},
                                  {"TRANTYPE", 3.0},
                                  {"PRODUCTREF", 1.0},
                                  {"CUTFLAG", true},
                                  {"METRES", 1.0},
                                  {"COST", 0.0},
                                  {"DEBIT", 0.0}});
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 100.0},
                                  {"DELREF", 13.0},
                                  {"TRANTYPE", 3.0},
                                  {"PRODUCTREF", 1.0},
                                  {"ASSEMSTAT", 70.0},
                                  {"METRES", 2.0},
                                  {"COST", 40.0},
                                  {"NETT", 80.0},
                                  {"DEBIT", 80.0},
                                  {"STATCURR", 40.0}});
  AddRow<didodevo::DELIVERYBASE>(
      {{"ORDER", 100.0}, {"DELREF", 14.0}, {"TRANTYPE", 1.0}, {"PAYREF", 9.0}, {"CREDIT", 50.0}});
  AddRow<didodevo::DELSERV>({{"DELREF", 13.0}, {"SERVICEREF", 20.0}, {"COST", 5.0}, {"STATCURR", 60.0}});

  // Another workstation on the order counter: nothing is made.
  {
    // A second table object holds the settings record's lock, as another workstation would. It is
    // released before the block ends so that the later copy can take the counter.
    didodevo::GLASS held;
    ASSERT_TRUE(held.goTop());
    ASSERT_TRUE(pel3dll::TryLock(held, pel3dll::LockKind::kRecord, false));
    const didodevo::orders::items::OrderCopy refused =
        didodevo::orders::items::CopyOrder(100, nullptr, 3, "ME", kToday, kRates);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.message.empty());
    (void)pel3dll::ReleaseTable(held, 0);
    // A refusal must leave the one header, the three order lines and the item counter at 5000, so
    // no number is used up.
    EXPECT_EQ(Count<didodevo::INVOICE>(), 1);
    EXPECT_EQ(Count<didodevo::DELIVERY>(), 3);
    EXPECT_EQ(Counter(), 5000);
  }

  didodevo::CLIENTPARENT client;
  ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
  const didodevo::orders::items::OrderCopy copy =
      didodevo::orders::items::CopyOrder(100, &client, 3, "ME", kToday, kRates);
  ASSERT_TRUE(copy.ok) << copy.message;
  EXPECT_EQ(copy.order, 401);
  // Numbers follow the source's order: item 12 becomes 5001 and item 13 becomes 5002. The counter
  // moves by two, not three, as the payment takes no number.
  EXPECT_EQ(copy.delrefs, (std::vector<int64_t>{5001, 5002})) << "the payment line is not copied";
  EXPECT_EQ(Counter(), 5002);
  didodevo::DELIVERY d;
  ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(5002.0)));
  EXPECT_DOUBLE_EQ(Num(d, "DELREFA"), 5001) << "the component links to the copied made-up item";
  EXPECT_DOUBLE_EQ(Num(d, "STATCURR"), 0);
  // Delivery is on Monday 15 February 2027 and the expected cutting day is the Friday before, so
  // the weekend is passed over.
  EXPECT_EQ(d.fieldGet("CUTSCHED").date(), Date::FromYmd(2027, 2, 12));
  EXPECT_DOUBLE_EQ(Num(d, "SERVICES"), 5);
  didodevo::DELSERV s;
  ASSERT_TRUE(s.setOrder("DELSERV") && s.seek(Value(runtime::Str(5002.0, 8)), true));
  EXPECT_DOUBLE_EQ(Num(s, "DELREF"), 5002);
  // The source service had STATCURR 60; the copied line starts again from 0.
  EXPECT_DOUBLE_EQ(Num(s, "STATCURR"), 0);
  didodevo::INVOICE h;
  ASSERT_TRUE(h.setOrder("IORDER") && h.seek(Value(401.0)));
  EXPECT_TRUE(h.fieldGet("PRINTEDI").date().isBlank());
  EXPECT_FALSE(h.fieldGet("COMPLETED").logic());
  // CopyOrder has already re-totalled: 80 for the component plus 5 of services is 85, not the
  // source's 500. The balance adds a tenth, 8.5, and nothing is taken off because the payment of
  // 50 stayed behind.
  EXPECT_DOUBLE_EQ(Num(h, "COST"), 85);
  EXPECT_DOUBLE_EQ(Num(h, "PAID"), 0);
  EXPECT_DOUBLE_EQ(Num(h, "BAL"), 93.5);
  EXPECT_DOUBLE_EQ(Booked(), 85);
  FreshTotals(401);
}

}  // namespace
}  // namespace items_testing
