// The purge of aged records on a fixture folder: a table of cases of what it
// deletes and keeps, its count before it runs, a run killed at its writes:
// no item without its order and every order whole or gone once the next run
// or the window has put back what the kill left, and the purge journal an
// older run left finished by the next run or the window.
#include "didodevo/production/purge_run.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/production/runningsheet.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/production/windows/purge_dialog.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/os/file_spec.h"
#include "platform/xbase/read_failure.h"
#include "tests/didodevo/production/production_fixture.h"
#include "tests/support/crash_points.h"
#include "tests/support/damaged_index.h"
#include "tests/support/failed_read_sweep.h"

namespace didodevo::production {
namespace purge_run_test {

using runtime::Date;
using runtime::Value;
using testing::AddTo;

QApplication& App() {
  static int argc = 1;
  static char name[] = "didodevo_production_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = qApp != nullptr ? qApp : new QApplication(argc, argv);
  return *app;
}

Date D(int y, int m, int d) { return Date::FromYmd(y, m, d); }
const Date kPurge = D(2020, 6, 30);

class Purging : public testing::ProductionFolder {
 protected:
  void SetUp() override {
    ProductionFolder::SetUp();
    for (const peldll::TableDesc* d :
         {&PAYMENT::Description(), &RUNNINGSHEET::Description(), &NCR::Description(), &PRODBAT::Description(),
          &HISTORY::Description(), &GLASS::Description(), &CLIENT::Description()})
      folder_.Create(*d);
    GLASS g;
    AddTo(g, {{"OPTJOB", 1.0}});
  }
  struct Order {
    double order;
    Date printedI, printedC, entered;
    double bal, cost, paid, ncr;
  };
  // An order with two items, the first with a service.
  static void AddOrder(const Order& o) {
    {
      INVOICE inv;
      AddTo(inv, {{"ORDER", o.order},
                  {"PRINTEDI", Value(o.printedI)},
                  {"PRINTEDC", Value(o.printedC)},
                  {"INVDATE", Value(o.entered)},
                  {"BAL", o.bal},
                  {"COST", o.cost},
                  {"PAID", o.paid},
                  {"NCRREF", o.ncr}});
    }
    DELIVERY d;
    AddTo(d, {{"ORDER", o.order}, {"DELREF", o.order * 10 + 1}, {"PIECES", 1.0}});
    AddTo(d, {{"ORDER", o.order}, {"DELREF", o.order * 10 + 2}, {"PIECES", 1.0}});
    DELSERV s;
    AddTo(s, {{"DELREF", o.order * 10 + 1}, {"STATIONREF", 20.0}});
  }
  // A payment of 10.00 a line (amount: of its own).
  static void AddPayment(double payref, Date on, std::initializer_list<std::pair<double, Date>> lines,
                         std::optional<double> amount = std::nullopt) {
    {
      PAYMENT p;
      AddTo(p, {{"PAYREF", payref},
                {"PAYDATE", Value(on)},
                {"AMOUNT", amount.value_or(10.0 * static_cast<double>(lines.size()))}});
    }
    DELIVERY d;
    for (const auto& [order, date] : lines)
      AddTo(d, {{"ORDER", order}, {"PAYREF", payref}, {"CREDIT", 10.0}, {"DELDATE", Value(date)}});
  }
  static bool OrderThere(double order) {
    INVOICE inv;
    return inv.setOrder("IORDER") && inv.seek(Value(order)) && !inv.deleted();
  }
  static int ItemsOf(double order) {
    DELIVERY d;
    int n = 0;
    (void)d.setOrder(0);
    for (d.goTop(); !d.eof(); d.skip()) n += !d.deleted() && d.fieldGet("ORDER").number() == order ? 1 : 0;
    return n;
  }
  static bool PaymentThere(double payref) {
    PAYMENT p;
    return p.setOrder("PPREF") && p.seek(Value(payref)) && !p.deleted();
  }
  template <class T>
  static int Live(const char* column, double value) {
    T t;
    int n = 0;
    (void)t.setOrder(0);
    for (t.goTop(); !t.eof(); t.skip()) n += !t.deleted() && t.fieldGet(column).number() == value ? 1 : 0;
    return n;
  }

