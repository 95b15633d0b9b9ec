// The item writer on a small folder: numbers, stations, schedules, services,
// the item's and order's money and the client's booking, all or nothing.
#include "didodevo/orders/item_writer.h"

#include <gtest/gtest.h>

#include "helpers/pel3dll/record_edit.h"

#include <cmath>
#include <functional>
#include <memory>

#include "didodevo/data/quotes/delservj.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/services/service_pricing.h"
#include "didodevo/pricing/price_book.h"
#include "didodevo/data/quotes/delservquote.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/quotes/jobitem_list.h"
#include "didodevo/data/quotes/qdelivery.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "helpers/pel3dll/web_record.h"
#include "platform/xbase/flush_together.h"
#include "tests/didodevo/orders/items/items_fixture.h"

namespace items_testing {
namespace item_writer_test {

using didodevo::orders::items::ItemRow;
using didodevo::orders::items::ItemRowBuffer;
using didodevo::orders::items::ItemWriteRequest;
using didodevo::orders::items::ServiceRow;
using runtime::Date;
using runtime::Value;

// A Monday matters here: counting working days back from it crosses a weekend at once, so a
// schedule that wrongly counted Saturday or Sunday would land on another date. Moving this date to
// another weekday changes the expected cutting and toughening dates further down.
const Date kDue = Date::FromYmd(2027, 2, 15);  // a Monday

// A snapshot of one order line, read by value so that a test can compare it after the table is
// closed. ItemOf fills it by position, and the first eight members are all doubles: a member added
// or moved here without the same change there still compiles, but puts numbers under the wrong
// names.
struct Item {
  double delref, delrefa, nett, services, debit, toughstat, olength, owidth;
  Date cutsched, toughsched, tbddate;
};
// Opens its own table and seeks the line by its number, so the answer is what stands on file and
// not what a handle used by the save still holds. The seek is checked with EXPECT because a fatal
// gtest assertion can be used only in a function returning void. An unknown number therefore fails
// the test, yet a value is still returned.
Item ItemOf(double delref) {
  didodevo::DELIVERY d;
  EXPECT_TRUE(d.setOrder("DELREF") && d.seek(Value(delref))) << delref;
  // Keep this list in the order of the struct's members; the braces match them by position.
  return {Num(d, "DELREF"),
          Num(d, "DELREFA"),
          Num(d, "NETT"),
          Num(d, "SERVICES"),
          Num(d, "DEBIT"),
          Num(d, "TOUGHSTAT"),
          Num(d, "OLENGTH"),
          Num(d, "OWIDTH"),
          d.fieldGet("CUTSCHED").date(),
          d.fieldGet("TOUGHSCHED").date(),
          d.fieldGet("TBDDATE").date()};
}
// One service line as stored. Here rate is SERVCOST, the price of a unit, while cost is COST, the
// amount charged for the line. LinesOf fills the members by position, with the one text last.
struct Line {
  double service, rate, cost, station, seq, olength;
  std::string comments;
};
// Collects the live service lines of one item by walking the whole table. An item without services
// gives an empty list.
std::vector<Line> LinesOf(double delref) {
  didodevo::DELSERV s;
  std::vector<Line> out;
  (void)s.setOrder(0);
  // Order 0 is the record order, so the lines come back as they lie in the table, and the tests
  // that look at lines[0] and lines[1] count on that. The walk ends at the end of file or when a
  // skip fails. Deleted rows are passed over because a rolled-back or replaced line can leave one
  // behind.
  for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1))
    if (!s.table().deleted() && Num(s, "DELREF") == delref)
      out.push_back({Num(s, "SERVICEREF"), Num(s, "SERVCOST"), Num(s, "COST"), Num(s, "STATIONREF"), Num(s, "STATSEQ"),
                     Num(s, "OLENGTH"), runtime::Trim(s.fieldGet("COMMENTS").text())});
  return out;
}

// Builds an edging request at a rate the save must take as it is. The edges argument is a code and
// not a count of metres: on a 1200 x 800 piece, 5 works one long and one short edge (2 m), on a
// square metre 1 works a single edge (1 m) and 8 all four (4 m).
ServiceRow Edging(double rate, int edges) {
  ServiceRow r;
  r.SERVICEREF = 20;
  r.SERVCOST = rate;
  r.EDGES = edges;
  r.OLENGTH = 2;
  r.OWIDTH = 2;
  // With this set the rate given above is charged. The toughened-sheet test clears it to have the
  // service priced by the save instead, and then the rate passed in has no part in the result.
  r.fixedRate = true;
  return r;
}

// Follows one item through the whole save: number, glass, service, debit, the client's booking and
// the order's totals. The same 175.20 has to turn up as the line's debit, the booked value, the
// reported change and the order's total.
TEST_F(ItemsFolder, ANewItemWithItsServicesBooksItsDebitAndLeavesTheOrderReTotalled) {
  AddOrder(100, kDue);
  ItemWriteRequest req;
  req.services = {Edging(10, 5)};
  ItemRow row = Row(1, 1, 3, 1200, 800, 40);  // 2.88 m2 at 40: 115.20
  const auto res = Save(100, {row}, req);
  ASSERT_TRUE(res.ok) << res.message;
  ASSERT_EQ(res.delrefs, (std::vector<int64_t>{5001}));
  EXPECT_EQ(Counter(), 5001);
  const Item item = ItemOf(5001);
  EXPECT_DOUBLE_EQ(item.nett, 115.2);
  EXPECT_DOUBLE_EQ(item.services, 60);  // 2 m of edge x 3 pieces x 10
  EXPECT_DOUBLE_EQ(item.debit, 175.2);
  // The item's own length allowance comes from its service line, which asked for 2.
  EXPECT_DOUBLE_EQ(item.olength, 2);
  const std::vector<Line> lines = LinesOf(5001);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0].cost, 60);
  // The request names neither a station nor a sequence for the edging; the save fills in both on
  // the stored line.
  EXPECT_DOUBLE_EQ(lines[0].station, 60);
  EXPECT_DOUBLE_EQ(lines[0].seq, 30);
  EXPECT_DOUBLE_EQ(Booked(), 175.2) << "adding an item raises the client's booked value by its debit";
  EXPECT_DOUBLE_EQ(res.debitChange, 175.2);
  const auto money = FreshTotals(100);
  // The second figure is a tenth of the first: 175.20 gives 17.52.
  EXPECT_DOUBLE_EQ(money[0], 175.2);
  EXPECT_DOUBLE_EQ(money[1], 17.52);
}

// The numbers of a buffer are taken as one block and given out in row order, so the main line must
// come before its components: 5001 is the main line, and 5002 and 5003 carry 5001 in DELREFA as
// their link to it.
TEST_F(ItemsFolder, AMadeUpItemTakesConsecutiveNumbersAndLinksItsComponents) {
  AddOrder(100, kDue);
  ItemRow main = Row(1, 3, 1, 1000, 1000, 0);
  main.CUTFLAG = true;
  ItemRow first = Row(1, 1, 1, 1000, 1000, 10);
  // ITEMFLAG marks a row as a component. The main row leaves it unset, and its DELREFA stays 0.
  first.ITEMFLAG = true;
  ItemRow second = first;
  const auto res = Save(100, {main, first, second});
  ASSERT_TRUE(res.ok) << res.message;
  EXPECT_EQ(res.delrefs, (std::vector<int64_t>{5001, 5002, 5003}));
  EXPECT_EQ(Counter(), 5003);
  EXPECT_DOUBLE_EQ(ItemOf(5001).delrefa, 0);
  EXPECT_DOUBLE_EQ(ItemOf(5002).delrefa, 5001);
  EXPECT_DOUBLE_EQ(ItemOf(5003).delrefa, 5001);

  // A buffer that starts with a component links it to nothing.
  const auto alone = Save(100, {first});
  ASSERT_TRUE(alone.ok) << alone.message;
  EXPECT_DOUBLE_EQ(ItemOf(5004).delrefa, 0);
}

