// The order list's commands on whole orders: delivered, into despatch,
// the invoice dates, and the delivery charge when tagging for invoicing.
#include <gtest/gtest.h>

#include <memory>

#include "didodevo/app/corvan_app.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/orders/order_commands.h"
#include "didodevo/orders/windows/order_list.h"
#include "didodevo/orders/order_rules.h"
#include "peldll/app/colour_schemes.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/support/account_check.h"
#include "tests/support/crash_points.h"
#include "tests/support/folder_change.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/data_folder_recovery.h"

namespace didodevo::orders {
namespace {

using orders_testing::AddRow;
using orders_testing::Num;
using runtime::Date;
using runtime::Value;

// Every test starts with an application object, client 7 and a sink that records message boxes and
// questions. The static helpers open their own table objects and so read rows independently of any
// object a test still holds. Orders are written as rows with AddOrder and Line, which means no
// account value is booked for them beforehand.
class OrderCommands : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    windows_testing::App();
    app_ = std::make_unique<didodevo::CORVANAPP>();
    // With all 31 low bits set, no command is refused for want of a right.
    // TheOrderListsTransferFollowsTheOneRule lowers this to 0x1 to get the refusal and puts it
    // back afterwards.
    app_->nSecurity = 0x7FFFFFFF;
    AddClient(7, {{"EMAILREC", true}});
  }
  void TearDown() override {
    // The application goes before the base class tears down, the reverse of SetUp, so it never
    // outlives what OrdersFolder prepared.
    app_.reset();
    OrdersFolder::TearDown();
  }
  // A goods line of an order, cut at station 2, with one service.
  static void Line(double order, double ref, double more = 0) {
    // STATCURR is CUTSTAT plus `more`, so with the default of 0 the line stands at its cutting
    // station. DESSTAT 9 is the station the despatch test expects it to reach. No toughening
    // station is given, and the check that TOUGHDATE stays empty depends on that.
    AddRow<didodevo::DELIVERYBASE>({{"ORDER", order},
                                    {"DELREF", ref},
                                    {"PIECES", 4.0},
                                    {"TRANTYPE", 3.0},
                                    {"CUTSTAT", 2.0},
                                    {"DESSTAT", 9.0},
                                    {"STATCURR", 2.0 + more}});
    AddRow<didodevo::DELSERV>({{"DELREF", ref}, {"SERVICEREF", 1.0}});
  }
  // Puts the caller's own object on the order and returns that same object, so a read can be
  // chained and later reads through `inv` stay on the row. A failed seek is only recorded as a
  // test failure; the test carries on with whatever row the object is on.
  static didodevo::INVOICE& At(didodevo::INVOICE& inv, double order) {
    EXPECT_TRUE(inv.setOrder("IORDER"));
    EXPECT_TRUE(inv.seek(Value(order)));
    return inv;
  }
  // Walks the table from the top with a fresh object and takes the first line with this DELREF, so
  // refs must be unique within a test. -1 means no such line, a value none of the tests expects in
  // a column.
  static double LineNum(double ref, const char* column) {
    didodevo::DELIVERYBASE items;
    (void)items.setOrder(0);
    for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1))
      if (Num(items, "DELREF") == ref) return Num(items, column);
    return -1;
  }
  // A missing line gives a default Date, which is also how an empty column reads. A check for a
  // blank date therefore means something only for a ref the test has really added.
  static Date LineDate(double ref, const char* column) {
    didodevo::DELIVERYBASE items;
    (void)items.setOrder(0);
    for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1))
      if (Num(items, "DELREF") == ref) return items.fieldGet(column).date();
    return {};
  }
  // Line writes one service per DELREF, so the first match is the only one.
  static Date ServiceDate(double ref) {
    didodevo::DELSERV s;
    (void)s.setOrder(0);
    for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1))
      if (Num(s, "DELREF") == ref) return s.fieldGet("ACTUAL").date();
    return {};
  }

  // `answer` decides how a question is answered, and setting it to false plays the user pressing
  // Cancel. `boxes` keeps growing through a test, so loops that look for a text clear it first.
  windows_testing::RecordingSink sink_;
  std::unique_ptr<didodevo::CORVANAPP> app_;
};