  // Every live item has its order header, every live service its item.
  static void ExpectNoOrphans() {
    std::set<double> items;
    DELIVERY d;
    (void)d.setOrder(0);
    for (d.goTop(); !d.eof(); d.skip()) {
      if (d.deleted()) continue;
      items.insert(d.fieldGet("DELREF").number());
      EXPECT_TRUE(OrderThere(d.fieldGet("ORDER").number()))
          << "item " << d.recNo() << " of order " << d.fieldGet("ORDER").number() << " without its order";
    }
    DELSERV s;
    (void)s.setOrder(0);
    for (s.goTop(); !s.eof(); s.skip()) {
      if (s.deleted()) continue;
      EXPECT_EQ(items.count(s.fieldGet("DELREF").number()), 1u) << "service without its item";
    }
  }
};

TEST_F(Purging, WhatGoesAndWhatStays) {
  const Date before = D(2020, 1, 10), after = D(2020, 8, 1);
  AddOrder({100, before, before, before, 0, 10, 10, 0});     // aged, settled
  AddOrder({101, before, before, before, 50, 60, 10, 0});    // aged, owing beyond the range
  AddOrder({102, before, before, before, 50, 60, 10, 5});    // aged, owing, an NCR's remake
  AddOrder({103, after, Date(), before, 0, 0, 0, 0});        // entered before, no value
  AddOrder({104, after, after, before, 0, 10, 10, 0});       // invoiced after
  AddOrder({105, before, before, before, 0, 10, 10, 0});     // paid with 106 by P1
  AddOrder({106, before, before, before, 500, 510, 10, 0});  // P1's other order still owes
  AddOrder({107, before, before, before, 0, 10, 10, 0});     // paid by P3 alone
  AddOrder({108, before, before, before, 0, 10, 10, 0});     // paid by P6, which has money left
  AddPayment(1, D(2020, 2, 1), {{105, D(2020, 2, 1)}, {106, D(2020, 2, 1)}});
  AddPayment(2, D(2020, 2, 1), {});
  AddPayment(3, D(2020, 2, 1), {{107, D(2020, 2, 1)}});
  AddPayment(4, after, {});
  AddPayment(5, D(2020, 2, 1), {}, 50.0);
  AddPayment(6, D(2020, 2, 1), {{108, D(2020, 2, 1)}}, 25.0);
  {
    RUNNINGSHEET r;
    AddTo(r, {{"RUNREF", 1.0}, {"RUNDATE", Value(D(2020, 3, 1))}});
    AddTo(r, {{"RUNREF", 2.0}, {"RUNDATE", Value(after)}});
    NCR n;
    AddTo(n, {{"NCRREF", 1.0}, {"NCRDATE", Value(D(2020, 3, 1))}});
    AddTo(n, {{"NCRREF", 2.0}, {"NCRDATE", Value(after)}});
    PRODITEM m;
    AddTo(m, {{"DELREF", 1.0}, {"DATEIN", Value(before)}, {"DATEOUT", Value(before)}});
    AddTo(m, {{"DELREF", 2.0}, {"DATEIN", Value(before)}});  // still in the station
    AddTo(m, {{"DELREF", 3.0}, {"DATEIN", Value(before)}, {"DATEOUT", Value(after)}});
    PRODBAT b;
    AddTo(b, {{"PRODBATCH", 1.0}});
    AddTo(b, {{"PRODBATCH", 2.0}, {"BDATE", Value(after)}});
    HISTORY h;
    AddTo(h, {{"CLIENTREF", 1.0}, {"EVENTDATE", Value(D(2016, 8, 14))}});
    AddTo(h, {{"CLIENTREF", 2.0}, {"EVENTDATE", Value(D(2016, 8, 15))}});
    AddTo(h, {{"CLIENTREF", 3.0}});
  }
  const PurgeCriteria criteria{kPurge, 0, 0, false};
  const PurgeCounts plan = PurgeAged(criteria, false);
  const PurgeCounts done = PurgeAged(criteria, true);
  EXPECT_TRUE(done.held.empty());
  for (auto [p, d] : {std::pair{plan.payments, done.payments},
                      {plan.orders, done.orders},
                      {plan.items, done.items},
                      {plan.services, done.services},
                      {plan.history, done.history}})
    EXPECT_EQ(p, d) << "the count asked about is what goes";
  const struct {
    const char* rule;
    double order;
    bool stays;
  } orders[] = {
      {"aged and settled", 100, false},
      {"aged, owing beyond the range", 101, true},
      {"aged remake of an NCR", 102, false},
      {"no value, entered before", 103, false},
      {"invoiced after the date", 104, true},
      {"paid with an order still owing", 105, true},
      {"still owing", 106, true},
      {"paid by a payment that goes", 107, false},
      {"paid by a payment with money left", 108, true},
  };
  for (const auto& c : orders) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(OrderThere(c.order), c.stays);
    EXPECT_EQ(ItemsOf(c.order), c.stays ? (c.order == 105 || c.order == 106 || c.order == 108 ? 3 : 2) : 0)
        << "whole or gone";
  }
  EXPECT_EQ(Live<DELSERV>("DELREF", 1001), 0) << "the services go with their item";
  EXPECT_EQ(Live<DELSERV>("DELREF", 1011), 1);
  const struct {
    const char* rule;
    double payref;
    bool stays;
  } payments[] = {{"paid an order still owing", 1, true},
                  {"no lines, nothing paid", 2, false},
                  {"paid an order that goes", 3, false},
                  {"after the date", 4, true},
                  {"no lines, money paid: owed to the client", 5, true},
                  {"money left after its lines", 6, true}};
  for (const auto& c : payments) EXPECT_EQ(PaymentThere(c.payref), c.stays) << c.rule;
  EXPECT_EQ(done.unallocated, (std::vector<std::string>{"Payment 5 ($50.00)", "Payment 6 ($15.00)"}))
      << "each payment kept for its money is named";
  EXPECT_EQ(plan.unallocated, done.unallocated);
  EXPECT_EQ(Live<RUNNINGSHEET>("RUNREF", 1), 0);
  EXPECT_EQ(Live<RUNNINGSHEET>("RUNREF", 2), 1);
  EXPECT_EQ(Live<NCR>("NCRREF", 1), 0);
  EXPECT_EQ(Live<NCR>("NCRREF", 2), 1);
  EXPECT_EQ(Live<PRODITEM>("DELREF", 1), 0);
  EXPECT_EQ(Live<PRODITEM>("DELREF", 2), 1) << "a piece still in its station stays";
  EXPECT_EQ(Live<PRODITEM>("DELREF", 3), 1);
  EXPECT_EQ(Live<PRODBAT>("PRODBATCH", 1), 0) << "a batch without a date goes";
  EXPECT_EQ(Live<PRODBAT>("PRODBATCH", 2), 1);
  EXPECT_EQ(Live<HISTORY>("CLIENTREF", 1), 0) << "history 1416 days before";
  EXPECT_EQ(Live<HISTORY>("CLIENTREF", 2), 1);
  EXPECT_EQ(Live<HISTORY>("CLIENTREF", 3), 0) << "history without a date";
  GLASS g;
  ASSERT_TRUE(g.goTop());
  EXPECT_EQ(g.fieldGet("PURGEDATE").date(), kPurge);
  EXPECT_EQ(g.fieldGet("LASTPURGE").date(), Date::Today());
  EXPECT_NE(PurgeQuestion(criteria, plan).find("30/06/2020"), std::string::npos);
}

TEST_F(Purging, AStoppedRunLeavesEveryOrderWhole) {
  const Date before = D(2020, 1, 10);
  for (double o = 200; o < 210; ++o) AddOrder({o, before, before, before, 0, 10, 10, 0});
  int asked = 0;
  const PurgeCounts n = PurgeAged({kPurge, 0, 0, false}, true, [&](const std::string&) { return ++asked <= 4; });
  EXPECT_TRUE(n.stopped);
  EXPECT_EQ(n.orders, 4u);
  for (double o = 200; o < 210; ++o) EXPECT_EQ(ItemsOf(o), OrderThere(o) ? 2 : 0) << o;
}

// With "Balance All Invoices" every order is re-totalled first, so an order
// whose stored balance was stale is judged on what it owes.
TEST_F(Purging, TheReBalanceComesFirst) {
  const Date before = D(2020, 1, 10);
  for (double o : {500.0, 501.0}) {
    AddOrder({o, before, before, before, 0, 0, 0, 0});
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(o * 10 + 1)) && d.table().lockRecord());
    ASSERT_TRUE(d.fieldPut("TRANTYPE", 3.0) && d.fieldPut("METRES", 1.0) && d.fieldPut("COST", 100.0) &&
                d.table().commit().ok() && d.table().unlock());
  }
  EXPECT_EQ(PurgeAged({kPurge, 0, 0, false}, false).orders, 2u) << "on their stale balances both would go";
  EXPECT_TRUE(OrderThere(500)) << "counting changes nothing";
  const PurgeCounts n = PurgeAged({kPurge, 0, 0, true}, true);
  EXPECT_TRUE(n.held.empty());
  for (double o : {500.0, 501.0}) {
    EXPECT_TRUE(OrderThere(o)) << "it owes beyond the range once re-totalled";
    INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(o)));
    EXPECT_GT(inv.fieldGet("BAL").number(), 0);
  }
}