// Each case refuses a save for another cause and then checks that nothing moved: not the counter,
// the items, the services or the booked value. The cases share one folder and run in order, so a
// row that slipped through in one of them would also show in the counts of the next.
TEST_F(ItemsFolder, TheWriterSavesAllOrNothingWithTheTrueCause) {
  AddOrder(100, kDue);
  struct Case {
    const char* name;
    std::function<void()> arrange;
    ItemRowBuffer rows;
    std::string message;
  };
  // Number 9 is not in the stock. The row is placed between two good ones, so the refusal has to
  // hold back a row that comes before the bad one as well as the one after it.
  ItemRow missing = Row(9, 1, 1, 1000, 1000, 10);
  ItemRow tooWide = Row(1, 1, 1, 1000, 1000, 10);
  tooWide.DESCRIPT = "x";
  tooWide.PIECES = 123456;  // PIECES holds 4 digits
  const Case cases[] = {
      {"a row's stock is missing",
       [] {},
       {Row(1, 1, 1, 1000, 1000, 10), missing, Row(1, 1, 1, 1000, 1000, 10)},
       "Item Did Not Save - Stock Item Not Found : 9"},
      {"the counter would pass 8 digits",
       [] {
         // The counter stands at the largest number of 8 digits, so the next one, 100000000, would
         // need a ninth.
         SetSettings<didodevo::GCP>({{"DELREF", 99999999.0}});
       },
       {Row(1, 1, 1, 1000, 1000, 10)},
       didodevo::orders::items::kNumbersFullText},
      {"a value too wide for its column",
       [] {
         // Brings the counter back from its full state. Without this the save would be refused for
         // want of numbers, and the too-wide PIECES would not be the cause under test.
         SetSettings<didodevo::GCP>({{"DELREF", 7000.0}});
       },
       {Row(1, 1, 1, 1000, 1000, 10), tooWide},
       "PIECES"},
  };
  for (const Case& c : cases) {
    c.arrange();
    // Read after arrange, since two of the cases set the counter themselves. The comparison below
    // is with the value the save found.
    const double counter = Counter();
    const int items = Count<didodevo::DELIVERY>();
    const auto res = Save(100, c.rows);
    EXPECT_FALSE(res.ok) << c.name;
    // The expected text is looked for inside the message, so the last case needs the column's name
    // only and does not tie the test to the wording around it.
    EXPECT_NE(res.message.find(c.message), std::string::npos) << c.name << ": " << res.message;
    EXPECT_EQ(Counter(), counter) << c.name << ": the counter moves only with a saved item";
    EXPECT_EQ(Count<didodevo::DELIVERY>(), items) << c.name << ": no row is saved";
    EXPECT_EQ(Count<didodevo::DELSERV>(), 0) << c.name;
    EXPECT_DOUBLE_EQ(Booked(), 0) << c.name;
  }
}

// A counter behind the numbers on file (a killed save or import left an
// item with a number the counter had not reached) never blocks a save: the
// counter moves past the largest number held and the block is taken again.
TEST_F(ItemsFolder, ACounterBehindTheNumbersOnFileMovesPastThemAndTheSaveGoesOn) {
  AddOrder(100, kDue);
  // With the counter at 6000, a block of two would be 6001 and 6002, and 6002 is already on file.
  // The save then passes 6005, the largest number held, and takes 6006 and 6007. The free 6003 and
  // 6004 are not used to fill the gap.
  SetSettings<didodevo::GCP>({{"DELREF", 6000.0}});
  // These two lines belong to order 99, so they stand in the way of the numbers without being part
  // of the order that is saved.
  AddRow<didodevo::DELIVERYBASE>({{"DELREF", 6002.0}, {"ORDER", 99.0}});
  AddRow<didodevo::DELIVERYBASE>({{"DELREF", 6005.0}, {"ORDER", 99.0}});
  const auto res = Save(100, {Row(1, 1, 1, 1000, 1000, 10), Row(1, 1, 1, 1000, 1000, 10)});
  ASSERT_TRUE(res.ok) << res.message;
  EXPECT_EQ(res.delrefs, (std::vector<int64_t>{6006, 6007})) << "after the largest number held";
  EXPECT_EQ(Counter(), 6007);
  const auto next = Save(100, {Row(1, 1, 1, 1000, 1000, 10)});
  ASSERT_TRUE(next.ok) << next.message;
  EXPECT_EQ(next.delrefs, (std::vector<int64_t>{6008}));
}

// The counter's take commits on its own without making the save's journal
// wait on the disk first, and an item's two service lines are both in the
// journal before anything is written: each new item with its services
// waits three times (its journal before its first write, its tables, its
// commit); the first save in the folder aside (its journal file and folder
// are new).
TEST_F(ItemsFolder, ANewItemWithTwoServicesWaitsOnTheDiskThreeTimes) {
  AddOrder(100, kDue);
  // The tables are opened and placed once, outside the loop, and the writer is called on them
  // directly. The difference between the two readings of the wait counter is then the save alone,
  // with no opening of tables in it.
  didodevo::DELIVERYLIST items;
  didodevo::DELSERV services;
  didodevo::INVOICE header;
  didodevo::CLIENTPARENT client;
  ASSERT_TRUE(header.setOrder("IORDER") && header.seek(Value(100.0)));
  ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
  ItemWriteRequest req;
  req.services = {Edging(10, 5), Edging(12, 2)};
  req.rates = kRates;
  req.today = Date::FromYmd(2027, 1, 4);
  for (int i = 0; i < 4; ++i) {
    // The counter of waits runs on through the process, so a save's share is the difference
    // between a reading before it and one after it.
    const uint64_t before = xbase::FlushWaits();
    const auto res =
        didodevo::orders::items::ITEMSAVETEMPLATE(items, services, header, &client, {Row(1, 1, 2, 1000, 800, 45)}, req);
    ASSERT_TRUE(res.ok) << res.message;
    if (i > 0) {
      EXPECT_LE(xbase::FlushWaits() - before, 3u) << "save " << i + 1;
    }
  }
  EXPECT_EQ(Counter(), 5004);
}

// Covers what the save works out for a toughened sheet without being asked: its station, its dates
// counted back from the delivery, an extra edge-work line and the looked-up rate of the edging.
TEST_F(ItemsFolder, AToughSheetIsScheduledBackFromTheDeliveryDateWithItsEdgeWork) {
  AddOrder(100, kDue);
  // TICDAY1 gives the days back for cutting and TICDAY4 those for toughening. From Monday the 15th
  // one working day back is Friday the 12th, the toughening date. The second would be Thursday the
  // 11th, but that is locked out, so cutting falls on Wednesday the 10th.
  SetSettings<didodevo::GLASS>({{"TICDAY1", 2.0}, {"TICDAY4", 1.0}});
  // the Thursday before, with a reason the list lacks: locked all the same
  AddRow<didodevo::DATES>({{"LOCKDATE", Date::FromYmd(2027, 2, 11)}, {"REASON", 7.0}});
  ItemWriteRequest req;
  ServiceRow edging = Edging(0, 8);
  edging.fixedRate = false;  // priced here: toughened level 2, band 2
  req.services = {edging};
  const auto res = Save(100, {Row(2, 5, 1, 1000, 600, 90)}, req);
  ASSERT_TRUE(res.ok) << res.message;
  const Item item = ItemOf(5001);
  EXPECT_DOUBLE_EQ(item.toughstat, 12) << "no station on the row or the stock: the default";
  EXPECT_EQ(item.cutsched, Date::FromYmd(2027, 2, 10)) << "two working days back, past the weekend and the lock-out";
  EXPECT_EQ(item.toughsched, Date::FromYmd(2027, 2, 12));
  EXPECT_EQ(item.tbddate, kDue);
  const std::vector<Line> lines = LinesOf(5001);
  // One service was asked for and two lines are stored: the save puts its own edge-work line,
  // service 22, before the edging. That line costs nothing but brings a length allowance of 6.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_DOUBLE_EQ(lines[0].service, 22);
  EXPECT_EQ(lines[0].comments, "Arris Edge All Non Processed Edges");
  EXPECT_DOUBLE_EQ(lines[0].olength, 6);
  EXPECT_DOUBLE_EQ(lines[0].cost, 0);
  EXPECT_DOUBLE_EQ(lines[1].rate, 11);
  // The sheet is 1000 x 600 and all four edges are worked: 2 x (1.0 + 0.6) = 3.2 m, at the
  // looked-up 11 a metre 35.20.
  EXPECT_DOUBLE_EQ(lines[1].cost, 35.2);  // 3.2 m of edge at 11
  EXPECT_DOUBLE_EQ(lines[1].station, 61) << "a toughened item's service goes to the toughened-work station";
  EXPECT_DOUBLE_EQ(item.olength, 8);  // the edge-work's 6 and the edging's 2
  EXPECT_DOUBLE_EQ(item.services, 35.2);
  FreshTotals(100);
}

