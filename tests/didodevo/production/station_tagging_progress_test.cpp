// What a tag moves beyond the station itself: the item's position on its
// route with the stamps of the stages passed and the automatic tag-in, the
// order's despatch, the bypass catch-up, the assembly counts and the rack
// slots of an assembly's components.
#include <gtest/gtest.h>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/production/rackslot.h"
#include "didodevo/data/production/slots.h"
#include "didodevo/production/station_tagging.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::production {
namespace {

using runtime::Date;
using runtime::Value;
using testing::AddTo;

// Adds station 50, an assembly station that monitors pieces out, the rack
// tables and a client who wants an e-mail when an order is ready.
class Progress : public testing::ProductionFolder {
 protected:
  // The base SetUp runs first because it has to provide folder_ and the STATION table, which the
  // loop below does not create. CLIENT is made by the loop, so opening it any earlier would find
  // no table.
  void SetUp() override {
    ProductionFolder::SetUp();
    for (const peldll::TableDesc* d : {&SLOTS::Description(), &RACKSLOT::Description(), &CLIENT::Description()})
      folder_.Create(*d);
    STATION s;
    AddTo(s, {{"STATIONREF", 50.0},
              {"DESCRIPT", "Assembly"},
              {"STATTYPE", "5"},
              {"STATSEQ", 5.0},
              {"LMOVEMENT", true},
              {"LMONOUT", true}});
    // EMAILRDEL marks the client who wants the ready notice. An order takes part once its
    // CLIENTREF is set to 77, as the despatch test does by hand; the other tests leave the client
    // unused.
    CLIENT c;
    AddTo(c, {{"CLIENTREF", 77.0}, {"EMAILRDEL", true}});
  }
  // Changes columns of an item already in the folder, under a record lock that is released before
  // the tag under test needs the same record. A failed ASSERT leaves this helper and not the
  // calling test, which would then run on with the item unchanged.
  static void SetItem(double delref, std::initializer_list<testing::Cell> cells) {
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(delref)));
    ASSERT_TRUE(d.table().lockRecord());
    for (const testing::Cell& c : cells) ASSERT_TRUE(d.fieldPut(c.column, c.value)) << c.column;
    ASSERT_TRUE(d.table().commit().ok());
    ASSERT_TRUE(d.table().unlock());
  }
  // Opens the table anew at each call, so the value comes from what the tag stored and not from a
  // record the test was still holding. It returns a value, so it has to use EXPECT: gtest's ASSERT
  // macros need a void function.
  static runtime::Value Item(double delref, const char* column) {
    DELIVERY d;
    EXPECT_TRUE(d.setOrder("DELREF") && d.seek(Value(delref))) << delref;
    return d.fieldGet(column);
  }
  static runtime::Value Order(double order, const char* column) {
    INVOICE inv;
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
    return inv.fieldGet(column);
  }
  // An assembly header of units at 50 and its components, each cut at 10
  // and assembled at 50.
  struct Component {
    // The defaults describe a component waiting at cutting station 10 with nothing at assembly
    // yet, so {9001, 2} is enough for that. A case about an uncut component sets cutstat to 0 and
    // statcurr to 50.
    double delref, pieces, asavail = 0, cutstat = 10, statcurr = 10;
  };
  // Components point at their header through DELREFA and carry ITEMFLAG; the header has neither.
  // No furnace is set, so assembly follows cutting on the route. Pieces a unit come from the two
  // counts: a component of 4 pieces under a header of 2 units goes in twice for each unit.
  static void AddAssembly(double order, double header, double units, double asreq,
                          std::initializer_list<Component> components) {
    INVOICE inv;
    AddTo(inv, {{"ORDER", order}});
    DELIVERY d;
    AddTo(d, {{"ORDER", order},
              {"DELREF", header},
              {"PIECES", units},
              {"CUTSTAT", 10.0},
              {"ASSEMSTAT", 50.0},
              {"CSAVAIL", units},
              {"ASREQ", asreq},
              {"STATCURR", 10.0}});
    for (const Component& c : components) {
      AddTo(d, {{"ORDER", order},
                {"DELREF", c.delref},
                {"DELREFA", header},
                {"ITEMFLAG", true},
                {"PIECES", c.pieces},
                {"CUTSTAT", c.cutstat},
                {"ASSEMSTAT", 50.0},
                {"CSAVAIL", c.pieces},
                {"ASREQ", c.pieces},
                {"ASAVAIL", c.asavail},
                {"STATCURR", c.statcurr}});
    }
  }
};