// A purge killed at its Nth write (records, index pages, memos), for write
// points spread over its whole run: once a run of another date or the
// window opening has put back what the kill left, no item is left without
// its order, no service without its item, every order is whole or gone and
// every payment goes with its orders; no journal is left. The last run
// takes what the killed ones left.
TEST_F(Purging, AKilledRunLeavesEveryOrderWholeOrGoneOnceTheNextRunStarts) {
  App();
  const Date before = D(2020, 1, 10);
  for (double o = 300; o < 340; ++o) AddOrder({o, before, before, before, 0, 10, 10, 0});
  AddPayment(7, D(2020, 2, 1), {{300, D(2020, 2, 1)}, {301, D(2020, 2, 1)}});
  AddPayment(8, D(2020, 2, 1), {{302, D(2020, 2, 1)}});
  std::map<double, int> items;
  for (double o = 300; o < 340; ++o) items[o] = ItemsOf(o);
  auto whole = [&](double o) {
    return OrderThere(o) && ItemsOf(o) == items[o] && Live<DELSERV>("DELREF", o * 10 + 1) == 1;
  };
  auto gone = [&](double o) { return !OrderThere(o) && ItemsOf(o) == 0 && Live<DELSERV>("DELREF", o * 10 + 1) == 0; };
  const struct {
    double payref;
    std::vector<double> orders;
  } paid[] = {{7, {300, 301}}, {8, {302}}};
  const std::pair<const char*, std::function<void()>> finish[] = {
      {"a run of another date",
       [] {
         (void)PurgeAged({D(2019, 1, 1), 0, 0, false}, true);
       }},
      {"the window opening", [] { PURGE window(nullptr); }},
  };
  int step = 0;
  glass_testing::KillTable t;
  t.folder = pel3dll::SetDataPath();
  // Each kill point in a fresh child; the next round's child starts on what
  // the last one left, so the points lie further into the run each time.
  t.points = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 17, 20, 24, 29, 35, 42, 50, 61, 75};
  t.op = [] {
    (void)PurgeAged({kPurge, 0, 0, false}, true);
    return true;
  };
  t.recover = [&](int) {
    const auto& [how, run] = finish[step++ % 2];
    SCOPED_TRACE(how);
    run();
  };
  t.check = [&] {
    ExpectNoOrphans();
    for (double o = 300; o < 340; ++o) EXPECT_TRUE(whole(o) || gone(o)) << o;
    for (const auto& p : paid)
      for (double o : p.orders) EXPECT_EQ(PaymentThere(p.payref), OrderThere(o)) << "a payment goes with its orders";
  };
  const int killed = glass_testing::KillAtEveryWrite(t).killed;
  EXPECT_GT(killed, 10);
  const PurgeCounts n = PurgeAged({kPurge, 0, 0, false}, true);
  EXPECT_TRUE(n.held.empty());
  EXPECT_EQ(n.orphans, 0u) << "no run left an item without its order";
  for (double o = 300; o < 340; ++o) {
    EXPECT_FALSE(OrderThere(o)) << o;
    EXPECT_EQ(ItemsOf(o), 0) << "no item without its order";
  }
  EXPECT_FALSE(PaymentThere(7));
  EXPECT_FALSE(PaymentThere(8));
  EXPECT_EQ(Live<DELSERV>("STATIONREF", 20), 0);
}

