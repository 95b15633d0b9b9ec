// The re-batch of pieces of an order item on a fixture folder: the remake
// item with its services and schedule, the re-batch record, the counts,
// and a refused record leaving everything as it was.
#include "didodevo/production/rebatch_item.h"

#include <gtest/gtest.h>

#include "didodevo/data/production/rebatch.h"
#include "didodevo/data/settings/gcp.h"
#include "peldll/tables/data_folder_recovery.h"
#include "platform/xbase/table.h"
#include "tests/didodevo/production/production_fixture.h"
#include "tests/support/crash_points.h"

namespace didodevo::production {
namespace {

using runtime::Date;
using runtime::Value;
using testing::AddTo;

// The metres are shared out by piece: 2.4 metres over 4 pieces are 0.6 for one and 1.8 for three.
// No pieces give 0, so there is no division by zero.
TEST(RebatchRules, RemakeMetresAndToughening) {
  EXPECT_DOUBLE_EQ(RemakeMetres(2.4, 4, 1), 0.6);
  EXPECT_DOUBLE_EQ(RemakeMetres(2.4, 4, 3), 2.4 / 4 * 3);
  EXPECT_EQ(RemakeMetres(2.4, 0, 1), 0) << "an item of no pieces has no metres a piece";
  const struct {
    const char* rule;
    int type;
    double station, remake;
  } cases[] = {
      {"a toughened sheet keeps its station", 5, 30, 30},
      {"a toughened sheet without one takes the default", 5, 0, 31},
      {"any other stock is not toughened", 1, 30, 0},
  };
  // The third argument, 31, is the default station, used only for a type 5 item whose own station
  // is 0. Type 1 gives 0 even though it comes with station 30.
  for (const auto& c : cases) EXPECT_EQ(RemakeToughening(c.type, c.station, 31), c.remake) << c.rule;
}

// One order item, 1001, with 4 pieces and one service, and counters that give 5001 and 71 next.
// The other tests of this file build on these numbers.
class Rebatch : public testing::ProductionFolder {
 protected:
  void SetUp() override {
    ProductionFolder::SetUp();
    for (const peldll::TableDesc* d : {&GCP::Description(), &REBATCH::Description()}) folder_.Create(*d);
    GCP g;
    AddTo(g, {{"DELREF", 5000.0}, {"REBATCH", 70.0}});
    AddItem(500, 1001, 4, true);
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(1001.0)) && d.table().lockRecord());
    // These values carry the expected results: 2.4 metres over 4 pieces make 0.6 a piece, and 0.6
    // at a cost of 50 makes a nett of 30. BLOCKS stands for the fields that are copied unchanged.
    ASSERT_TRUE(d.fieldPut("METRES", 2.4) && d.fieldPut("COST", 50.0) && d.fieldPut("BLOCKS", 3.0));
    ASSERT_TRUE(d.table().commit().ok() && d.table().unlock());
  }
  // Re-batches at station 30 for reason 2, without the last argument of REBATCHITEM, so the
  // station's counts are not part of these tests.
  static RebatchOutcome Run(int quantity) {
    RebatchSettings s;
    s.priority = 1;
    return REBATCHITEM(1001, 30, quantity, 2, s);
  }
  // Takes the table by rvalue reference so that a test can pass a temporary. It walks in record
  // order and skips deleted rows, because an append that was rolled back may stay behind as a
  // deleted row and must not count.
  static int Records(peldll::dbServerData&& t) {
    int n = 0;
    (void)t.setOrder(0);
    for (t.goTop(); !t.eof(); t.skip()) n += t.deleted() ? 0 : 1;
    return n;
  }
};