// Saves a toughened item, then edits it into annealed glass, so that everything belonging to the
// first form must go: the toughening date and station, the former service lines and their
// allowances. Only the difference may reach the client's booking.
TEST_F(ItemsFolder, AnEditReplacesTheServicesAndBooksOnlyTheChangeOfTheDebit) {
  AddOrder(100, kDue);
  SetSettings<didodevo::GLASS>({{"TICDAY4", 1.0}});
  ItemWriteRequest req;
  req.services = {Edging(10, 8)};
  ASSERT_TRUE(Save(100, {Row(2, 5, 1, 1000, 1000, 90)}, req).ok);
  // Makes sure there is a toughening date to lose; otherwise the blank date checked after the edit
  // would prove nothing.
  EXPECT_FALSE(ItemOf(5001).toughsched.isBlank());
  const double first = Booked();
  EXPECT_DOUBLE_EQ(first, 130);  // 90 and 4 m of edge at 10

  // The same item as annealed glass with another service list.
  didodevo::DELIVERYLIST items;
  didodevo::DELSERV services;
  didodevo::INVOICE header;
  didodevo::CLIENTPARENT client;
  ASSERT_TRUE(header.setOrder("IORDER") && header.seek(Value(100.0)));
  ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
  // With isNew false the writer edits the line the items table stands on, so this seek chooses the
  // item and has to come before the call. The header and the client are placed on their records in
  // the same way.
  ASSERT_TRUE(items.setOrder("DELREF") && items.seek(Value(5001.0)));
  ItemWriteRequest edit;
  edit.isNew = false;
  // Asks for the stored service lines to give way to the list in this request; the single line
  // counted below is the new one.
  edit.replaceServices = true;
  edit.rates = kRates;
  edit.services = {Edging(5, 1)};
  const auto res =
      didodevo::orders::items::ITEMSAVETEMPLATE(items, services, header, &client, {Row(1, 1, 1, 1000, 1000, 40)}, edit);
  ASSERT_TRUE(res.ok) << res.message;
  EXPECT_EQ(Counter(), 5001) << "an edit takes no numbers";
  const Item item = ItemOf(5001);
  EXPECT_TRUE(item.toughsched.isBlank());
  EXPECT_DOUBLE_EQ(item.toughstat, 0);
  // One edge of a metre at 5 makes 5, and with the glass at 40 the line's debit is 45.
  EXPECT_DOUBLE_EQ(item.services, 5);
  EXPECT_DOUBLE_EQ(item.debit, 45);
  EXPECT_DOUBLE_EQ(item.olength, 2);
  EXPECT_EQ(LinesOf(5001).size(), 1u);
  // Booked holds the order's value: the 45 of its line raised to the
  // minimum of 50, not the line's debit.
  EXPECT_DOUBLE_EQ(Booked(), 50);
  // The change is that of the booked value, from 130 to the order's minimum of 50, hence -80. The
  // line's own debit went from 130 to 45, which would be -85.
  EXPECT_DOUBLE_EQ(res.debitChange, -80);
  FreshTotals(100);
}

// A window's edit writes only what its user changed: another workstation's
// delivered count and length survive a save that changed the pieces, and
// the washing station and stream references the window does not show are
// never written by it.
TEST_F(ItemsFolder, AWindowsEditWritesOnlyTheColumnsItsUserChanged) {
  AddOrder(100, kDue);
  ASSERT_TRUE(Save(100, {Row(1, 1, 3, 1200, 800, 40)}).ok);
  // Plays the other workstation: it opens the line through a handle of its own, locks it, changes
  // the given columns and commits, all before the window's save goes on.
  const auto set = [](std::initializer_list<std::pair<const char*, double>> cells) {
    didodevo::DELIVERYLIST other;  // another workstation
    ASSERT_TRUE(other.setOrder("DELREF") && other.seek(Value(5001.0)));
    pel3dll::RecordEdit edit(other, pel3dll::EditMode::kLock, nullptr, false);
    ASSERT_TRUE(edit);
    for (const auto& [column, value] : cells) edit.put(column, Value(value));
    ASSERT_TRUE(edit.commit());
  };
  set({{"DELIVERED", 0.0}, {"WASHSTAT", 40.0}, {"PSCUTREF", 3.0}, {"PSTOUGHREF", 4.0}});
  const auto column = [](const char* c) {
    didodevo::DELIVERYLIST items;
    EXPECT_TRUE(items.setOrder("DELREF") && items.seek(Value(5001.0)));
    return items.fieldGet(c).number();
  };
  // The window loads the item; meanwhile another workstation delivers two
  // pieces and shortens it.
  ItemWriteRequest edit;
  edit.isNew = false;
  // These are the values as the window read them. The save compares its row with them and not with
  // the file: pieces 3 against 4 is a change and is written, while length 1200 against 1200 is
  // none, so the 1100 on file stays. The list must hold the values from before the second
  // workstation's change, or its work would be overwritten.
  edit.loaded = {{"PIECES", Value(3.0)}, {"DELIVERED", Value(0.0)}, {"LENGTH", Value(1200.0)}, {"WIDTH", Value(800.0)}};
  set({{"DELIVERED", 2.0}, {"LENGTH", 1100.0}});
  ItemRow row = Row(1, 1, 4, 1200, 800, 40);  // the user changed the pieces only
  didodevo::DELIVERYLIST items;
  didodevo::DELSERV services;
  didodevo::INVOICE header;
  didodevo::CLIENTPARENT client;
  ASSERT_TRUE(header.setOrder("IORDER") && header.seek(Value(100.0)));
  ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
  ASSERT_TRUE(items.setOrder("DELREF") && items.seek(Value(5001.0)));
  edit.rates = kRates;
  const auto res = didodevo::orders::items::ITEMSAVETEMPLATE(items, services, header, &client, {row}, edit);
  ASSERT_TRUE(res.ok) << res.message;
  EXPECT_EQ(column("PIECES"), 4) << "the user's change";
  EXPECT_EQ(column("DELIVERED"), 2) << "another workstation's delivery survives";
  EXPECT_EQ(column("LENGTH"), 1100) << "and its length";
  EXPECT_EQ(column("WASHSTAT"), 40) << "a column the window does not show";
  EXPECT_EQ(column("PSCUTREF"), 3);
  EXPECT_EQ(column("PSTOUGHREF"), 4);
}