// A journal a killed run left is finished before anything else, whatever
// the date of the run that finds it: what its orders and payment have left
// goes, a whole order it named goes too, one already gone is skipped, and a
// temporary journal left half written is never read. Nothing else moves.
TEST_F(Purging, AJournalLeftByAKilledRunIsFinishedFirst) {
  App();
  const Date before = D(2020, 1, 10), after = D(2020, 8, 1);
  AddOrder({800, after, after, after, 0, 10, 10, 0});  // named by no journal
  auto dropItem = [](double delref) {
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(delref)) && d.table().lockRecord());
    ASSERT_TRUE(d.table().deleteRecord() && d.table().commit().ok() && d.table().unlock());
  };
  auto dropService = [](double delref) {
    DELSERV s;
    (void)s.setOrder(0);
    for (s.goTop(); !s.eof(); s.skip()) {
      if (s.deleted() || s.fieldGet("DELREF").number() != delref) continue;
      ASSERT_TRUE(s.table().lockRecord() && s.table().deleteRecord() && s.table().commit().ok() && s.table().unlock());
    }
  };
  const struct {
    const char* what;
    std::function<void()> left;  // what the killed run left on file
    std::optional<PurgeJournal> journal;
    bool window;  // finished by the window opening, else by a run of another date
    double order;
    bool stays;
    double payref;  // a payment that goes with it
  } cases[] = {
      {"an order left short of items",
       [&] {
         AddOrder({700, before, before, before, 0, 10, 10, 0});
         dropService(7001);
         dropItem(7001);
       },
       PurgeJournal{{700}, 0}, false, 700, false, 0},
      {"a whole order it chose, not aged for this run",
       [&] {
         AddOrder({710, after, after, after, 0, 10, 10, 0});
       },
       PurgeJournal{{710}, 0}, true, 710, false, 0},
      {"its orders gone, the payment left", [&] { AddPayment(9, D(2020, 2, 1), {}); }, PurgeJournal{{720}, 9}, false,
       720, false, 9},
      {"an order already gone", [] {}, PurgeJournal{{730, 731}, 0}, true, 730, false, 0},
      {"a temporary journal half written",
       [&] {
         AddOrder({740, before, before, before, 0, 10, 10, 0});
         std::ofstream(PurgeJournalPath() + ".tmp") << "orders 740\npay";
       },
       std::nullopt, false, 740, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.left();
    if (c.journal) {
      ASSERT_TRUE(WritePurgeJournal(*c.journal));
    }
    if (c.window) {
      PURGE window(nullptr);
    } else {
      const PurgeCounts n = PurgeAged({D(2019, 1, 1), 0, 0, false}, true);
      EXPECT_TRUE(n.held.empty());
      EXPECT_FALSE(n.stopped);
    }
    EXPECT_FALSE(ReadPurgeJournal()) << "finished, the journal goes";
    EXPECT_EQ(OrderThere(c.order), c.stays);
    EXPECT_EQ(ItemsOf(c.order), c.stays ? 2 : 0) << "whole or gone";
    EXPECT_EQ(Live<DELSERV>("DELREF", c.order * 10 + 1), c.stays ? 1 : 0);
    if (c.payref != 0) {
      EXPECT_FALSE(PaymentThere(c.payref));
    }
    EXPECT_TRUE(OrderThere(800) && ItemsOf(800) == 2) << "an order it does not name stays";
    ExpectNoOrphans();
  }
}