TEST_F(Rebatch, APieceRemadeIsANewItemAtCuttingWithItsServicesAndRecord) {
  const RebatchOutcome r = Run(1);
  ASSERT_TRUE(r.made);
  EXPECT_EQ(r.rbref, 71);
  EXPECT_EQ(r.remake, 5001);
  // The item keeps its own pieces and only counts the one re-batched, while the remake starts with
  // one piece that is available at cutting.
  EXPECT_EQ(ItemNum(1001, "PIECESRB"), 1);
  EXPECT_EQ(ItemNum(5001, "PIECES"), 1);
  EXPECT_EQ(ItemNum(5001, "CSAVAIL"), 1);
  EXPECT_NEAR(ItemNum(5001, "METRES"), 0.6, 1e-6);
  EXPECT_EQ(ItemNum(5001, "NETT"), 30);
  EXPECT_EQ(ItemNum(5001, "DEBIT"), 30);
  EXPECT_EQ(ItemNum(5001, "ORDER"), 500) << "copied from the item";
  EXPECT_EQ(ItemNum(5001, "BLOCKS"), 3);
  EXPECT_EQ(ItemNum(5001, "REBATCH"), 71);
  EXPECT_EQ(ItemNum(5001, "STATCURR"), 10) << "starts again at cutting";
  EXPECT_EQ(ItemNum(5001, "TOUGHSTAT"), 0) << "not a toughened sheet";
  EXPECT_EQ(ItemNum(5001, "PIECESRB"), 0);
  EXPECT_EQ(ServiceNum(5001, "DELREF"), 5001) << "the service is copied";
  // The copied service is not charged again: its cost is 0, although its required count is set for
  // the one piece.
  EXPECT_EQ(ServiceNum(5001, "COST"), 0);
  EXPECT_EQ(ServiceNum(5001, "SSREQ"), 1) << "and scheduled";
  {
    REBATCH rb;
    (void)rb.setOrder(0);
    // The folder has no other re-batch record, so the first one is the one just made. DELREF is
    // the remake and DELREFRB the item it replaces.
    ASSERT_TRUE(rb.goTop() && !rb.eof());
    EXPECT_EQ(rb.fieldGet("RBREF").number(), 71);
    EXPECT_EQ(rb.fieldGet("DELREF").number(), 5001);
    EXPECT_EQ(rb.fieldGet("DELREFRB").number(), 1001);
    EXPECT_EQ(rb.fieldGet("STATIONREF").number(), 30);
    EXPECT_EQ(rb.fieldGet("RBREASON").number(), 2);
    EXPECT_EQ(rb.fieldGet("RBDATE").date(), Date::Today());
    EXPECT_EQ(runtime::AllTrim(rb.fieldGet("RBTIME").text()).size(), 8u);
  }
  INVOICE inv;
  ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(500.0)));
  // The due date handed back is also the one stored in the order header, so the two may not be
  // worked out separately.
  EXPECT_EQ(inv.fieldGet("ESTDEL").date(), r.due);
  EXPECT_GT(r.due, Date::Today());
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(sink_.shown.empty()) << sink_.shown.front();
}

// A folder whose re-batch counter stands behind its re-batch records (no
// tag on their numbers): the re-batch takes a number none of them holds.
TEST_F(Rebatch, ARebatchTakesANumberNoRecordHolds) {
  {
    REBATCH rb;
    // The counter stands at 70, so the next numbers 71 and 72 are both taken and the re-batch must
    // go on to 73.
    for (double n : {71.0, 72.0}) AddTo(rb, {{"RBREF", n}, {"DELREFRB", 999.0}});
  }
  const RebatchOutcome r = Run(1);
  ASSERT_TRUE(r.made);
  EXPECT_EQ(r.rbref, 73);
  EXPECT_EQ(ItemNum(5001, "REBATCH"), 73);
}

TEST_F(Rebatch, AQuantityOutOfRangeMakesNothing) {
  // With 4 pieces in production the range is 1 to 4, and these values lie just outside it or below
  // zero.
  for (int q : {0, -1, 5}) {
    SCOPED_TRACE(q);
    EXPECT_FALSE(Run(q).made);
  }
  // Taking all 4 is allowed. It leaves 4 - 4 = 0, so even a single piece is refused afterwards,
  // and the table holds just the item and its one remake.
  ASSERT_TRUE(Run(4).made) << "every piece in production";
  EXPECT_FALSE(Run(1).made) << "none left to re-batch";
  EXPECT_EQ(ItemNum(1001, "PIECESRB"), 4);
  EXPECT_EQ(Records(DELIVERY()), 2);
}