TEST_F(OrderCommands, OnlyAnOrderInProductionAndNotInvoicedIsDelivered) {
  const Date t = Date::Today();
  // Differs from the date already stamped on the orders, so a date written by the command can be
  // told from one that was there before.
  const Date d = t.addDays(-2);
  // Each order differs from order 1 in the one thing that should stop it: 2 already has a delivery
  // date, 3 has no PRINTEDC, 4 also has PRINTEDI, and 5 gets a line held by another user.
  AddOrder(1, {{"CLIENTREF", 7.0}, {"PRINTEDC", Value(t)}});
  AddOrder(2, {{"CLIENTREF", 7.0}, {"PRINTEDC", Value(t)}, {"DELDATE", Value(t)}});
  AddOrder(3, {{"CLIENTREF", 7.0}});
  AddOrder(4, {{"CLIENTREF", 7.0}, {"PRINTEDC", Value(t)}, {"PRINTEDI", Value(t)}});
  AddOrder(5, {{"CLIENTREF", 7.0}, {"PRINTEDC", Value(t)}});
  for (double o : {1.0, 3.0, 4.0, 5.0}) Line(o, o * 10);
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 1.0}, {"DELREF", 11.0}, {"TRANTYPE", 1.0}});  // not goods
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 5.0}, {"DELREF", 51.0}, {"TRANTYPE", 3.0}, {"PIECES", 1.0}});

  didodevo::DELIVERYBASE other;  // another workstation holds a line of order 5
  (void)other.setOrder(0);
  for (bool more = other.goTop(); more && !other.eof(); more = other.skip(1))
    if (Num(other, "DELREF") == 51) break;
  // Fatal on failure, because without the lock order 5 would be an ordinary deliverable order.
  // `other` has to stay open, with its lock, until all the cases have run.
  ASSERT_TRUE(other.table().lockRecord());

  struct Case {
    double order;
    Delivery expected;
  } cases[] = {{1, Delivery::kDelivered},
               {2, Delivery::kAlreadyDelivered},
               {3, Delivery::kNotInProduction},
               {4, Delivery::kInvoiced},
               {5, Delivery::kHeld}};
  for (const Case& c : cases) {
    didodevo::INVOICE inv;
    EXPECT_EQ(DeliverOrder(At(inv, c.order), d), c.expected) << "order " << c.order;
  }
  other.table().unlock();

  didodevo::INVOICE inv;
  EXPECT_EQ(At(inv, 1).fieldGet("DELDATE").date(), d);
  EXPECT_EQ(LineDate(10, "DELDATE"), d);
  EXPECT_EQ(LineNum(10, "DELIVERED"), 4) << "every piece delivered";
  EXPECT_EQ(LineDate(10, "CUTDATE"), d) << "the stage it passed is completed";
  EXPECT_TRUE(LineDate(10, "TOUGHDATE").isBlank()) << "a stage it does not pass stays empty";
  // The line started at station 2; delivery takes it out of the stations altogether.
  EXPECT_EQ(LineNum(10, "STATCURR"), 0);
  EXPECT_EQ(ServiceDate(10), d);
  EXPECT_TRUE(LineDate(11, "DELDATE").isBlank()) << "only goods lines";
  // The refused orders are checked on both levels, the line (30 and 40) and the order row.
  for (double o : {3.0, 4.0}) {
    EXPECT_TRUE(LineDate(o * 10, "DELDATE").isBlank()) << "order " << o << " left as it was";
    EXPECT_TRUE(At(inv, o).fieldGet("DELDATE").date().isBlank()) << o;
  }
  EXPECT_TRUE(At(inv, 5).fieldGet("DELDATE").date().isBlank()) << "a held line leaves the order whole";
  EXPECT_TRUE(LineDate(50, "DELDATE").isBlank()) << "its other line too";
}