// The journal is renamed into place: a pipe where it goes is not replaced.
TEST_F(Purging, AJournalIsNotWrittenOverAPipe) {
  ASSERT_EQ(::mkfifo(PurgeJournalPath().c_str(), 0600), 0);
  EXPECT_FALSE(WritePurgeJournal({{750}, 0}));
  EXPECT_TRUE(std::filesystem::is_fifo(PurgeJournalPath()));
  EXPECT_FALSE(std::filesystem::exists(PurgeJournalPath() + ".tmp"));
  std::filesystem::remove(PurgeJournalPath());
}

// A journal whose order another workstation holds stays, and the run goes
// no further until it is finished.
TEST_F(Purging, AJournalHeldOnAnotherWorkstationStaysAndStopsTheRun) {
  const Date before = D(2020, 1, 10);
  AddOrder({750, before, before, before, 0, 10, 10, 0});
  AddOrder({751, before, before, before, 0, 10, 10, 0});
  ASSERT_TRUE(WritePurgeJournal({{750}, 0}));
  {
    INVOICE other;
    ASSERT_TRUE(other.setOrder("IORDER") && other.seek(Value(750.0)) && other.table().lockRecord());
    const PurgeCounts n = PurgeAged({kPurge, 0, 0, false}, true);
    EXPECT_TRUE(n.stopped);
    EXPECT_EQ(n.held, std::vector<std::string>{"Order 750"});
    EXPECT_TRUE(ReadPurgeJournal()) << "not finished: kept for the next run";
    EXPECT_TRUE(OrderThere(750) && ItemsOf(750) == 2);
    EXPECT_TRUE(OrderThere(751)) << "nothing else before the journal is finished";
    ASSERT_TRUE(other.table().unlock());
  }
  const PurgeCounts n = PurgeAged({kPurge, 0, 0, false}, true);
  EXPECT_TRUE(n.held.empty());
  EXPECT_FALSE(ReadPurgeJournal());
  for (double o : {750.0, 751.0}) EXPECT_FALSE(OrderThere(o) || ItemsOf(o) != 0) << o;
}