// The item counter held past one whole lock wait (the queue of a busy
// time): the item waits its turn on and is saved with its number.
TEST_F(ItemsFolder, AnItemWaitsItsTurnForTheCounterPastOneLockWait) {
  AddOrder(100, kDue);
  // A second handle on the counter takes its record lock and stands for another workstation,
  // although it lives in the same process.
  didodevo::GCP held;
  (void)held.goTop();
  ASSERT_TRUE(pel3dll::TryLock(held, pel3dll::LockKind::kRecord, false));
  const double counter = Counter();
  int pauses = 0;
  // The hook runs at each pause between lock tries and so lets this single thread act as both
  // sides. It lets the counter go five pauses after a full lock wait would have ended; a save that
  // gave up after one wait would fail before that.
  pel3dll::SetLockPause([&](int) {
    if (++pauses == pel3dll::kLockTries + 5) (void)pel3dll::ReleaseTable(held, 0);
  });
  const auto res = Save(100, {Row(1, 1, 1, 1000, 1000, 40)});
  // The hook refers to locals of this test, so it is replaced right after the save and before an
  // assertion can leave the function. Otherwise a later lock wait would call it with those locals
  // gone.
  pel3dll::SetLockPause([](int) {});
  ASSERT_TRUE(res.ok) << res.message;
  EXPECT_GT(pauses, pel3dll::kLockTries) << "waited past one lock wait";
  EXPECT_EQ(Count<didodevo::DELIVERY>(), 1);
  EXPECT_EQ(Counter(), counter + 1);
}

// Another workstation holding any record the save needs: nothing is saved.
TEST_F(ItemsFolder, EachRefusedLockSavesNothing) {
  AddOrder(100, kDue);
  ASSERT_TRUE(Save(100, {Row(1, 1, 1, 1000, 1000, 40)}).ok);  // an item to edit
  // One record the save needs, with a function that locks it from another handle. The flag edit
  // marks the case that must change an existing item, since adding a new item does not need the
  // lock on item 5001.
  struct Holder {
    const char* name;
    std::function<std::unique_ptr<xbase::DataServer>()> hold;
    bool edit;
  };
  // Makes such a function for one table. The table argument serves for its type alone: a new table
  // is made at the call, placed by position and locked. The returned pointer owns the table, so
  // the lock lasts as long as the loop keeps it.
  auto holding = [](auto table, auto position) {
    return [=]() -> std::unique_ptr<xbase::DataServer> {
      auto t = std::make_unique<decltype(table)>();
      position(*t);
      EXPECT_TRUE(pel3dll::TryLock(*t, pel3dll::LockKind::kRecord, false));
      return t;
    };
  };
  const Holder holders[] = {
      {"the client",
       holding(didodevo::CLIENTPARENT(), [](auto& t) { (void)t.setOrder("CLREF"), (void)t.seek(Value(7.0)); }), false},
      {"the order",
       holding(didodevo::INVOICE(), [](auto& t) { (void)t.setOrder("IORDER"), (void)t.seek(Value(100.0)); }), false},
      {"the item number counter", holding(didodevo::GCP(), [](auto& t) { (void)t.goTop(); }), false},
      {"the item edited",
       holding(didodevo::DELIVERY(), [](auto& t) { (void)t.setOrder("DELREF"), (void)t.seek(Value(5001.0)); }), true},
  };
  for (const Holder& h : holders) {
    // Taken before the figures are read and kept until after the checks, so the save meets the
    // lock for its whole length. Reading the counter and the booked value does not need the lock
    // and works while it is held.
    std::unique_ptr<xbase::DataServer> held = h.hold();
    const double counter = Counter();
    const double booked = Booked();
    const int items = Count<didodevo::DELIVERY>();
    ItemWriteRequest req;
    req.services = {Edging(10, 8)};
    didodevo::orders::items::ItemWriteResult res;
    if (h.edit) {
      didodevo::DELIVERYLIST list;
      didodevo::DELSERV services;
      didodevo::INVOICE header;
      didodevo::CLIENTPARENT client;
      ASSERT_TRUE(header.setOrder("IORDER") && header.seek(Value(100.0)));
      ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
      ASSERT_TRUE(list.setOrder("DELREF") && list.seek(Value(5001.0)));
      req.isNew = false;
      req.rates = kRates;
      // The edit asks for 2 pieces where the item has 1, so a write that slipped through would
      // turn the nett from 40 into 80 and show in the check below.
      res = didodevo::orders::items::ITEMSAVETEMPLATE(list, services, header, &client, {Row(1, 1, 2, 1000, 1000, 40)},
                                                      req);
    } else {
      res = Save(100, {Row(1, 1, 1, 1000, 1000, 40)}, req);
    }
    EXPECT_FALSE(res.ok) << h.name;
    EXPECT_FALSE(res.message.empty()) << h.name;
    EXPECT_EQ(Counter(), counter) << h.name;
    EXPECT_EQ(Count<didodevo::DELIVERY>(), items) << h.name;
    // The item saved at the start has no services, so zero is right for all four cases.
    EXPECT_EQ(Count<didodevo::DELSERV>(), 0) << h.name;
    EXPECT_DOUBLE_EQ(Booked(), booked) << h.name;
    EXPECT_DOUBLE_EQ(ItemOf(5001).nett, 40) << h.name << ": the edited item keeps its values";
    // The holder is kept under its general type, because each case locks another table; releasing
    // it goes through the dbServerData part. The lock has to go before the next case, or that save
    // could be refused by the wrong record.
    auto* table = dynamic_cast<peldll::dbServerData*>(held.get());
    ASSERT_NE(table, nullptr);
    (void)pel3dll::ReleaseTable(*table, 0);
  }
}

// A web row comes with a price of its own, here 999, which must not be charged. The three saves
// run from the client's level price to the special price and end with a refusal for credit, all on
// the same order.
TEST_F(ItemsFolder, WebRowsArePricedHereAndHeldToTheCredit) {
  AddOrder(100, kDue);
  ItemRow web = Row(1, 1, 1, 1000, 1000, 999);  // arrives with its own cost and nett
  ItemWriteRequest req;
  req.fromWeb = true;
  auto res = Save(100, {web}, req);
  ASSERT_TRUE(res.ok) << res.message;
  // One square metre at 50, not at the 999 the row came with.
  EXPECT_DOUBLE_EQ(ItemOf(5001).nett, 50) << "cut to size at the client's level 2";

  AddRow<didodevo::SPECIALPRICE>({{"CLIENTREF", 7.0}, {"PRODUCTREF", 1.0}, {"SHEETS", 33.0}});
  res = Save(100, {web}, req);
  ASSERT_TRUE(res.ok) << res.message;
  EXPECT_DOUBLE_EQ(ItemOf(5002).nett, 33) << "the client's special price";

  didodevo::CLIENTPARENT c;
  ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(7.0)));
  // The client's record is locked just for the change of its limit and let go before the next
  // save. Kept longer, the lock itself would refuse the save, and the message would not be the one
  // about credit.
  ASSERT_TRUE(pel3dll::TryLock(c, pel3dll::LockKind::kRecord, false));
  ASSERT_TRUE(c.fieldPut("LIMIT", -1.0));
  ASSERT_TRUE(c.table().commit().ok());
  (void)pel3dll::ReleaseTable(c, 0);
  res = Save(100, {web}, req);
  EXPECT_FALSE(res.ok);
  EXPECT_EQ(res.message, didodevo::orders::items::kCreditRefusedText);
  // The two items saved before stay, and the refused one adds none.
  EXPECT_EQ(Count<didodevo::DELIVERY>(), 2);
  FreshTotals(100);
}