TEST_F(OrderCommands, IntoDespatchCompletesTheStagesAndAddsTheNotices) {
  const Date t = Date::Today();
  const Date d = t.addDays(-1);
  AddOrder(1, {{"CLIENTREF", 7.0}, {"PRINTEDC", Value(t)}, {"EMAILFLAG", 1.0}});
  AddOrder(2, {{"CLIENTREF", 7.0}, {"PRINTEDC", Value(t)}, {"DELDATE", Value(t)}});
  Line(1, 10);
  Line(2, 20);
  didodevo::INVOICE inv;
  // The 4 is the notice to add, `d` completes the stages and services, and `t` becomes the order's
  // into-despatch date. The two dates differ so that the checks below can tell which went where.
  ASSERT_TRUE(TagIntoDespatch(At(inv, 1), 4, d, t));
  EXPECT_EQ(At(inv, 1).fieldGet("DINDESP").date(), t);
  // The order began with EMAILFLAG 1, and adding notice 4 gives 5. Had the value been replaced,
  // this would read 4.
  EXPECT_EQ(Num(inv, "EMAILFLAG"), 5) << "the ready notice joins the pending one";
  EXPECT_EQ(LineNum(10, "STATCURR"), 9) << "the line stands at its despatch station";
  EXPECT_EQ(LineDate(10, "CUTDATE"), d);
  EXPECT_EQ(ServiceDate(10), d);
  ASSERT_TRUE(TagIntoDespatch(At(inv, 2), 4, d, t));
  EXPECT_EQ(At(inv, 2).fieldGet("DINDESP").date(), t) << "a delivered order still gets the date";
  EXPECT_EQ(LineNum(20, "STATCURR"), 2) << "but its lines stay";
}

TEST_F(OrderCommands, TheInvoiceDatesMoveOnlyOnInvoicedOrders) {
  const Date t = Date::Today();
  const Date d = t.addDays(-3);
  // Today, three days ago and five days ago are all different, so each expected date below shows
  // which source was used.
  const Date desp = t.addDays(-5);
  AddOrder(1, {{"CLIENTREF", 7.0}, {"DELDATE", Value(t)}});
  AddOrder(2, {{"CLIENTREF", 7.0}, {"PRINTEDI", Value(t)}, {"DELDATE", Value(t)}});
  AddOrder(3, {{"CLIENTREF", 7.0}, {"PRINTEDI", Value(t)}, {"DELDATE", Value(t)}});
  AddOrder(4, {{"CLIENTREF", 7.0}, {"PRINTEDI", Value(t)}, {"DELDATE", Value(t)}, {"DINDESP", Value(desp)}});
  AddOrder(5, {{"CLIENTREF", 7.0}, {"PRINTEDI", Value(t)}, {"DELDATE", Value(t)}});
  // kInvoice moves PRINTEDI alone, while kDeliveryAndInvoice moves DELDATE with it. kIntoDespatch
  // ignores the date passed in and copies the order's own DINDESP to both, so order 4 ends on
  // `desp`; order 5 has no DINDESP and is left unchanged with a false result. Order 1 was never
  // invoiced, so its PRINTEDI stays blank.
  struct Case {
    double order;
    DateChange change;
    bool changed;
    Date printed, delivered;
  } cases[] = {{1, DateChange::kInvoice, false, Date(), t},
               {2, DateChange::kInvoice, true, d, t},
               {3, DateChange::kDeliveryAndInvoice, true, d, d},
               {4, DateChange::kIntoDespatch, true, desp, desp},
               {5, DateChange::kIntoDespatch, false, t, t}};
  for (const Case& c : cases) {
    didodevo::INVOICE inv;
    EXPECT_EQ(ChangeOrderDates(At(inv, c.order), c.change, d), c.changed) << c.order;
    EXPECT_EQ(At(inv, c.order).fieldGet("PRINTEDI").date(), c.printed) << c.order;
    // Reads the row that the At call in the line above has just found again.
    EXPECT_EQ(inv.fieldGet("DELDATE").date(), c.delivered) << c.order;
  }
}