// Whole-item mode with an edging service between cutting and the furnace:
// each completion moves the item on, books it into a station that takes
// arrivals itself, and the last one readies the order for despatch.
TEST_F(Progress, EachCompletionMovesTheItemOnUntilItsOrderIsInDespatch) {
  // One piece with a service, so the route is 10, 20, 30, 40 and a single tag at a station is
  // enough to complete it there.
  AddItem(500, 1001, 1, true);
  StationTagging cutting(10, false), edger(20, false), furnace(30, false);
  ASSERT_TRUE(cutting.TagOut(1001, 1).completed);
  EXPECT_EQ(Item(1001, "STATCURR").number(), 20);
  EXPECT_EQ(Item(1001, "STATNEXT").number(), 30);
  EXPECT_EQ(Item(1001, "STATNEXTNM").number(), 30);
  EXPECT_EQ(ServiceNum(1001, "STATCURR"), 20) << "the service's station is where the item waits";
  EXPECT_EQ(Count(20, 1001).records, 0) << "the edger does not record movements";

  ASSERT_TRUE(edger.TagComplete(1001).completed);
  EXPECT_EQ(Item(1001, "STATCURR").number(), 30);
  EXPECT_EQ(Item(1001, "STATNEXT").number(), 40);
  EXPECT_EQ(ServiceNum(1001, "STATCURR"), 0);
  EXPECT_EQ(Count(30, 1001).in, 1) << "the furnace takes arrivals in itself";
  EXPECT_TRUE(Order(500, "DINDESP").isEmpty());

  ASSERT_TRUE(furnace.TagOut(1001, 1).completed);
  EXPECT_EQ(Item(1001, "STATCURR").number(), 40);
  EXPECT_EQ(Item(1001, "STATNEXT").number(), 0);
  EXPECT_EQ(Item(1001, "RSREQ").number(), 1);
  EXPECT_EQ(Order(500, "DINDESP").date(), Date::Today());
  // The streamed text is built only when the expectation fails, which is when the list has an
  // entry, so front() is not reached on an empty list.
  EXPECT_TRUE(sink_.shown.empty()) << sink_.shown.front();
}

TEST_F(Progress, CompletingLaterStampsTheStagesPassedAndAnItemWithNoPiecesLeftStops) {
  AddItem(500, 1001, 2);
  StationTagging furnace(30, false);
  // The furnace is completed with no tag at cutting before it. The stage passed over must still
  // get its date, and the item moves from the furnace to 40 as if cutting had been tagged.
  ASSERT_TRUE(furnace.TagComplete(1001).completed);
  EXPECT_EQ(Item(1001, "CUTDATE").date(), Date::Today()) << "cutting was passed";
  EXPECT_EQ(Item(1001, "TSPROC").number(), 2);
  EXPECT_EQ(Item(1001, "STATCURR").number(), 40);

  AddItem(501, 1002, 2);
  // Both of the 2 pieces are re-batched, which leaves 2 - 2 = 0 to produce. The completion is
  // accepted, but the item then has no current or next station, no cutting date and nothing in
  // RSREQ.
  SetItem(1002, {{"PIECESRB", 2.0}});
  ASSERT_TRUE(furnace.TagComplete(1002).completed);
  EXPECT_EQ(Item(1002, "STATCURR").number(), 0);
  EXPECT_EQ(Item(1002, "STATNEXTNM").number(), 0);
  EXPECT_TRUE(Item(1002, "CUTDATE").isEmpty()) << "nothing is stamped for an item all re-batched";
  EXPECT_EQ(Item(1002, "RSREQ").number(), 0);

  sink_.shown.clear();
  EXPECT_FALSE(furnace.TagComplete(999).completed);
  EXPECT_EQ(sink_.shown, std::vector<std::string>{"Cannot Locate Item - Not Tagged Complete"});
}