// The web's check counts what the desk's counts: the item's glass and its
// services, decided once on the client as the save holds it.
TEST_F(ItemsFolder, AWebRowsCreditCountsItsServicesAsTheDesksDoes) {
  AddOrder(100, kDue);
  {
    didodevo::CLIENTPARENT c;
    ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(7.0)));
    ASSERT_TRUE(pel3dll::TryLock(c, pel3dll::LockKind::kRecord, false));
    ASSERT_TRUE(c.fieldPut("LIMIT", 70.0));
    ASSERT_TRUE(c.table().commit().ok());
    (void)pel3dll::ReleaseTable(c, 0);
  }
  struct Case {
    const char* name;
    int edges;
    // The refused case comes first, so its counts of items and its booked value can be compared
    // with zero. The second then books 60: the glass at 50 and one metre of edge at 10.
    bool saved;
  } cases[] = {{"glass 50 and edging 40 are past 70", 4, false}, {"glass 50 and edging 10 are within 70", 1, true}};
  for (const Case& c : cases) {
    ItemWriteRequest req;
    req.fromWeb = true;
    req.services = {Edging(10, c.edges)};
    const auto res = Save(100, {Row(1, 1, 1, 1000, 1000, 999)}, req);
    EXPECT_EQ(res.ok, c.saved) << c.name << ": " << res.message;
    if (!c.saved) {
      EXPECT_EQ(res.message, didodevo::orders::items::kCreditRefusedText) << c.name;
      EXPECT_EQ(Count<didodevo::DELIVERY>(), 0) << c.name;
      EXPECT_DOUBLE_EQ(Booked(), 0) << c.name;
    }
  }
  // Just the second case is booked; the refused one has left no part of its debit behind.
  EXPECT_DOUBLE_EQ(Booked(), 60);
}

// The save raises a lineal or area service below the minimum of the item's
// stock type (MINPRICE<n>, in metres or square metres a piece) to it; an each
// service and another type's minimum leave the cost as worked out.
TEST_F(ItemsFolder, AServiceBelowTheMinimumOfTheItemsTypeIsRaisedToIt) {
  AddOrder(100, kDue);
  // The five services differ in their type and in which minimum they carry. The items below are of
  // stock type 1, so MINPRICE1 applies to them and the MINPRICE2 of service 43 does not.
  AddRow<didodevo::SERVICE>({{"SERVICEREF", 40.0},
                             {"TYPE", std::string("LINEAL")},
                             {"PRICING", 3.0},
                             {"STATIONREF", 60.0},
                             {"MINPRICE1", 3.0}});
  AddRow<didodevo::SERVICE>({{"SERVICEREF", 41.0},
                             {"TYPE", std::string("AREA")},
                             {"PRICING", 2.0},
                             {"STATIONREF", 60.0},
                             {"MINPRICE1", 0.5}});
  AddRow<didodevo::SERVICE>({{"SERVICEREF", 42.0},
                             {"TYPE", std::string("EACH")},
                             {"PRICING", 1.0},
                             {"STATIONREF", 60.0},
                             {"MINPRICE1", 5.0}});
  AddRow<didodevo::SERVICE>({{"SERVICEREF", 43.0},
                             {"TYPE", std::string("LINEAL 2")},
                             {"PRICING", 3.0},
                             {"STATIONREF", 60.0},
                             {"MINPRICE2", 3.0}});
  AddRow<didodevo::SERVICE>({{"SERVICEREF", 44.0},
                             {"TYPE", std::string("LINEAL SHORT")},
                             {"PRICING", 3.0},
                             {"STATIONREF", 60.0},
                             {"MINPRICE1", 0.5}});
  struct Case {
    const char* name;
    int64_t service;
    int edges;
    double units;
    double cost;
  } cases[] = {
      // Two pieces of 500 x 400 at 10 a unit; both long edges: 1 m a piece.
      {"lineal below its minimum of 3 m", 40, 4, 0, 60},
      {"lineal above its minimum of 0.5 m", 44, 4, 0, 20},
      {"area of 0.2 m2 below its minimum of 0.5 m2", 41, 0, 0, 10},
      {"each is not raised", 42, 0, 1, 20},
      {"another type's minimum does not count", 43, 4, 0, 20},
  };
  // Each case saves one item into a folder whose counter starts at 5000, so the number looked up
  // goes up by one with each case.
  int64_t delref = 5001;
  for (const Case& c : cases) {
    ServiceRow r;
    r.SERVICEREF = c.service;
    r.SERVCOST = 10;
    r.EDGES = c.edges;
    r.UNITS = c.units;
    r.fixedRate = true;
    ItemWriteRequest req;
    req.services = {r};
    const auto res = Save(100, {Row(1, 1, 2, 500, 400, 40)}, req);
    ASSERT_TRUE(res.ok) << c.name << ": " << res.message;
    const std::vector<Line> lines = LinesOf(delref++);
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_DOUBLE_EQ(lines[0].cost, c.cost) << c.name;
  }
}

// The cases run in order on one order and one folder, and some build on what an earlier one left:
// the percentage needs the order's goods still at 500, and the special price of 1.75 is put into
// the row the case before it added. Take care when moving or inserting a case.
TEST_F(ItemsFolder, ServicesOfTheSaveArePricedByTheirRules) {
  AddOrder(100, kDue, {{"COST", 500.0}});  // goods before the first case
  // Service lines stored under number 900 serve as a template; the last case points its row at
  // them through DELREF.
  AddRow<didodevo::DELSERVSTOCK>({{"DELREF", 900.0},
                                  {"SERVICEREF", 20.0},
                                  {"SERVCOST", 5.0},
                                  {"EDGES", 6.0},
                                  {"ZEROFLAG", true},
                                  {"ALLOWANCE", 2.0}});
  struct Case {
    const char* name;
    std::function<void(ItemRow&, ItemWriteRequest&)> shape;
    double rate, cost, olength, owidth;
  };
  const Case cases[] = {
      {"an order percentage is a percentage of the order's goods",
       [](ItemRow&, ItemWriteRequest& q) {
         ServiceRow h;
         h.SERVICEREF = 23;
         h.UNITS = 1;
         // The rate of 2 is read as a percentage: 2% of the 500 already on the order is 10. The
         // glass of the item being saved is not part of that base.
         q.services = {h};
       },
       2, 10, 0, 0},
      {"a hole count at the looked-up rate", [](ItemRow& r, ItemWriteRequest&) { r.HOLE = 3, r.HOLEREF = 21; }, 2.5, 15,
       0, 0},
      {"a special price of 0.00 is charged as 0.00",
       [](ItemRow& r, ItemWriteRequest&) {
         // The price is 0.00 on a row that exists, which is an agreed price and not a missing one,
         // so the list's 2.50 must not step in.
         AddRow<didodevo::SPECIALSERVICE>({{"CLIENTREF", 7.0}, {"SERVICEREF", 21.0}, {"AN12", 0.0}});
         r.HOLE = 3, r.HOLEREF = 21;
       },
       0, 0, 0, 0},
      {"a special price",
       [](ItemRow& r, ItemWriteRequest&) {
         // Changes the row added by the case above, found by goTop as the first in the table. Six
         // holes at 1.75 then cost 10.50.
         didodevo::SPECIALSERVICE s;
         ASSERT_TRUE(s.goTop());
         ASSERT_TRUE(pel3dll::TryLock(s, pel3dll::LockKind::kRecord, false));
         ASSERT_TRUE(s.fieldPut("AN12", 1.75));
         ASSERT_TRUE(s.table().commit().ok());
         (void)pel3dll::ReleaseTable(s, 0);
         r.HOLE = 3, r.HOLEREF = 21;
       },
       1.75, 10.5, 0, 0},
      {"priced by the template: no rate",
       [](ItemRow& r, ItemWriteRequest&) { r.HOLE = 3, r.HOLEREF = 21, r.LTEMPCOST = true; }, 0, 0, 0, 0},
      {"the template line's services with allowances from the edges",
       [](ItemRow& r, ItemWriteRequest&) { r.DELREF = 900; }, 5, 13, 2, 4},
  };
  double delref = 5000;
  for (const Case& c : cases) {
    ItemRow row = Row(1, 1, 2, 1000, 600, 40);
    // This case's figures are for a single piece; the others are worked out for two.
    if (std::string(c.name).find("template line") != std::string::npos) row.PIECES = 1;
    ItemWriteRequest req;
    c.shape(row, req);
    const auto res = Save(100, {row}, req);
    ASSERT_TRUE(res.ok) << c.name << ": " << res.message;
    // Raised before the search, as the counter starts at 5000 and the first item gets 5001. ItemOf
    // below then uses the same number.
    const std::vector<Line> lines = LinesOf(++delref);
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_DOUBLE_EQ(lines[0].rate, c.rate) << c.name;
    EXPECT_DOUBLE_EQ(lines[0].cost, c.cost) << c.name;
    EXPECT_DOUBLE_EQ(lines[0].olength, c.olength) << c.name;
    EXPECT_DOUBLE_EQ(ItemOf(delref).services, c.cost) << c.name;
  }
}