// A record another workstation holds, or a counter with no number left:
// no count raised, no blank item or re-batch record, no service copied.
TEST_F(Rebatch, ARefusedRecordLeavesEverythingAsItWas) {
  const struct {
    const char* rule;
    bool holdOrder;
    double rebatchCounter;
  } cases[] = {
      {"the order header held elsewhere", true, 70},
      {"the re-batch counter full", false, 99999999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    {
      GCP g;
      // Sets the counter in both cases, so that neither depends on the case before it. The lock is
      // given back at once, because the re-batch needs this record itself.
      ASSERT_TRUE(g.goTop() && g.table().lockRecord());
      ASSERT_TRUE(g.fieldPut("REBATCH", c.rebatchCounter) && g.table().commit().ok() && g.table().unlock());
    }
    // Stands for the other workstation. It is declared outside the if because its lock must last
    // until the re-batch has been tried.
    INVOICE other;
    if (c.holdOrder) {
      ASSERT_TRUE(other.setOrder("IORDER") && other.seek(Value(500.0)) && other.table().lockRecord());
    }
    sink_.shown.clear();
    EXPECT_FALSE(Run(1).made);
    // The user has to be told in both cases, so a refusal without a message fails as well.
    EXPECT_FALSE(sink_.shown.empty()) << "the refusal is told";
    if (c.holdOrder) {
      ASSERT_TRUE(other.table().unlock());
    }
    EXPECT_EQ(ItemNum(1001, "PIECESRB"), 0);
    // Only the item and its own service are left. A remake or a service copy written before the
    // refusal has to be gone again or marked as deleted.
    EXPECT_EQ(Records(DELIVERY()), 1);
    EXPECT_EQ(Records(REBATCH()), 0);
    EXPECT_EQ(Records(DELSERV()), 1);
  }
}

// A re-batch killed at each of its writes in turn, and then with each write
// refused in turn: put back by the next opening of the folder (or restored
// and told once), the item, the remake, its service, the re-batch record
// and the counter are as before or as after, the pieces re-batched equal a
// fresh count of the remakes' pieces, and every tag checks.
TEST_F(Rebatch, ARebatchKilledOrRefusedAtAnyWriteIsPutBackWhole) {
  // As the program runs: a rolled-back append is a deleted row.
  struct Hidden {
    // Set by an object so that the setting is also put back when an ASSERT leaves the test early.
    Hidden() { xbase::SetDeletedHidden(true); }
    ~Hidden() { xbase::SetDeletedHidden(false); }
  } hidden;
  const std::string data = pel3dll::SetDataPath();
  // Holds for the state before and the state after alike, as everything is compared with the
  // number of remakes found. Without a remake that is 0 pieces, 0 records, 1 service and counter
  // 70; with one remake of one piece it is 1, 1, 2 and 71. A half-done re-batch breaks at least
  // one of these.
  auto sums = [] {
    double remade = 0;
    int remakes = 0;
    DELIVERY d;
    (void)d.setOrder(0);
    for (bool more = d.goTop(); more && !d.eof(); more = d.skip(1))
      if (!d.table().deleted() && d.fieldGet("DELREF").number() != 1001) {
        ++remakes;
        remade += d.fieldGet("PIECES").number();
      }
    EXPECT_EQ(ItemNum(1001, "PIECESRB"), remade) << "re-batched = the remakes' pieces";
    EXPECT_EQ(Records(REBATCH()), remakes) << "one record a remake";
    EXPECT_EQ(Records(DELSERV()), 1 + remakes) << "each remake with its service";
    GCP g;
    ASSERT_TRUE(g.goTop());
    EXPECT_EQ(g.fieldGet("REBATCH").number(), 70 + remakes) << "the counter with the records";
  };
  glass_testing::KillTable t;
  t.folder = data;
  t.op = [] {
    // Drops the message sink for the runs that are killed. The refusal runs further down keep it,
    // because they read the messages from it.
    pel2dll::SetMessageSink(nullptr);
    return Run(1).made;
  };
  // Recovery runs before the check and may not leave anything over, so an empty list is demanded
  // each time.
  t.recover = [&](int) { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
  t.check = sums;
  t.state = [&] { return glass_testing::FolderStateTimeless(data); };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  // Guards the test itself: if hardly any write were reached, the checks would pass without having
  // shown anything.
  EXPECT_GT(run.killed, 10);
  EXPECT_TRUE(run.wholeEachTime());
  sums();

  // Runs on the folder as the kill runs left it. That works because the sums do not expect a fixed
  // number of remakes.
  glass_testing::RefusalTable r;
  r.folder = data;
  r.op = [] { return Run(1).made; };
  r.told = [&] { return sink_.shown; };
  r.recover = [&] { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
  r.check = sums;
  r.state = t.state;
  const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
  // More than half of the writes must really have been refused, or the run would prove little.
  EXPECT_GT(refused.refused, refused.writes / 2);
  EXPECT_GT(refused.kept, 0) << "a restore refused too keeps the journal";
}

// Tagging by piece: the re-batched pieces leave the station's counts in the
// same change as the remake.
TEST_F(Rebatch, ThePiecesLeaveTheStationsCounts) {
  // Holds the counts put on the item before the re-batch, the quantity, and what must be found
  // after it. A null dated means that the date is not checked, while a null told means that no
  // message may appear.
  struct Case {
    const char* rule;
    double station;
    std::vector<testing::Cell> before;
    int q;
    std::vector<std::pair<const char*, double>> after;
    const char* dated;  // the station's date stamped, or nullptr
    const char* told;
  };
  // At the furnace 2 pieces of 4 leave 2 required and 3 - 2 = 1 available; as 2 are already
  // processed, the station is done and dated. With only 1 available, that count stays at 1 and the
  // user is told, but the required count still falls to 2. Cutting and the last station lower only
  // the available count: 4 - 1 = 3 and 2 - 1 = 1.
  const Case cases[] = {
      {"the furnace: required and available down, done",
       30,
       {{"TSREQ", 4.0}, {"TSAVAIL", 3.0}, {"TSPROC", 2.0}},
       2,
       {{"TSREQ", 2}, {"TSAVAIL", 1}},
       "TOUGHDATE",
       nullptr},
      {"too few available: told, required still down",
       30,
       {{"TSREQ", 4.0}, {"TSAVAIL", 1.0}, {"TSPROC", 2.0}},
       2,
       {{"TSREQ", 2}, {"TSAVAIL", 1}},
       nullptr,
       "Scan Qty : 2Available : 1 - Cannot Scan"},
      {"cutting never lowers the pieces", 10, {{"CSAVAIL", 4.0}}, 1, {{"PIECES", 4}, {"CSAVAIL", 3}}, nullptr, nullptr},
      {"the last station keeps its required count",
       40,
       {{"DSREQ", 4.0}, {"DSAVAIL", 2.0}},
       1,
       {{"DSREQ", 4}, {"DSAVAIL", 1}},
       nullptr,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(1001.0)) && d.table().lockRecord());
    // All cases use the same item. Without clearing PIECESRB the first two would use up its 4
    // pieces, and the third would be refused.
    for (const char* f : {"PIECESRB", "TSREQ", "TSAVAIL", "TSPROC", "CSAVAIL", "DSREQ", "DSAVAIL"})
      ASSERT_TRUE(d.fieldPut(f, 0.0));
    // Clears the date, so that today's date found later can only come from this case.
    ASSERT_TRUE(d.fieldPut("TOUGHDATE", Value(Date())));
    for (const testing::Cell& cell : c.before) ASSERT_TRUE(d.fieldPut(cell.column, cell.value));
    ASSERT_TRUE(d.table().commit().ok() && d.table().unlock());
    sink_.shown.clear();
    RebatchSettings s;
    // The last argument, true, makes the re-batch also take the pieces from the station's counts.
    ASSERT_TRUE(REBATCHITEM(1001, c.station, c.q, 1, s, true).made);
    for (const auto& [f, v] : c.after) EXPECT_EQ(ItemNum(1001, f), v) << f;
    if (c.dated != nullptr) {
      DELIVERY check;
      ASSERT_TRUE(check.setOrder("DELREF") && check.seek(Value(1001.0)));
      EXPECT_EQ(check.fieldGet(c.dated).date(), Date::Today());
    }
    EXPECT_EQ(sink_.shown, c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{});
  }
}

// An assembly 2001 of two units with a component stored before it (1999)
// and one after it (2002), both of order 600; 2002 has a service.
class AssemblyRebatch : public Rebatch {
 protected:
  // The base SetUp comes first, as it makes the tables and the counters. Its item 1001 and that
  // item's service stay in the folder and are part of the record counts below.
  void SetUp() override {
    Rebatch::SetUp();
    INVOICE inv;
    AddTo(inv, {{"ORDER", 600.0}, {"TOBEDEL", Date::Today().addDays(30)}});
    DELIVERY d;
    // The nett is the cost times the metres. BLOCKS differs from line to line (1999 gives 9, 2001
    // gives 11), so each copy can be traced to its source. The header has no station or available
    // pieces at cutting; only the other lines do.
    auto line = [&](double delref, double delrefa, double pieces, double metres, double cost, bool header) {
      AddTo(d, {{"ORDER", 600.0},
                {"DELREF", delref},
                {"DELREFA", delrefa},
                {"PIECES", pieces},
                {"METRES", metres},
                {"COST", cost},
                {"NETT", cost * metres},
                {"CUTFLAG", header},
                {"ITEMFLAG", !header},
                {"PRODUCTREF", 7.0},
                {"BLOCKS", delref - 1990},
                {"CUTSTAT", header ? 0.0 : 10.0},
                {"DESSTAT", 40.0},
                {"CSAVAIL", header ? 0.0 : pieces},
                {"DSREQ", pieces}});
    };
    line(1999, 2001, 2, 2.0, 10, false);
    line(2001, 0, 2, 4.0, 40, true);
    line(2002, 2001, 2, 1.0, 30, false);
    line(2003, 0, 2, 1.0, 30, false);  // another line of the order, not a component
    DELSERV s;
    // Only component 2002 has a service, so one service copy is expected for the whole assembly.
    AddTo(s, {{"DELREF", 2002.0}, {"STATIONREF", 20.0}, {"STATSEQ", 2.0}, {"UNITS", 1.0}});
  }
  // Names the header 2001 only; the components have to be found from it. The station is 40 and the
  // reason 3.
  static RebatchOutcome RunAssembly(int quantity) {
    RebatchSettings s;
    s.priority = 1;
    return REBATCHASSEMBLY(2001, 40, quantity, 3, s);
  }
};

TEST_F(AssemblyRebatch, EachLineIsCopiedWithItsOwnReferenceOwnedByTheAssemblysCopy) {
  const RebatchOutcome r = RunAssembly(1);
  ASSERT_TRUE(r.made);
  EXPECT_EQ(r.rbref, 71);
  EXPECT_EQ(r.remake, 5001) << "the assembly's copy";
  // The header takes the first number, then the components follow by reference. For one unit of
  // two the metres are halved and priced by the line's own cost: 4 / 2 = 2 at 40 is 80, 2 / 2 = 1
  // at 10 is 10, and 1 / 2 = 0.5 at 30 is 15.
  const struct {
    double source, copy, owner, metres, nett;
  } lines[] = {
      {2001, 5001, 0, 2.0, 80},     // the header
      {1999, 5002, 5001, 1.0, 10},  // stored before its header, found through its tag
      {2002, 5003, 5001, 0.5, 15},
  };
  for (const auto& l : lines) {
    SCOPED_TRACE(l.source);
    EXPECT_EQ(ItemNum(l.source, "PIECESRB"), 1);
    EXPECT_EQ(ItemNum(l.copy, "PIECES"), 1);
    EXPECT_EQ(ItemNum(l.copy, "DELREFRB"), l.source);
    EXPECT_EQ(ItemNum(l.copy, "DELREFA"), l.owner) << "a component's copy belongs to the assembly's copy";
    EXPECT_NEAR(ItemNum(l.copy, "METRES"), l.metres, 1e-6) << "scaled to the pieces";
    EXPECT_EQ(ItemNum(l.copy, "NETT"), l.nett) << "priced at the line's cost";
    EXPECT_EQ(ItemNum(l.copy, "DEBIT"), l.nett);
    EXPECT_EQ(ItemNum(l.copy, "REBATCH"), 71);
    EXPECT_EQ(ItemNum(l.copy, "BLOCKS"), l.source - 1990);
    EXPECT_EQ(ItemNum(l.copy, "DSREQ"), 1) << "scheduled";
  }
  EXPECT_EQ(ItemNum(2003, "PIECESRB"), 0) << "another line of the order is not touched";
  EXPECT_EQ(ServiceNum(5003, "DELREF"), 5003) << "the component's service goes with its copy";
  EXPECT_EQ(ServiceNum(5003, "COST"), 0);
  // All three copies share re-batch number 71, and the single record names the header and its
  // copy, not the components.
  EXPECT_EQ(Records(REBATCH()), 1) << "one re-batch record for the assembly";
  REBATCH rb;
  ASSERT_TRUE(rb.goTop());
  EXPECT_EQ(rb.fieldGet("DELREF").number(), 5001);
  EXPECT_EQ(rb.fieldGet("DELREFRB").number(), 2001);
  EXPECT_EQ(rb.fieldGet("RBREASON").number(), 3);
  // Five items were there, 1001 and the four lines of order 600, and three copies are added.
  EXPECT_EQ(Records(DELIVERY()), 8);
  EXPECT_GE(ItemNum(5001, "DESSCHED"), 0);
}

// Any one record that cannot be had stops the whole assembly. A lock on component 1999 must also
// keep the header and component 2002 from being changed.
TEST_F(AssemblyRebatch, ARefusedRecordOrQuantityLeavesEveryLineAsItWas) {
  const struct {
    const char* rule;
    double hold;  // the item held elsewhere, 0 none
    bool holdOrder, holdCounters;
    int quantity;
  } cases[] = {
      {"a component held elsewhere", 1999, false, false, 1},
      {"the header held elsewhere", 2001, false, false, 1},
      {"the order header held elsewhere", 0, true, false, 1},
      {"the counters held elsewhere", 0, false, true, 1},
      {"more than the assembly has in production", 0, false, false, 3},
      {"nothing to re-batch", 0, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    // The three tables live until the end of the round, so a lock taken inside an if is still held
    // when the assembly is run.
    DELIVERY other;
    INVOICE order;
    GCP counters;
    if (c.hold != 0) {
      ASSERT_TRUE(other.setOrder("DELREF") && other.seek(Value(c.hold)) && other.table().lockRecord());
    }
    if (c.holdOrder) {
      ASSERT_TRUE(order.setOrder("IORDER") && order.seek(Value(600.0)) && order.table().lockRecord());
    }
    if (c.holdCounters) {
      ASSERT_TRUE(counters.goTop() && counters.table().lockRecord());
    }
    EXPECT_FALSE(RunAssembly(c.quantity).made);
    if (c.hold != 0) {
      // Each lock is released before the checks and before the next case, which would otherwise be
      // refused for the wrong reason.
      ASSERT_TRUE(other.table().unlock());
    }
    if (c.holdOrder) {
      ASSERT_TRUE(order.table().unlock());
    }
    if (c.holdCounters) {
      ASSERT_TRUE(counters.table().unlock());
    }
    for (double line : {1999.0, 2001.0, 2002.0}) EXPECT_EQ(ItemNum(line, "PIECESRB"), 0) << line;
    EXPECT_EQ(Records(DELIVERY()), 5);
    EXPECT_EQ(Records(REBATCH()), 0);
    // The two services are those of item 1001 and component 2002.
    EXPECT_EQ(Records(DELSERV()), 2);
  }
  // Read once after all the cases: none of them sets the counter back, so a number drawn in any of
  // them would show here.
  GCP g;
  ASSERT_TRUE(g.goTop());
  EXPECT_EQ(g.fieldGet("DELREF").number(), 5000) << "no reference drawn";
}

}  // namespace
}  // namespace didodevo::production