// The hand-on books the item into the next station only when that station
// records movements and takes arrivals itself, and only once: the record
// counts the pieces left to produce but takes every piece in.
TEST_F(Progress, TheNextStationBooksTheItemInItselfOnlyWhenItTakesArrivalsAndOnlyOnce) {
  const struct {
    const char* name;
    // In the second case 10 pieces with 2 re-batched give a record of 10 - 2 = 8 pieces, while its
    // count in is the full 10. In the last case the record made beforehand holds 1 in, and it must
    // still be the one record with 1 in, not 4, after the hand-on.
    double pieces, rebatched;
    bool takesArrivals, bookedAlready;
    int records;
    double recordPieces, in;
  } cases[] = {
      {"one piece", 1, 0, true, false, 1, 1, 1},
      {"two of ten re-batched", 10, 2, true, false, 1, 8, 10},
      {"a station that waits for a tag-in", 3, 0, false, false, 0, 0, 0},
      {"already booked in there", 3, 0, true, true, 1, 3, 1},
  };
  double delref = 3000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The furnace's LMONIN is switched for the case in a scope of its own, so this record is
      // unlocked and closed before the tag reads the station.
      STATION st;
      ASSERT_TRUE(st.setOrder("reference") && st.seek(Value(30.0)) && st.table().lockRecord());
      ASSERT_TRUE(st.fieldPut("LMONIN", c.takesArrivals) && st.table().commit().ok() && st.table().unlock());
    }
    // The same number serves as order and item, which gives each case an order of its own and
    // keeps the records of earlier cases out of its counts.
    ++delref;
    AddItem(delref, delref, c.pieces);
    if (c.rebatched != 0) SetItem(delref, {{"PIECESRB", c.rebatched}});
    if (c.bookedAlready) {
      PRODITEM p;
      AddTo(p, {{"DELREF", delref}, {"STATIONREF", 30.0}, {"PIECES", c.pieces}, {"QTYIN", 1.0}});
    }
    StationTagging cutting(10, false);
    ASSERT_TRUE(cutting.TagComplete(delref).completed);
    ASSERT_EQ(Item(delref, "STATCURR").number(), 30);
    EXPECT_EQ(Count(30, delref).records, c.records);
    EXPECT_EQ(Count(30, delref).in, c.in);
    PRODITEM p;
    // Looks at the furnace's record for this item. In the case that makes no record the loop
    // checks nothing, and the record count above is what proves the result.
    for (p.goTop(); !p.eof(); p.skip()) {
      if (p.fieldGet("DELREF").number() == delref && p.fieldGet("STATIONREF").number() == 30) {
        EXPECT_EQ(p.fieldGet("PIECES").number(), c.recordPieces);
      }
    }
  }
}

// Piece mode: the order goes into despatch when its last item reaches its
// despatch station; an item with no production pieces holds nothing up.
TEST_F(Progress, ThePieceThatBringsTheLastItemToDespatchPutsTheOrderInDespatch) {
  AddItem(500, 1001, 2);
  {
    DELIVERY d;
    // Item 1002 has its one piece re-batched and no current station. If it were counted as still
    // in production, the order could not reach despatch in this test.
    AddTo(d, {{"ORDER", 500.0}, {"DELREF", 1002.0}, {"PIECES", 1.0}, {"PIECESRB", 1.0}, {"DESSTAT", 40.0}});
    AddTo(d, {{"ORDER", 500.0},
              {"DELREF", 1003.0},
              {"PIECES", 1.0},
              {"CUTSTAT", 10.0},
              {"DESSTAT", 40.0},
              {"CSAVAIL", 1.0},
              {"DSREQ", 1.0},
              {"STATCURR", 10.0}});
    INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(500.0)));
    ASSERT_TRUE(inv.table().lockRecord());
    // Without a client on the order there would be nobody to want the notice, and the EMAILFLAG
    // check further down would have nothing to find.
    ASSERT_TRUE(inv.fieldPut("CLIENTREF", Value(77.0)));
    ASSERT_TRUE(inv.table().commit().ok());
    ASSERT_TRUE(inv.table().unlock());
  }
  StationTagging cutting(10, true), furnace(30, true);
  ASSERT_TRUE(cutting.TagOut(1001, 2).completed);
  ASSERT_TRUE(furnace.TagOut(1001, 2).completed);
  EXPECT_EQ(Item(1001, "STATCURR").number(), 40);
  EXPECT_TRUE(Order(500, "DINDESP").isEmpty()) << "1003 is still at cutting";
  // Item 1003 has no furnace on its route, so its piece goes from cutting straight to 40. Item
  // 1001 is there already and 1002 has nothing left to make, so this tag is the one that dates the
  // order.
  ASSERT_TRUE(cutting.TagOut(1003, 1).completed);
  EXPECT_EQ(Item(1003, "STATCURR").number(), 40);
  EXPECT_EQ(Item(1003, "DSAVAIL").number(), 1);
  EXPECT_EQ(Order(500, "DINDESP").date(), Date::Today());
  // EMAILFLAG is tested bit by bit: the mask picks out the value 4, and other bits in the flag do
  // not disturb the check.
  EXPECT_EQ(static_cast<int64_t>(Order(500, "EMAILFLAG").number()) & 4, 4) << "the client's ready notice";

  StationTagging despatch(40, true);
  EXPECT_TRUE(despatch.TagOut(1003, 1).booked) << "the last station books its counts only";
  EXPECT_EQ(Item(1003, "DSPROC").number(), 1);
  EXPECT_EQ(Item(1003, "STATCURR").number(), 40);
}