// A client's special price of a service is read alike on every road that
// prices it: the item's save (the desk's form, the portal and the web
// import all save through it), the client's price of the service (the
// service windows, a partner's answer) and the price list's cell. 0.00 is
// charged as 0.00; only a negative price, or no row, is the list's 2.50.
TEST_F(ItemsFolder, ASpecialServicePriceIsReadAlikeOnEveryRoad) {
  AddOrder(100, kDue);
  struct Case {
    const char* name;
    // NAN stands for a client without a row and is tested with isnan, as it does not compare equal
    // even to itself.
    double special;  // the client's AN12 for holes; NAN: no row
    double rate;
  };
  // The case without a row has to come first: the others put a row into the table, and none of
  // them takes it out again.
  const Case cases[] = {
      {"no row", NAN, 2.5},
      {"no special price (-1)", -1, 2.5},
      {"a free service agreed (0.00)", 0, 0},
      {"a special price (5.00)", 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!std::isnan(c.special)) {
      didodevo::SPECIALSERVICE s;
      // The first price adds the row and the later ones change it, so the client has one special
      // price for holes at a time and no road can pick up an older one.
      if (!s.goTop() || s.eof()) {
        AddRow<didodevo::SPECIALSERVICE>({{"CLIENTREF", 7.0}, {"SERVICEREF", 21.0}, {"AN12", c.special}});
      } else {
        ASSERT_TRUE(pel3dll::TryLock(s, pel3dll::LockKind::kRecord, false));
        ASSERT_TRUE(s.fieldPut("AN12", c.special));
        ASSERT_TRUE(s.table().commit().ok());
        (void)pel3dll::ReleaseTable(s, 0);
      }
    }
    ItemRow row = Row(1, 1, 2, 1000, 600, 40);
    row.HOLE = 3, row.HOLEREF = 21;
    const auto res = Save(100, {row});
    ASSERT_TRUE(res.ok) << res.message;
    ASSERT_FALSE(res.delrefs.empty());
    const std::vector<Line> lines = LinesOf(static_cast<double>(res.delrefs.front()));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].rate, c.rate) << "the item's save";
    // Three holes in two pieces: 2.50 makes 15 and 5.00 makes 30, while the agreed 0.00 leaves the
    // line at 0.
    EXPECT_DOUBLE_EQ(lines[0].cost, runtime::Round(c.rate * 3 * 2, 2));

    didodevo::SPECIALSERVICELOOKUP specials;
    didodevo::SERVICE service;
    ASSERT_TRUE(service.setOrder("SERVREF") && service.seek(Value(21.0)));
    EXPECT_DOUBLE_EQ(
        didodevo::services::ClientServicePrice(specials, service, 7, didodevo::services::GlassKind::kAnnealed, 2, 2),
        c.rate)
        << "the service windows and a partner's answer";
    const double special = specials.SEEKSERVICE(7, 21, "an12");
    // The flag is special >= 0 and not special > 0. That is what keeps 0.00 as a price and lets -1
    // fall back to the list's 2.50.
    EXPECT_DOUBLE_EQ(didodevo::pricing::SpecialServicePrice(special >= 0, special, 2.5, false), c.rate)
        << "the price list";
  }
}

// An item saved on an order whose client another workstation deleted since
// the order's window read it: refused in words, nothing written; the same
// save for a live client goes.
TEST_F(ItemsFolder, AnItemOfAnOrderWhoseClientWasDeletedIsRefusedInWords) {
  AddOrder(100, kDue);
  ASSERT_TRUE(Save(100, {Row(1, 1, 2, 1000, 600, 40)}).ok);
  const double before = Counter();
  // Done from outside this save, after a first one has shown that the client was good. The refusal
  // can then come from the deletion alone.
  DeleteClientElsewhere(7);
  const auto refused = Save(100, {Row(1, 1, 2, 1000, 600, 40)});
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.message, "Client 7 Has Been Deleted");
  EXPECT_EQ(Counter(), before) << "no item number taken";
  EXPECT_TRUE(LinesOf(before + 1).empty()) << "no item written";
}

TEST_F(ItemsFolder, RowsBecomeItemsByTheCopyAndStationRules) {
  AddOrder(100, kDue);
  // Stream 4 brings its own cutting station 41 and toughening station 7, both different from the
  // stock's 40 and the default 12, so the check can tell where a station came from.
  AddRow<didodevo::PSTREAM>({{"STREAMREF", 4.0}, {"CUT", 41.0}, {"TOUGH", 7.0}, {"DESPATCH", 0.0}});
  struct Case {
    const char* name;
    std::function<void(ItemRow&, ItemWriteRequest&)> shape;
    std::function<void(didodevo::DELIVERY&)> check;
  };
  const Case cases[] = {
      {"a stock size keeps the cutting station off the item", [](ItemRow& r, ItemWriteRequest&) { r.SIZEFLAG = true; },
       [](didodevo::DELIVERY& d) {
         EXPECT_TRUE(d.fieldGet("STOCKSIZE").logic());
         // The stock has cutting station 40, as the next case shows, but a piece sold in its stock
         // size is not cut and gets none.
         EXPECT_DOUBLE_EQ(Num(d, "CUTSTAT"), 0);
       }},
      {"the stock's cutting station and the despatch default", [](ItemRow&, ItemWriteRequest&) {},
       [](didodevo::DELIVERY& d) {
         EXPECT_DOUBLE_EQ(Num(d, "CUTSTAT"), 40);
         EXPECT_DOUBLE_EQ(Num(d, "DESSTAT"), 50);
       }},
      {"notes from the writer's argument",
       [](ItemRow& r, ItemWriteRequest& q) {
         // Both places hold a text, so the check shows that the request's notes win over those of
         // the row.
         r.LNOTES = true;
         r.NOTES = "ROW";
         q.notes = "TYPED NOTES";
       },
       [](didodevo::DELIVERY& d) { EXPECT_EQ(runtime::Trim(d.fieldGet("NOTES").text()), "TYPED NOTES"); }},
      {"not cut with an assembly station: the despatch default only",
       [](ItemRow& r, ItemWriteRequest&) {
         r.CUTFLAG = true;
         r.ASSEMSTAT = 70;
       },
       [](didodevo::DELIVERY& d) {
         EXPECT_DOUBLE_EQ(Num(d, "DESSTAT"), 50);
         EXPECT_DOUBLE_EQ(Num(d, "CUTSTAT"), 0);
         EXPECT_DOUBLE_EQ(Num(d, "ASSEMSTAT"), 70);
       }},
      {"a cut tough sheet on a cutting stream takes the stream's toughening",
       [](ItemRow& r, ItemWriteRequest&) {
         r.PRODUCTREF = 2;
         r.NTYPE = 5;
         r.PSCUTREF = 4;
       },
       [](didodevo::DELIVERY& d) {
         EXPECT_DOUBLE_EQ(Num(d, "TOUGHSTAT"), 7);
         EXPECT_DOUBLE_EQ(Num(d, "PSTOUGHREF"), 4);
         // The stream's 41 replaces the stock's cutting station, and its number is carried over
         // from the cutting to the toughening reference.
         EXPECT_DOUBLE_EQ(Num(d, "CUTSTAT"), 41);
       }},
      {"a toughening station on an annealed row never reaches the item",
       [](ItemRow& r, ItemWriteRequest&) { r.TOUGHSTAT = 9; },
       [](didodevo::DELIVERY& d) { EXPECT_DOUBLE_EQ(Num(d, "TOUGHSTAT"), 0); }},
  };
  for (const Case& c : cases) {
    ItemRow row = Row(1, 1, 1, 1000, 1000, 10);
    ItemWriteRequest req;
    // Set before shape runs, so a case could still change it. None does, and the loop checks the 4
    // for each of them.
    req.priority = 4;
    c.shape(row, req);
    const auto res = Save(100, {row}, req);
    ASSERT_TRUE(res.ok) << c.name << ": " << res.message;
    didodevo::DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(double(res.delrefs.front())))) << c.name;
    SCOPED_TRACE(c.name);
    c.check(d);
    EXPECT_DOUBLE_EQ(Num(d, "PRIORITY"), 4);
    EXPECT_DOUBLE_EQ(Num(d, "TRANTYPE"), 3);
  }

  const double counter = Counter();
  // A buffer with no rows is a success that does nothing: no error for the caller and no number
  // used.
  EXPECT_TRUE(Save(100, {}).ok) << "an empty buffer";
  EXPECT_EQ(Counter(), counter);
  // A quote's kind over an order's tables is refused.
  ItemWriteRequest quote;
  quote.kind = didodevo::orders::items::ItemKind::kQuote;
  const auto res = Save(100, {Row(1, 1, 1, 1000, 1000, 10)}, quote);
  EXPECT_FALSE(res.ok);
  EXPECT_EQ(res.message, didodevo::orders::items::kUnsupportedKindText);
}