// Items whose order header is gone (left by an older run) go first, with
// their services, and are counted apart.
TEST_F(Purging, ItemsWhoseOrderIsGoneGoFirst) {
  const Date after = D(2020, 8, 1);
  AddOrder({600, after, after, after, 0, 10, 10, 0});
  {
    INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(600.0)) && inv.table().lockRecord());
    ASSERT_TRUE(inv.table().deleteRecord() && inv.table().commit().ok() && inv.table().unlock());
  }
  AddOrder({601, after, after, after, 0, 10, 10, 0});
  const PurgeCounts n = PurgeAged({kPurge, 0, 0, false}, true);
  EXPECT_EQ(n.orphans, 2u);
  EXPECT_EQ(ItemsOf(600), 0);
  EXPECT_EQ(Live<DELSERV>("DELREF", 6001), 0) << "the services go with their item";
  EXPECT_EQ(ItemsOf(601), 2) << "an order not aged stays whole";
  ExpectNoOrphans();
}

// The dialog asks with the date and the counts before it deletes anything.
TEST_F(Purging, TheDialogAsksWithTheDateAndTheCountsFirst) {
  App();
  const Date before = D(2020, 1, 10);
  AddOrder({400, before, before, before, 0, 10, 10, 0});
  PURGE dialog(nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Purge Database (Delete Aged records)");
  std::string asked;
  dialog.ask = [&](const std::string& q) {
    asked = q;
    return false;
  };
  // No date, or one that is no day: refused before anything is counted or asked.
  for (const auto& [typed, told] : {std::pair<const char*, std::string>{"", kNoPurgeDateText},
                                    {"  /  /    ", kNoPurgeDateText},
                                    {"31/02/2020", "Not A Date: 31/02/2020 - Dates Are dd/mm/yyyy"}}) {
    dialog.MPDATE()->setText(typed);
    sink_.shown.clear();
    EXPECT_FALSE(dialog.PURGEBUTTON()) << typed;
    EXPECT_TRUE(asked.empty()) << typed << ": asked " << asked;
    ASSERT_FALSE(sink_.shown.empty()) << typed;
    EXPECT_EQ(sink_.shown.back(), told);
  }
  EXPECT_TRUE(OrderThere(400));
  EXPECT_TRUE(PurgeAged({Date(), 0, 0, false}, true).stopped) << "the run itself purges nothing without a date";
  EXPECT_TRUE(OrderThere(400));
  dialog.MPDATE()->setText("30/06/2020");
  EXPECT_FALSE(dialog.PURGEBUTTON());
  EXPECT_NE(asked.find("30/06/2020"), std::string::npos);
  EXPECT_NE(asked.find("1 orders"), std::string::npos) << asked;
  EXPECT_TRUE(OrderThere(400)) << "declined: nothing deleted";
  dialog.ask = [](const std::string&) { return true; };
  EXPECT_TRUE(dialog.PURGEBUTTON());
  EXPECT_FALSE(OrderThere(400));
  PURGE again(nullptr);
  EXPECT_EQ(again.PURGEDATE()->text(), "30/06/2020") << "the last purge date shows";
}

// Over a damaged IORDER the seek that tells a live order from one gone
// fails rather than misses: the purge the dialog runs deletes nothing of a
// live order (its items, their services, the payments' allocation rows)
// and says which table could not be read, whatever its question counted.
TEST_F(Purging, OverADamagedOrderIndexNothingOfALiveOrderGoes) {
  App();
  const Date after = D(2020, 8, 1);
  for (double order = 700; order < 708; ++order) AddOrder({order, after, after, after, 0, 10, 10, 0});
  AddPayment(90, after, {{700, after}, {701, after}});
  const std::string cdx = os::FindFileNoCase(folder_.path() + "INVOICE.cdx");
  ASSERT_FALSE(cdx.empty());
  const std::string intact = [&] {
    std::ifstream in(cdx, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  const auto liveRows = [] {
    return std::vector<int>{Live<DELIVERY>("PAYREF", 90), Live<DELSERV>("STATIONREF", 20), Live<DELIVERY>("PIECES", 1)};
  };
  const std::vector<int> sound = liveRows();
  ASSERT_EQ(sound, (std::vector<int>{2, 8, 16}));
  for (const glass_testing::TagDamage damage :
       {glass_testing::TagDamage::kKeyCountLowered, glass_testing::TagDamage::kRootPastTheEnd,
        glass_testing::TagDamage::kRecordPastTheTable, glass_testing::TagDamage::kKeysOutOfOrder,
        glass_testing::TagDamage::kEntryTakenOut}) {
    SCOPED_TRACE(std::string("IORDER with ") + glass_testing::TagDamageName(damage));
    ASSERT_TRUE(glass_testing::DamageTag(cdx, "IORDER", damage, 8));
    xbase::ClearReadFailures();  // the Purge line of the menu: a command of its own
    PURGE dialog(nullptr);
    dialog.ask = [](const std::string&) { return true; };
    dialog.MPDATE()->setText("30/06/2020");
    sink_.shown.clear();
    EXPECT_FALSE(dialog.PURGEBUTTON());
    EXPECT_EQ(liveRows(), sound) << "a live order lost rows";
    ASSERT_FALSE(sink_.shown.empty());
    EXPECT_NE(sink_.shown.back().find("File : INVOICE Could Not Be Read"), std::string::npos) << sink_.shown.back();
    std::ofstream(cdx, std::ios::binary | std::ios::trunc) << intact;
  }
  xbase::ClearReadFailures();
  for (double order = 700; order < 708; ++order) EXPECT_TRUE(OrderThere(order)) << order;
  ExpectNoOrphans();
}

// A payment goes only with every order it paid. DPAYREF (a tag with a FOR
// condition, which the engine cannot count against its table) lacking the
// entry of payment 90's line to the live order 101 would leave the purge
// one order of the payment, so that it took the payment with order 100 and
// left order 101 paid by a payment gone. The purge the dialog runs is
// refused naming DELIVERY and the tag, nothing deleted; over the sound tag
// all three stay.
TEST_F(Purging, OverAPaymentIndexLackingALineNothingOfThePaymentGoes) {
  App();
  const Date before = D(2020, 1, 10), after = D(2020, 8, 1);
  AddOrder({100, before, before, before, 0, 10, 10, 0});  // aged, settled
  AddOrder({101, after, after, after, 0, 10, 10, 0});     // live
  AddPayment(90, before, {{100, before}, {101, before}});
  uint32_t line = 0;
  {
    DELIVERY d;
    for (d.goTop(); !d.eof() && line == 0; d.skip())
      if (d.fieldGet("PAYREF").number() == 90 && d.fieldGet("ORDER").number() == 101) line = d.recNo();
  }
  ASSERT_NE(line, 0u);
  const std::string cdx = os::FindFileNoCase(folder_.path() + "DELIVERY.cdx");
  const std::string intact = [&] {
    std::ifstream in(cdx, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  const auto purge = [&] {
    xbase::ClearReadFailures();  // the Purge line of the menu: a command of its own
    PURGE dialog(nullptr);
    dialog.ask = [](const std::string&) { return true; };
    dialog.MPDATE()->setText("30/06/2020");
    sink_.shown.clear();
    return dialog.PURGEBUTTON();
  };
  const auto allThere = [&] {
    EXPECT_TRUE(PaymentThere(90));
    EXPECT_TRUE(OrderThere(100));
    EXPECT_TRUE(OrderThere(101));
    EXPECT_EQ(Live<DELIVERY>("PAYREF", 90), 2);
  };
  ASSERT_TRUE(glass_testing::TakeEntryOut(cdx, "DPAYREF", line));
  EXPECT_FALSE(purge());
  allThere();
  ASSERT_FALSE(sink_.shown.empty());
  EXPECT_NE(sink_.shown.back().find("File : DELIVERY Could Not Be Read"), std::string::npos) << sink_.shown.back();
  EXPECT_NE(sink_.shown.back().find("tag DPAYREF: holds no key for record " + std::to_string(line)), std::string::npos)
      << sink_.shown.back();
  std::ofstream(cdx, std::ios::binary | std::ios::trunc) << intact;
  (void)purge();
  allThere();
  xbase::ClearReadFailures();
  ExpectNoOrphans();
}

// Each table a purge opens made unreadable in turn and each of its tags
// damaged each way: refused naming a table with nothing deleted, or
// deleting what it deletes on the sound folder.
TEST_F(Purging, EveryFailedReadOfAPurgeIsRefusedByNameOrPurgesAsSound) {
  const Date before = D(2020, 1, 10), after = D(2020, 8, 1);
  AddOrder({100, before, before, before, 0, 10, 10, 0});  // aged, settled
  AddOrder({101, after, after, after, 0, 10, 10, 0});     // live
  AddOrder({102, after, after, after, 0, 10, 10, 0});     // live
  AddPayment(90, before, {{100, before}});
  AddPayment(91, after, {{101, after}});
  glass_testing::FailedReadSweep sweep(folder_.path());
  sweep.Run("a purge", [] {
    // As its window runs it: the count for its question first, then the purge.
    const PurgeCounts plan = PurgeAged({kPurge, 0, 0, false}, false);
    if (!plan.refused.empty()) return glass_testing::SweepOutcome{"", plan.refused};
    const PurgeCounts n = PurgeAged({kPurge, 0, 0, false}, true);
    return glass_testing::SweepOutcome{
        std::to_string(n.orders) + " " + std::to_string(n.items) + " " + std::to_string(n.payments), n.refused};
  });
}

}  // namespace purge_run_test
}  // namespace didodevo::production