TEST_F(Progress, ABypassCountsWhatIsNotProcessedAndEarlierStationsCatchUpFromTheirOwnCounts) {
  struct Case {
    const char* rule;
    bool bypass;
    // Worked through for the last case: 4 pieces are tagged at the furnace while cutting has 1
    // available and 3 processed. Processed would be 3 + 4 = 7 and stops at the 4 pieces of the
    // item, available stops at 0, and reaching 4 of 4 dates the cutting. In the second case 2 of 4
    // leaves it undated.
    double csavail, csproc;  // cutting before the tag (4 pieces)
    int q;
    bool booked;
    double tsproc, csavailAfter, csprocAfter;
    bool cutDated;
  };
  const Case cases[] = {
      {"without leave the furnace's own count (0) decides", false, 4, 0, 2, false, 0, 4, 0, false},
      {"with leave cutting catches up", true, 4, 0, 2, true, 2, 2, 2, false},
      {"cutting takes from its own available count", true, 3, 1, 2, true, 2, 1, 3, false},
      {"cutting capped at the pieces and dated", true, 1, 3, 4, true, 4, 0, 4, true},
  };
  double ref = 2000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    ++ref;
    AddItem(600, ref, 4);
    SetItem(ref, {{"CSAVAIL", c.csavail}, {"CSPROC", c.csproc}});
    sink_.shown.clear();
    StationTagging furnace(30, true);
    furnace.setBypass(c.bypass);
    EXPECT_EQ(furnace.TagOut(ref, c.q).booked, c.booked);
    if (!c.booked) {
      // The quantities are written into the expected text, so it fits the one refused case, with 2
      // scanned and 0 at the furnace. Another refused case would need its own text.
      EXPECT_EQ(sink_.shown, std::vector<std::string>{"Scan Qty : 2 - Available : 0 - Cannot Scan"});
    }
    EXPECT_EQ(Item(ref, "TSPROC").number(), c.tsproc);
    EXPECT_EQ(Item(ref, "CSAVAIL").number(), c.csavailAfter);
    EXPECT_EQ(Item(ref, "CSPROC").number(), c.csprocAfter);
    EXPECT_EQ(!Item(ref, "CUTDATE").isEmpty(), c.cutDated);
  }
}