// A quote line goes into the quote's tables with the quote's number and no
// order fields, schedules or booking; the quote's re-total is part of the
// change, so its refusal leaves no line and no number taken.
TEST_F(ItemsFolder, AQuoteLineIsWrittenIntoTheQuotesTablesWithItsReTotalInTheChange) {
  // The quote's tables are created here because this test needs them beside those of the orders.
  for (const peldll::TableDesc* d : {&didodevo::QINVOICE::Description(), &didodevo::QDELIVERY::Description(),
                                     &didodevo::DELSERVQUOTE::Description()})
    folder_.Create(*d);
  AddRow<didodevo::QINVOICE>({{"QORDER", 300.0}, {"CLIENTREF", 7.0}, {"TOBEDEL", Date::FromYmd(2027, 1, 20)}});
  // Opens the table anew at each call, so it sees what is on file at that moment, and leaves out
  // deleted rows, as a line taken back may remain as one.
  const auto lines = [] {
    didodevo::QDELIVERY t;
    (void)t.setOrder(0);
    std::vector<uint32_t> recs;
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
      if (!t.deleted()) recs.push_back(t.recNo());
    return recs;
  };
  struct Case {
    const char* name;
    bool retotalled;
  };
  // The refused save runs first, while the quote has no lines and a COST of 0. That makes an empty
  // table and an untouched total the proof that all was taken back.
  for (const Case c : {Case{"the re-total refused", false}, Case{"re-totalled", true}}) {
    SCOPED_TRACE(c.name);
    didodevo::QDELIVERY items;
    didodevo::DELSERVQUOTE services;
    didodevo::QINVOICE header;
    didodevo::CLIENTPARENT client;
    ASSERT_TRUE(header.setOrder("QIQORDER") && header.seek(Value(300.0)));
    ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
    const double booked = Num(client, "BOOKED");
    const double counter = Counter();
    ItemWriteRequest req;
    req.kind = didodevo::orders::items::ItemKind::kQuote;
    req.priority = 4;
    req.today = Date::FromYmd(2027, 1, 4);
    bool asked = false;
    // The writer calls this after it has put the new line into its change and before the commit.
    // What the callback puts into the header through the same change is kept or dropped together
    // with the line.
    req.quoteRetotal = [&](pel3dll::ScopedChange& change, peldll::dbServerData&, peldll::dbServerData& written,
                           peldll::dbServerData&) {
      asked = true;
      EXPECT_TRUE(change.holds(written, written.recNo())) << "the new line is in the change";
      if (!c.retotalled) {
        // The callback gives the cause on the change and returns false, and the save must then
        // fail as a whole. The line already in the change goes, and the counter is back where it
        // was.
        change.fail({xbase::Code::kOverflow, "Quote Balance Refused"});
        return false;
      }
      return change.put(header, header.recNo(), "COST", 115.20);
    };
    const auto res =
        didodevo::orders::items::ITEMSAVETEMPLATE(items, services, header, &client, {Row(1, 1, 3, 1200, 800, 40)}, req);
    EXPECT_TRUE(asked);
    EXPECT_EQ(res.ok, c.retotalled) << res.message;
    // Both records are sought again so that the figures compared come from a fresh read after the
    // save.
    ASSERT_TRUE(header.seek(Value(300.0)));
    ASSERT_TRUE(client.seek(Value(7.0)));
    EXPECT_DOUBLE_EQ(Num(client, "BOOKED"), booked) << "a quote books nothing";
    if (!c.retotalled) {
      EXPECT_TRUE(lines().empty());
      EXPECT_EQ(Counter(), counter);
      EXPECT_DOUBLE_EQ(Num(header, "COST"), 0);
      continue;
    }
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(Counter(), counter + 1);
    EXPECT_DOUBLE_EQ(Num(header, "COST"), 115.20);
    didodevo::QDELIVERY line;
    ASSERT_TRUE(line.goTo(lines()[0]));
    EXPECT_DOUBLE_EQ(Num(line, "QORDER"), 300);
    EXPECT_DOUBLE_EQ(Num(line, "TRANTYPE"), 3);
    EXPECT_DOUBLE_EQ(Num(line, "DELREF"), counter + 1);
    EXPECT_DOUBLE_EQ(Num(line, "NETT"), 115.20);  // 2.88 m2 at 40
    EXPECT_DOUBLE_EQ(Num(line, "DEBIT"), 115.20);
    EXPECT_DOUBLE_EQ(Num(line, "PRIORITY"), 0) << "no order fields";
    EXPECT_TRUE(line.fieldGet("CUTSCHED").date().isBlank()) << "no schedule";
    EXPECT_EQ(res.debitChange, 0);
  }
}

// The item form saves within a change of its own: the writer joins it and
// nothing stays unless the form commits. The item number is taken with the
// counter held for the take only, not through the form's change: a form
// abandoned leaves its number unused, never given again.
TEST_F(ItemsFolder, WithinACallersChangeTheCallerCommitsOrNothingStays) {
  AddOrder(100, kDue);
  // The abandoned round comes first and uses up 5001 without leaving an item. The committed round
  // therefore gets 5002, which also shows that the lost number is not given out again.
  for (const bool commit : {false, true}) {
    didodevo::DELIVERYLIST items;
    didodevo::DELSERV services;
    didodevo::INVOICE header;
    didodevo::CLIENTPARENT client;
    ASSERT_TRUE(header.setOrder("IORDER") && header.seek(Value(100.0)));
    ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
    didodevo::orders::items::ItemWriter writer;
    pel3dll::WebScopedChange form;
    // The form holds the order's header in its own change before the writer is called, and the
    // writer has to work under that lock instead of being refused by it.
    ASSERT_NE(form.lock(header, pel3dll::Rank::kHeader), 0u);
    ItemWriteRequest req;
    req.rates = kRates;
    req.services = {Edging(10, 8)};
    const auto res =
        writer.ITEMSAVETEMPLATE(items, services, header, &client, {Row(1, 1, 1, 1000, 1000, 40)}, req, &form);
    ASSERT_TRUE(res.ok) << res.message;
    if (commit) {
      ASSERT_TRUE(form.commit());
    } else {
      form.abandon();
    }
    EXPECT_EQ(Count<didodevo::DELIVERY>(), commit ? 1 : 0) << commit;
    EXPECT_EQ(Count<didodevo::DELSERV>(), commit ? 1 : 0) << commit;
    EXPECT_EQ(Counter(), commit ? 5002 : 5001) << commit;
    // Glass at 40 and 4 m of edge at 10 make 80, and it is booked only when the form commits.
    EXPECT_DOUBLE_EQ(Booked(), commit ? 80 : 0) << commit;
  }
  FreshTotals(100);
}