TEST_F(OrderCommands, TheListDeliversTellsWhatItDidAndTagsWithTheCharge) {
  // Its orders are written as rows between the commands.
  glass_test::AccountsLeftOff leftOff("Its orders are written as rows between the commands.");
  const Date t = Date::Today();
  AddOrder(1, {{"CLIENTREF", 7.0}, {"PRINTEDC", Value(t)}});
  Line(1, 10);
  {
    ORDERLIST list(nullptr, 0);
    // The command works on the row the list stands on, so the order has to be found first.
    ASSERT_TRUE(list.orders().setOrder("IORDER") && list.orders().seek(Value(1.0)));
    list.ORDERSDELIVER();
    ASSERT_FALSE(sink_.boxes.empty());
    EXPECT_NE(sink_.boxes.back().text.find("Orders Delivered: 1"), std::string::npos) << sink_.boxes.back().text;
    didodevo::INVOICE inv;
    EXPECT_FALSE(At(inv, 1).fieldGet("DELDATE").date().isBlank());

    // From here on questions are answered with Cancel. Order 1 is delivered but not invoiced, so
    // its PRINTEDI must still be blank afterwards.
    sink_.answer = false;
    ASSERT_TRUE(list.orders().seek(Value(1.0)));
    list.CHANGEINVOICEDATE();
    ASSERT_FALSE(sink_.questions.empty());
    EXPECT_EQ(sink_.questions.back().caption, "Change Invoice Date");
    EXPECT_TRUE(At(inv, 1).fieldGet("PRINTEDI").date().isBlank()) << "Cancel changes nothing";
  }

  // The order's DELCHGTYPE counts from 1: type 3 takes the third entry, 35.
  app_->settings.NDELCHARGE = {25, 30, 35, 0, 0, 0, 0, 0, 0};
  app_->settings.NGST = 10;
  AddOrder(2, {{"CLIENTREF", 7.0}, {"PRINTEDC", Value(t)}, {"DELCHGTYPE", 3.0}, {"COST", 100.0}});
  Line(2, 20);
  ORDERLIST list(nullptr, 0);
  ASSERT_TRUE(list.orders().setOrder("IORDER") && list.orders().seek(Value(1.0)));
  const uint32_t first = list.orders().recNo();
  ASSERT_TRUE(list.orders().seek(Value(2.0)));
  const uint32_t second = list.orders().recNo();
  // Asks for the tip of order 1 while the list stands on order 2. The list must come back to its
  // row, since TAGFORINVOICE below acts on the current one.
  const QString tip = list.ToolTipGet(first, 1);
  EXPECT_TRUE(tip.contains("CLIENT 7", Qt::CaseInsensitive)) << tip.toStdString();
  EXPECT_EQ(list.orders().recNo(), second) << "the list stays on its row";
  EXPECT_TRUE(list.ToolTipGet(first, 0).isEmpty()) << "no tip on the row selector";
  // Order 2 has no delivery date yet; tagging it also delivers it, which the DELDATE check shows.
  list.TAGFORINVOICE(true);
  didodevo::INVOICE inv;
  EXPECT_FALSE(At(inv, 2).fieldGet("DELDATE").date().isBlank());
  EXPECT_EQ(Num(inv, "DELIVCHG"), 35) << "the charge of the order's type";
  // The tax covers the delivery charge as well as the goods: (100 + 35) at 10% is 13.5. On the
  // goods alone it would be 10.
  EXPECT_EQ(Num(inv, "STAX"), 13.5);
}