// The assemblies a header has available when components reach assembly:
// the fewest whole units its components allow, within what is still open.
TEST_F(Progress, AssembliesAvailableAreTheFewestWholeUnitsTheComponentsAllow) {
  struct Case {
    const char* rule;
    double units, asreq, asproc;
    // The tagged component has 20 pieces for 10 units, so 2 a unit. With 5 at assembly and 2 cut
    // now it has 7, enough for 3 whole units. Another component of 1 a unit with 4 there allows 4,
    // and the smaller number, 3, is the result. With 8 of 10 assembled, 2 are still open and cap
    // it at 2.
    std::vector<Component> others;  // besides the component tagged (20 pieces, 5 at assembly, 2 cut now)
    double expected;
  };
  const Case cases[] = {
      {"2 a unit with 7, and 4 of 1 a unit: 3", 10, 10, 0, {{0, 10, 4}}, 3},
      {"a component of one a unit counts piece for unit", 10, 10, 0, {{0, 10, 2}}, 2},
      {"none of a component yet: none", 10, 10, 0, {{0, 10, 0}}, 0},
      {"uncut at assembly counts what is still required", 10, 10, 0, {{0, 10, 0, 0, 50}}, 3},
      {"never more than still open", 10, 10, 8, {{0, 10, 4}}, 2},
      {"a header of no units makes none", 0, 10, 0, {{0, 10, 4}}, 0},
  };
  double order = 700;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    ++order;
    // References are derived from the order so that the cases do not meet: order 701 has header
    // 7010, the tagged component 7011 and the next one 7012.
    const double header = order * 10, tagged = header + 1;
    std::vector<Component> all{{tagged, 20, 5}};
    double n = tagged;
    // Taken by value because the reference is filled in here; the case table leaves it at 0.
    for (Component o : c.others) {
      o.delref = ++n;
      all.push_back(o);
    }
    {
      INVOICE inv;
      AddTo(inv, {{"ORDER", order}});
      DELIVERY d;
      // The rows are written out here because a case sets ASPROC on the header, which AddAssembly
      // does not take.
      AddTo(d, {{"ORDER", order},
                {"DELREF", header},
                {"PIECES", c.units},
                {"ASSEMSTAT", 50.0},
                {"ASREQ", c.asreq},
                {"ASPROC", c.asproc}});
      for (const Component& o : all) {
        AddTo(d, {{"ORDER", order},
                  {"DELREF", o.delref},
                  {"DELREFA", header},
                  {"ITEMFLAG", true},
                  {"PIECES", o.pieces},
                  {"CUTSTAT", o.cutstat},
                  {"ASSEMSTAT", 50.0},
                  {"CSAVAIL", o.pieces},
                  {"ASREQ", o.pieces},
                  {"ASAVAIL", o.asavail},
                  {"STATCURR", o.statcurr}});
      }
    }
    StationTagging cutting(10, true);
    ASSERT_TRUE(cutting.TagOut(tagged, 2).booked) << (sink_.shown.empty() ? "" : sink_.shown.back());
    EXPECT_EQ(Item(tagged, "ASAVAIL").number(), 7);
    EXPECT_EQ(Item(header, "ASAVAIL").number(), c.expected);
  }
  EXPECT_TRUE(sink_.shown.empty()) << sink_.shown.front();
}

TEST_F(Progress, AComponentWithoutItsHeaderIsToldAndStillBooked) {
  AddItem(800, 8001, 2);
  // Turns an ordinary item into a component of header 8000, which is not in the folder. Clearing
  // the furnace and despatch makes assembly its next station, so the cutting tag has to look for
  // the header.
  SetItem(8001, {{"DELREFA", 8000.0}, {"ITEMFLAG", true}, {"ASSEMSTAT", 50.0}, {"TOUGHSTAT", 0.0}, {"DESSTAT", 0.0}});
  StationTagging cutting(10, true);
  EXPECT_TRUE(cutting.TagOut(8001, 1).booked);
  EXPECT_EQ(sink_.shown, std::vector<std::string>{"Cannot Find Header Record - Item 8001 Belongs To 8000"});
  EXPECT_EQ(Item(8001, "ASAVAIL").number(), 1);
}