// A made-up item of a contract goes into the contract's tables: its line
// and component numbered together and linked, each with the contract's
// number and its stock's purchase cost, no line type, production station
// or schedule, the given services priced into the contract's services,
// the balance to the cent and nothing booked. A contract held elsewhere
// takes nothing and uses no number; a contract's kind over an order's
// tables is refused.
TEST_F(ItemsFolder, AContractsMadeUpItemGoesIntoTheContractsTablesWholeAndBooksNothing) {
  for (const peldll::TableDesc* d :
       {&didodevo::JOB::Description(), &didodevo::JOBITEM::Description(), &didodevo::DELSERVJ::Description()})
    folder_.Create(*d);
  AddRow<didodevo::JOB>({{"JOBREF", 31.0}, {"CLIENTREF", 7.0}});
  AddRow<didodevo::STOCK>({{"PRODUCTREF", 5.0},
                           {"TYPE", 3.0},
                           {"PRODTYPE", 2.0},
                           {"PRODUCT", std::string("SHOWER KIT")},
                           {"PURCHASE", 150.0}});
  AddRow<didodevo::STOCK>({{"PRODUCTREF", 6.0},
                           {"TYPE", 1.0},
                           {"PRODTYPE", 1.0},
                           {"THICK", 6.0},
                           {"PRODUCT", std::string("CLEAR FLOAT")},
                           {"STATIONREF", 40.0},
                           {"PURCHASE", 18.4}});
  ItemRow main = Row(5, 3, 2, 1000, 800, 45);  // 1.6 m2 at 45: 72.00
  main.CUTFLAG = true;
  // The row asks for cutting station 40 and the component's stock has one too. The contract's
  // lines must show 0 all the same, so the zero checked below is not just an empty input.
  main.CUTSTAT = 40;
  ItemRow part = Row(6, 1, 2, 1000, 800, 0);
  part.ITEMFLAG = true;
  ItemWriteRequest req;
  req.kind = didodevo::orders::items::ItemKind::kContract;
  req.userId = "ANNE";
  req.services = {Edging(10, 5)};  // 1.8 m of edge x 2 pieces x 10 on each line
  // Opens the contract's tables afresh for each save, so no position or lock is carried from one
  // to the next. goTop is enough to find the contract, as the folder holds one.
  const auto save = [&](const ItemRowBuffer& rows, const ItemWriteRequest& r) {
    didodevo::JOBITEMLIST items;
    didodevo::DELSERVJ services;
    didodevo::JOB contract;
    didodevo::CLIENTPARENT client;
    EXPECT_TRUE(contract.goTop());
    EXPECT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
    return didodevo::orders::items::ITEMSAVETEMPLATE(items, services, contract, &client, rows, r);
  };

  {
    // Held elsewhere: nothing written, no number taken.
    didodevo::JOB other;
    ASSERT_TRUE(other.goTop());
    ASSERT_TRUE(pel3dll::TryLock(other, pel3dll::LockKind::kRecord, false));
    // The lock is given back right after this call, before the checks: the next save must find the
    // contract free.
    const auto held = save({main, part}, req);
    (void)pel3dll::ReleaseTable(other, 0);
    EXPECT_FALSE(held.ok);
    EXPECT_EQ(Count<didodevo::JOBITEM>(), 0);
    EXPECT_EQ(Count<didodevo::DELSERVJ>(), 0);
    EXPECT_EQ(Counter(), 5000);
  }

  const auto res = save({main, part}, req);
  ASSERT_TRUE(res.ok) << res.message;
  EXPECT_EQ(res.delrefs, (std::vector<int64_t>{5001, 5002}));
  EXPECT_EQ(Counter(), 5002);
  struct Expected {
    double delref, delrefa, product, purchase, nett, services, debit;
  };
  // The main line is 72 of glass and 36 of edging, 108 in all. The component has no price of its
  // own but gets the same edging, so its debit is the 36 alone, and its link is the main line's
  // number.
  for (const Expected& e : {Expected{5001, 0, 5, 150, 72, 36, 108}, Expected{5002, 5001, 6, 18.4, 0, 36, 36}}) {
    SCOPED_TRACE(e.delref);
    didodevo::JOBITEM line;
    ASSERT_TRUE(line.setOrder("DELREF") && line.seek(Value(e.delref)));
    EXPECT_DOUBLE_EQ(Num(line, "JOBREF"), 31);
    EXPECT_DOUBLE_EQ(Num(line, "DELREFA"), e.delrefa);
    EXPECT_DOUBLE_EQ(Num(line, "PRODUCTREF"), e.product);
    EXPECT_DOUBLE_EQ(Num(line, "PURCHASE"), e.purchase);
    EXPECT_DOUBLE_EQ(Num(line, "NETT"), e.nett);
    EXPECT_DOUBLE_EQ(Num(line, "SERVICES"), e.services);
    EXPECT_DOUBLE_EQ(Num(line, "DEBIT"), e.debit);
    EXPECT_DOUBLE_EQ(Num(line, "OLENGTH"), 2);
    EXPECT_EQ(runtime::Trim(line.fieldGet("USERID").text()), "ANNE");
    EXPECT_DOUBLE_EQ(Num(line, "TRANTYPE"), 0) << "no line type";
    EXPECT_DOUBLE_EQ(Num(line, "CUTSTAT"), 0) << "no production station";
    EXPECT_DOUBLE_EQ(Num(line, "DESSTAT"), 0);
    EXPECT_DOUBLE_EQ(Num(line, "PRIORITY"), 0);
    EXPECT_TRUE(line.fieldGet("CUTSCHED").date().isBlank()) << "no schedule";
    EXPECT_EQ(line.fieldGet("ITEMFLAG").logic(), e.delrefa != 0);
  }
  didodevo::DELSERVJ lines;
  // This order is searched by text and not by number: the item number written out eight characters
  // wide, as Str gives it.
  ASSERT_TRUE(lines.setOrder("DELSERV") && lines.seek(Value(runtime::Str(5001.0, 8))));
  EXPECT_DOUBLE_EQ(Num(lines, "SERVICEREF"), 20);
  EXPECT_DOUBLE_EQ(Num(lines, "COST"), 36);
  EXPECT_DOUBLE_EQ(Num(lines, "STATIONREF"), 60);
  EXPECT_DOUBLE_EQ(Num(lines, "STATSEQ"), 30);
  EXPECT_EQ(Count<didodevo::DELIVERY>(), 0) << "nothing of it in the order tables";
  EXPECT_DOUBLE_EQ(Booked(), 0) << "a contract books nothing to its client";
  EXPECT_DOUBLE_EQ(res.debitChange, 0);

  AddOrder(100, kDue);
  // The request still has the contract's kind while Save works on an order. The kind has to fit
  // the tables it is used with, and a mismatch is refused with its own message.
  const auto wrongTables = Save(100, {Row(1, 1, 1, 1000, 1000, 10)}, req);
  EXPECT_FALSE(wrongTables.ok);
  EXPECT_EQ(wrongTables.message, didodevo::orders::items::kUnsupportedKindText);
}

}  // namespace item_writer_test
}  // namespace items_testing