TEST_F(OrderCommands, AnInvoiceGoesOnlyToAnOpenClientAndTakesItsValueAlong) {
  using Bucket = didodevo::COMPANYPARENT::Bucket;
  const Date t = Date::Today();
  AddClient(8);
  // A LIMIT of -2 is what makes this client refuse a transfer as a closed account.
  AddClient(9, {{"LIMIT", -2.0}});
  // Client 10 has 8 as its parent, so value transferred to 10 should show up in 8's buckets.
  AddClient(10, {{"PARENT", 8.0}});
  app_->settings.NGST = 10;
  AddOrder(1, {{"CLIENTREF", 7.0}, {"COST", 100.0}});
  // Already invoiced, with a gross total of 40 + 4 = 44. Order 1 has no PRINTEDI and so counts as
  // booked, at its 100 before tax.
  AddOrder(2, {{"CLIENTREF", 7.0}, {"COST", 40.0}, {"STAX", 4.0}, {"PRINTEDI", Value(t)}});
  // Each order's value is its goods: the transfer's re-total keeps it.
  for (const auto& [order, nett] : {std::pair{1.0, 100.0}, std::pair{2.0, 40.0}})
    AddRow<didodevo::DELIVERYBASE>({{"ORDER", order},
                                    {"DELREF", order},
                                    {"TRANTYPE", 3.0},
                                    {"PIECES", 1.0},
                                    {"METRES", 1.0},
                                    {"COST", nett},
                                    {"NETT", nett},
                                    {"DEBIT", nett}});
  // Opens the client table anew on each call, so it reads what the transfer stored and not a row
  // loaded earlier.
  const auto bucket = [](double client, Bucket b) {
    didodevo::CLIENTPARENT c;
    (void)c.setOrder("CLREF");
    EXPECT_TRUE(c.seek(Value(client)));
    return c.BucketValue(b);
  };
  ORDERLIST list(nullptr, 0);
  ASSERT_TRUE(list.orders().setOrder("IORDER") && list.orders().seek(Value(1.0)));
  struct Refused {
    // 99 was never added, while 9 exists but is closed, so the two refusals must carry different
    // texts.
    double client;
    const char* text;
  } refused[] = {{99, "Client 99 Not Found"}, {9, "Client 9 Account Closed"}};
  for (const Refused& r : refused) {
    // Cleared so that the text found below belongs to this refusal and not to the previous one.
    sink_.boxes.clear();
    ASSERT_TRUE(list.orders().seek(Value(1.0)));
    EXPECT_FALSE(list.TransferTo(r.client));
    EXPECT_TRUE(sink_.saw(r.text)) << r.text;
    didodevo::INVOICE inv;
    EXPECT_EQ(Num(At(inv, 1), "CLIENTREF"), 7) << "unchanged after " << r.text;
  }

  ASSERT_TRUE(list.orders().seek(Value(1.0)));
  ASSERT_TRUE(list.TransferTo(8));
  didodevo::INVOICE inv;
  EXPECT_EQ(Num(At(inv, 1), "CLIENTREF"), 8);
  // The order was written as a row without being booked to the account, so client 7 starts at 0
  // and taking 100 away leaves -100.
  EXPECT_EQ(bucket(7, Bucket::kBooked), -100) << "the booked order leaves the old account";
  EXPECT_EQ(bucket(8, Bucket::kBooked), 100) << "and joins the new one";
  int lines = 0;
  didodevo::HISTORY h;
  (void)h.setOrder(0);
  for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1)) {
    // Only order 1 has been transferred so far; any history of other orders is left out of the
    // count.
    if (Num(h, "ORDER") != 1) continue;
    ++lines;
    const double client = Num(h, "CLIENTREF");
    EXPECT_TRUE(client == 7 || client == 8) << client;
  }
  EXPECT_EQ(lines, 2) << "a line on each client";

  // An invoiced order moves in the aged buckets by its gross total, what
  // the invoice asks; a child pays into its parent.
  ASSERT_TRUE(list.orders().setOrder("IORDER") && list.orders().seek(Value(2.0)));
  ASSERT_TRUE(list.TransferTo(10));
  EXPECT_EQ(Num(At(inv, 2), "CLIENTREF"), 10);
  // Transferring to client 10 raises its parent 8 by 44, the 40 of goods plus 4 of tax. The booked
  // order moved by its 100 before tax.
  EXPECT_EQ(bucket(8, Bucket::kCCurrent), 44) << "the parent account carries it, tax and all";
  EXPECT_EQ(bucket(7, Bucket::kCCurrent), -44);
  // Still the -100 from the first transfer, so the invoiced order touched only the aged bucket.
  EXPECT_EQ(bucket(7, Bucket::kBooked), -100) << "booked untouched by an invoice";
}