// An assembly's own pieces reaching assembly use its components' pieces:
// those of one piece a unit too; the piece that completes it uses them all.
TEST_F(Progress, AnAssemblyReachingAssemblyUsesItsComponents) {
  // For 2 units, 9001 is used once a unit and the other two twice. The first unit takes 1 of the 2
  // pieces of 9001 and 2 of the 4 of 9002; 9003 has none at assembly and is left alone.
  AddAssembly(900, 9000, 2, 2, {{9001, 2, 2}, {9002, 4, 4}, {9003, 4, 0}});
  StationTagging cutting(10, true);
  ASSERT_TRUE(cutting.TagOut(9000, 1).booked);
  EXPECT_EQ(Item(9001, "ASAVAIL").number(), 1);
  EXPECT_EQ(Item(9001, "ASPROC").number(), 1);
  EXPECT_EQ(Item(9002, "ASAVAIL").number(), 2);
  EXPECT_EQ(Item(9002, "ASPROC").number(), 2);
  EXPECT_EQ(Item(9003, "ASPROC").number(), 0) << "nothing available, nothing used";
  // The second piece completes the header at cutting. That uses up the components whatever they
  // had available: 9003 goes from 0 processed to its full 4, and all three are dated.
  ASSERT_TRUE(cutting.TagOut(9000, 1).completed);
  for (double c : {9001.0, 9002.0, 9003.0}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(Item(c, "ASAVAIL").number(), 0);
    EXPECT_EQ(Item(c, "ASPROC").number(), Item(c, "ASREQ").number());
    EXPECT_EQ(Item(c, "ASSEMDATE").date(), Date::Today());
  }
}

// Pieces of an assembly booked out free up to that many rack slots of each
// component, earliest first; a refused booking frees none.
TEST_F(Progress, BookedPiecesOfAnAssemblyFreeItsComponentsSlots) {
  struct Case {
    const char* rule;
    int q;
    bool booked;
    // Each component holds 3 slot rows, one of them for a piece already taken out, so 2 can still
    // be freed. Booking 3 units therefore frees 2 of each, and a booking of 9 against 3 available
    // is refused.
    int freedEach;
  };
  const Case cases[] = {
      {"two pieces free two slots of each", 2, true, 2},
      {"more than the slots held frees what is held", 3, true, 2},
      {"a refused booking frees nothing", 9, false, 0},
  };
  double order = 950;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    ++order;
    const double header = order * 10;
    AddAssembly(order, header, 3, 3, {{header + 1, 3}, {header + 2, 3}});
    // Slot numbers start above order * 100, so order 951 has slots 95101 to 95106. The count of
    // freed slots relies on this range, because the rows of earlier cases stay in the table.
    double piece = order * 100;
    {
      SLOTS slotRows;
      RACKSLOT lines;
      for (double comp : {header + 1, header + 2}) {
        // Three pieces put in slots; the first was taken out already.
        for (int i = 0; i < 3; ++i) {
          ++piece;
          // SLOTREF and ITEMNUMBER take the same number, and the RACKSLOT line repeats it as
          // ITEMREF, which ties a slot to its line.
          AddTo(slotRows, {{"SLOTREF", piece}, {"ITEMNUMBER", piece}, {"DELREF", comp}, {"DELREFA", header}});
          if (i == 0) {
            AddTo(lines, {{"DELREF", comp}, {"ITEMREF", piece}, {"TAGGED", Date::Today()}});
          } else {
            AddTo(lines, {{"DELREF", comp}, {"ITEMREF", piece}});
          }
        }
      }
    }
    StationTagging cutting(10, true);
    EXPECT_EQ(cutting.TagOut(header, c.q).booked, c.booked);
    int freed = 0;
    SLOTS s;
    for (s.goTop(); !s.eof(); s.skip()) {
      const double ref = s.fieldGet("SLOTREF").number();
      // A freed slot keeps its row and has its DELREF set to 0. The range keeps the count to the
      // slots of this case.
      if (ref > order * 100 && ref <= piece && s.fieldGet("DELREF").number() == 0) ++freed;
    }
    EXPECT_EQ(freed, 2 * c.freedEach) << "slots of both components";
    for (double comp : {header + 1, header + 2}) {
      int dated = 0;
      RACKSLOT r;
      for (r.goTop(); !r.eof(); r.skip()) {
        if (r.fieldGet("DELREF").number() == comp && !r.fieldGet("TAGGED").isEmpty()) ++dated;
      }
      // The 1 is the line that was dated when it was added; a slot freed by the tag dates one
      // more, so two freed slots make 3.
      EXPECT_EQ(dated, 1 + c.freedEach) << comp;
    }
  }
}

}  // namespace
}  // namespace didodevo::production