// Transfer Invoice from the order list writes each client's history line
// in the transfer's change: refused at any write (told, never done), or
// killed at any write and the folder opened again, the invoice has moved
// with its value and both lines, or none of it.
TEST_F(OrderCommands, ATransferRefusedOrKilledAtAnyWriteKeepsBothClientsLinesWithIt) {
  using Bucket = didodevo::COMPANYPARENT::Bucket;
  AddClient(8);
  AddOrder(1, {{"CLIENTREF", 7.0}, {"COST", 100.0}});
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 1.0},
                                  {"DELREF", 1.0},
                                  {"TRANTYPE", 3.0},
                                  {"PIECES", 1.0},
                                  {"METRES", 1.0},
                                  {"COST", 100.0},
                                  {"NETT", 100.0},
                                  {"DEBIT", 100.0}});
  const std::string data = pel3dll::SetDataPath();
  // Builds its own order list on every call, so each attempt opens its tables again and finds the
  // order afresh. It returns true only if the order was found and the transfer reported success.
  const auto transfer = [] {
    ORDERLIST list(nullptr, 0);
    return list.orders().setOrder("IORDER") && list.orders().seek(Value(1.0)) && list.TransferTo(8);
  };
  // Works for either outcome: the invoice's CLIENTREF tells whether the transfer was made, and the
  // account values and history lines must then agree with it. A moved invoice with one line
  // missing fails, and so does a line or a value without a moved invoice.
  const auto check = [] {
    didodevo::INVOICE inv;
    const bool made = Num(At(inv, 1), "CLIENTREF") == 8;
    didodevo::CLIENTPARENT c;
    (void)c.setOrder("CLREF");
    EXPECT_TRUE(c.seek(Value(7.0)));
    EXPECT_EQ(c.BucketValue(Bucket::kBooked), made ? -100 : 0) << "the value with the invoice";
    EXPECT_TRUE(c.seek(Value(8.0)));
    EXPECT_EQ(c.BucketValue(Bucket::kBooked), made ? 100 : 0);
    std::vector<std::string> lines;
    didodevo::HISTORY h;
    (void)h.setOrder(0);
    // Deleted rows do not count as history, so a line that was written and then taken back may
    // remain in the table as deleted.
    for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1))
      if (!h.deleted() && Num(h, "ORDER") == 1)
        lines.push_back(runtime::NTrim(Num(h, "CLIENTREF")) + " " + runtime::Trim(h.fieldGet("DESCRIPT").text()));
    // The leading number is the client the line belongs to, put in front by the loop above. The
    // comparison is exact: the old client's line comes first in the table, and the amount keeps
    // its padding.
    const std::vector<std::string> both = {"7 Invoice 1 Transferred To Client : 8 - Amount : $        100.00",
                                           "8 Invoice 1 Transferred From Client : 7 - Amount : $        100.00"};
    EXPECT_EQ(lines, made ? both : std::vector<std::string>{}) << "both clients' lines with the invoice, or none";
  };
  // A line's time of day is no change of it.
  auto [r, t] = glass_testing::FolderChange(data, transfer, check, [&] { return sink_.texts(); });
  const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
  // Proves that writes really were refused; a run that never refused one would show nothing about
  // the rule.
  EXPECT_GT(refused.refused, 0);
  // Read before the kill run starts, as the state against which it judges whether the transfer was
  // made.
  const std::string before = t.stateNow();
  // Holds `before` by reference, so that string must stay alive until KillAtEveryWrite has
  // returned.
  t.made = [&](const std::string& state) { return state != before; };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  // The transfer changes the invoice, two accounts and two history lines, so a run with only a few
  // kill points would not have reached all of its writes.
  EXPECT_GT(run.killed, 3);
  EXPECT_TRUE(run.wholeEachTime()) << "before, or transferred: nothing between";
  check();
}

// The order list's door follows the client page's rule: the right is
// needed, and an invoice with a payment stays with its client.
TEST_F(OrderCommands, TheOrderListsTransferFollowsTheOneRule) {
  AddClient(8);
  AddOrder(1, {{"CLIENTREF", 7.0}, {"COST", 500.0}, {"PAID", 250.0}});
  AddOrder(2, {{"CLIENTREF", 7.0}, {"COST", 100.0}});
  ORDERLIST list(nullptr, 0);
  // Each case breaks one condition only: order 1 has 250 of its 500 paid but full rights, and
  // order 2 has no payment but lacks the right.
  struct Case {
    const char* what;
    double order;
    uint32_t rights;
    const char* told;
  } cases[] = {
      {"a part-paid invoice", 1, 0x7FFFFFFF, kTransferPaidText},
      {"without the right", 2, 0x1, kAccessDeniedText},
  };
  for (const Case& c : cases) {
    sink_.boxes.clear();
    app_->nSecurity = c.rights;
    ASSERT_TRUE(list.orders().setOrder("IORDER") && list.orders().seek(Value(c.order)));
    EXPECT_FALSE(list.TransferTo(8)) << c.what;
    EXPECT_TRUE(sink_.saw(c.told)) << c.what;
    list.TRANSFERINVOICE();  // refused before any dialog opens
    EXPECT_TRUE(sink_.saw(c.told)) << c.what;
    didodevo::INVOICE inv;
    EXPECT_EQ(Num(At(inv, c.order), "CLIENTREF"), 7) << c.what;
  }
  // With the rights restored, the same order 2 goes through, so the right alone had stopped it.
  app_->nSecurity = 0x7FFFFFFF;
  ASSERT_TRUE(list.orders().seek(Value(2.0)));
  EXPECT_TRUE(list.TransferTo(8));
}

// The transferred order is delivered and charged as the new client's: its
// delivery address, area, e-mail, delivery-charge flag and sales person
// come from that client, blanks included.
TEST_F(OrderCommands, ATransferredInvoiceTakesTheNewClientsDeliveryDetails) {
  // Several columns have other names on the order: POINTS becomes AREAREF, EMAIL becomes DELCOM,
  // and the address columns lose their leading D. Every value differs from the order's own, so a
  // field that was not copied shows up.
  AddClient(8, {{"DSTREET1", std::string("1 New St")},
                {"DSTREET2", std::string("Unit 4")},
                {"DSUBURB", std::string("NEWTOWN")},
                {"DCOUNTRY", std::string("NSW")},
                {"DPOSTCODE", 2042.0},
                {"POINTS", 12.0},
                {"EMAIL", std::string("acc@new.example")},
                {"DELCHGFLAG", true},
                {"PAY_NO", 33.0}});
  // Has no delivery details at all, for the second transfer, which must blank the fields.
  AddClient(9);
  AddOrder(1, {{"CLIENTREF", 7.0},
               {"STREET1", std::string("9 Old Rd")},
               {"STREET2", std::string("Rear")},
               {"SUBURB", std::string("OLDTOWN")},
               {"COUNTRY", std::string("VIC")},
               {"POSTCODE", 3000.0},
               {"AREAREF", 5.0},
               {"DELCOM", std::string("old@old.example")},
               {"DELCHGFLAG", false},
               {"PAY_NO", 11.0},
               {"CUSTORDNO", std::string("KEEP")}});
  // Trimmed so that a field holding only spaces compares equal to the empty string.
  const auto text = [](didodevo::INVOICE& inv, const char* c) { return runtime::AllTrim(inv.fieldGet(c).text()); };
  ORDERLIST list(nullptr, 0);
  ASSERT_TRUE(list.orders().setOrder("IORDER") && list.orders().seek(Value(1.0)));
  ASSERT_TRUE(list.TransferTo(8));
  {
    didodevo::INVOICE inv;
    At(inv, 1);
    EXPECT_EQ(text(inv, "STREET1"), "1 New St");
    EXPECT_EQ(text(inv, "STREET2"), "Unit 4");
    EXPECT_EQ(text(inv, "SUBURB"), "NEWTOWN");
    EXPECT_EQ(text(inv, "COUNTRY"), "NSW");
    EXPECT_EQ(Num(inv, "POSTCODE"), 2042);
    EXPECT_EQ(Num(inv, "AREAREF"), 12) << "the client's delivery area";
    EXPECT_EQ(text(inv, "DELCOM"), "acc@new.example");
    EXPECT_TRUE(inv.fieldGet("DELCHGFLAG").logic());
    EXPECT_EQ(Num(inv, "PAY_NO"), 33) << "the client's sales person";
    EXPECT_EQ(text(inv, "CUSTORDNO"), "KEEP") << "the order's own fields stay";
  }
  ASSERT_TRUE(list.orders().setOrder("IORDER") && list.orders().seek(Value(1.0)));
  // The order now carries client 8's details, so blanks from client 9 have to overwrite them.
  // Copying only the filled fields would leave "1 New St" and area 12 behind.
  ASSERT_TRUE(list.TransferTo(9));
  didodevo::INVOICE inv;
  At(inv, 1);
  EXPECT_EQ(Num(inv, "CLIENTREF"), 9);
  EXPECT_EQ(text(inv, "STREET1"), "") << "a client without a delivery address blanks it";
  EXPECT_EQ(Num(inv, "AREAREF"), 0);
  EXPECT_FALSE(inv.fieldGet("DELCHGFLAG").logic());
  EXPECT_EQ(Num(inv, "PAY_NO"), 0);
}

}  // namespace
}  // namespace didodevo::orders
