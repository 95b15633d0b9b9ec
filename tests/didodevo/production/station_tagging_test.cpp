// Tagging order items into and out of stations, in whole-item and in piece
// mode, on fixture orders: the movements booked, the counts moved on every
// station the tag touches, the refusals and what they leave.
#include "didodevo/production/station_tagging.h"

#include <gtest/gtest.h>

#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::production {
namespace {

using testing::ProductionFolder;

// The two fixtures add nothing of their own and serve to group the tests. The mode is chosen by
// the second argument of StationTagging: false tags the item as a whole, true tags by pieces.
class WholeItem : public ProductionFolder {};
class PieceMode : public ProductionFolder {};

TEST_F(WholeItem, TwoTagsInMakeOneMovementAndTheItemCompletesOnItsLastPieceOut) {
  AddItem(500, 1001, 2);
  StationTagging furnace(30, false);
  ASSERT_TRUE(furnace.ready());
  EXPECT_EQ(furnace.stationName(), "Furnace");
  // In this mode a quantity of 0 still books one piece: two such calls bring the count in to 2 of
  // 2, and the third is refused because no ordered piece is left to come in.
  EXPECT_TRUE(furnace.TagIn(1001, 0).booked);
  EXPECT_TRUE(furnace.TagIn(1001, 0).booked);
  EXPECT_EQ(Count(30, 1001).records, 1);
  EXPECT_EQ(Count(30, 1001).in, 2);
  EXPECT_FALSE(furnace.TagIn(1001, 0).booked);
  EXPECT_EQ(sink_.shown.back(), "All Items Ordered Have Been Tagged In");

  const TagResult first = furnace.TagOut(1001, 0);
  EXPECT_TRUE(first.booked);
  EXPECT_FALSE(first.completed);
  // The furnace's processed count does not follow single pieces in this mode. It stays at 0 after
  // the first piece out and goes to 2 when the item completes.
  EXPECT_TRUE(ItemNum(1001, "TSPROC") == 0);
  const TagResult last = furnace.TagOut(1001, 0);
  EXPECT_TRUE(last.booked && last.completed);
  EXPECT_EQ(ItemNum(1001, "TSPROC"), 2);
  EXPECT_EQ(ItemNum(1001, "STATCURR"), 40) << "moved on to despatch";
  EXPECT_EQ(ItemNum(1001, "STATNEXT"), 0);
  EXPECT_EQ(Count(30, 1001).out, 2);

  // The number of messages is taken first, so that the refused tag can be shown to tell the user
  // exactly once.
  const size_t boxes = sink_.shown.size();
  const TagResult again = furnace.TagOut(1001, 0);
  EXPECT_FALSE(again.booked || again.completed);
  ASSERT_EQ(sink_.shown.size(), boxes + 1);
  EXPECT_EQ(sink_.shown.back(), "All Items Tagged In Have Been Tagged Out");
}

// An item never tagged into a station that monitors pieces in: nothing is
// booked, so nothing is completed there either.
TEST_F(WholeItem, ATagOutWithNothingTaggedInBooksAndCompletesNothing) {
  // The item still stands at cutting. The tag at the furnace must not move it from 10 or leave a
  // movement record behind.
  AddItem(500, 1001, 1);
  StationTagging furnace(30, false);
  const TagResult r = furnace.TagOut(1001, 0);
  EXPECT_FALSE(r.booked);
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(ItemNum(1001, "TSPROC"), 0);
  EXPECT_EQ(ItemNum(1001, "STATCURR"), 10);
  EXPECT_EQ(Count(30, 1001).records, 0);
}

// The whole-item booking rules by case at the furnace (which monitors
// pieces in), on an item of 2 pieces: i a tag-in, o a tag-out, r a piece
// re-batched. The item completes there only on a booking that leaves no
// piece in and not out.
TEST_F(WholeItem, BookingRulesByCase) {
  const struct {
    const char* steps;
    const char* booked;  // per step: 1 booked, 0 not
    double in, out, rb;
    // Followed through for "io": one of 2 pieces came in and went out, 1 - 1 = 0 are inside, so
    // the item completes at step 2 although its second piece was not tagged. In "iior" 2 in, less
    // 1 out, less 1 re-batched leaves none at step 4. In "ioo" the third step finds nothing inside
    // and is refused.
    int completedAt;  // the step (1-based) that completed it, 0 none
  } cases[] = {
      {"ii", "11", 2, 0, 0, 0},     {"iii", "110", 2, 0, 0, 0}, {"o", "0", 0, 0, 0, 0},
      {"r", "0", 0, 0, 0, 0},       {"io", "11", 1, 1, 0, 2},   {"ir", "11", 1, 0, 1, 2},
      {"iior", "1111", 2, 1, 1, 4}, {"ioo", "110", 1, 1, 0, 2}, {"iiro", "1111", 2, 1, 1, 4},
  };
  double delref = 2000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    ++delref;
    AddItem(delref, delref, 2);
    StationTagging furnace(30, false);
    int completedAt = 0;
    std::string booked;
    for (size_t i = 0; c.steps[i] != '\0'; ++i) {
      const char s = c.steps[i];
      const TagResult r = s == 'i'   ? furnace.TagIn(delref, 1)
                          : s == 'o' ? furnace.TagOut(delref, 1)
                                     : furnace.RebatchOne(delref);
      booked += r.booked ? '1' : '0';
      // Keeps the first step that completed the item, counted from 1, so that 0 can stand for no
      // completion.
      if (r.completed && completedAt == 0) completedAt = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(booked, c.booked);
    const auto m = Count(30, delref);
    EXPECT_EQ(m.in, c.in);
    EXPECT_EQ(m.out, c.out);
    // At most one, not exactly one: the cases that start with a tag-out or a re-batch book nothing
    // and make no record.
    EXPECT_LE(m.records, 1);
    EXPECT_EQ(completedAt, c.completedAt);
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF") && d.seek(runtime::Value(delref)));
    EXPECT_EQ(!d.fieldGet("TOUGHDATE").date().isBlank(), c.completedAt != 0) << "stamped only when completed";
    PRODITEM p;
    // Added up over every record of the item. The item was tagged at the furnace alone, so the
    // station need not be compared.
    double rb = 0;
    for (p.goTop(); !p.eof(); p.skip())
      if (p.fieldGet("DELREF").number() == delref) rb += p.fieldGet("QTYRB").number();
    EXPECT_EQ(rb, c.rb);
  }
}

TEST_F(WholeItem, AStationThatDoesNotMonitorInMakesItsMovementOnTheFirstTagOut) {
  AddItem(500, 1001, 3);
  StationTagging cutting(10, false);
  // The movement made by this first tag-out counts the whole item in, 3, and one piece out. With 3
  // - 1 = 2 pieces still inside, the item is not complete.
  const TagResult r = cutting.TagOut(1001, 0);
  EXPECT_TRUE(r.booked);
  EXPECT_FALSE(r.completed);
  const auto m = Count(10, 1001);
  EXPECT_EQ(m.records, 1);
  EXPECT_EQ(m.in, 3);
  EXPECT_EQ(m.out, 1);
  INVOICE inv;
  ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(runtime::Value(500.0)));
  EXPECT_TRUE(inv.fieldGet("CUTFLAG").logic()) << "the order is in production";
}

// An order delivered and invoiced has no goods left to make: a tag-out of
// its item, whole or in pieces, is refused and books nothing; an order
// invoiced but not delivered (a cash sale) or delivered and not invoiced
// still takes its tags.
TEST_F(WholeItem, AnOrderDeliveredAndInvoicedTakesNoTagOut) {
  const struct {
    bool delivered, invoiced, pieceMode, booked;
  } cases[] = {
      {true, true, false, false}, {true, true, true, false}, {false, true, false, true}, {true, false, false, true}};
  double delref = 3000;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.delivered) + std::to_string(c.invoiced) + std::to_string(c.pieceMode));
    // Item and order share a fresh number, so that the dates set below belong to this case's order
    // alone.
    ++delref;
    AddItem(delref, delref, 2);
    {
      INVOICE inv;
      ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(runtime::Value(delref)) && inv.table().lockRecord());
      // The date is written only if the case asks for it. When it does, a failed write fails the
      // assertion; when it does not, the left side is true and the field is left alone.
      ASSERT_TRUE(!c.delivered || inv.fieldPut("DELDATE", runtime::Date::Today()));
      ASSERT_TRUE(!c.invoiced || inv.fieldPut("PRINTEDI", runtime::Date::Today()));
      ASSERT_TRUE(inv.table().unlock());
    }
    sink_.shown.clear();
    StationTagging cutting(10, c.pieceMode);
    EXPECT_EQ(cutting.TagOut(delref, 1).booked, c.booked);
    EXPECT_EQ(Count(10, delref).records, c.booked ? 1 : 0);
    INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(runtime::Value(delref)));
    // The order's production flag follows the booking: a refused tag must not mark a finished
    // order as in production.
    EXPECT_EQ(inv.fieldGet("CUTFLAG").logic(), c.booked);
    if (!c.booked) {
      EXPECT_EQ(sink_.shown, std::vector<std::string>{"Order Already Invoiced - Cannot Tag"});
    }
  }
}

TEST_F(WholeItem, UnknownReferencesAndAnEmptyScanAreRefused) {
  AddItem(500, 1001, 1);
  StationTagging cutting(10, false);
  // 0 stands for an empty scan and 999 for a reference no item has. Both get the same refusal,
  // once for the tag in and once for the tag out.
  for (double ref : {0.0, 999.0}) {
    sink_.shown.clear();
    EXPECT_FALSE(cutting.TagIn(ref, 1).booked);
    EXPECT_FALSE(cutting.TagOut(ref, 1).booked);
    EXPECT_EQ(sink_.shown, (std::vector<std::string>{"Item Not Found - Cannot Tag", "Item Not Found - Cannot Tag"}));
  }
  EXPECT_EQ(Count(10, 1001).records, 0);
  EXPECT_EQ(Count(10, 0).blank, 0);
}

TEST_F(WholeItem, ASamplingFurnaceTagsOnlyWithASampleOfTheItemsProduct) {
  AddItem(500, 1001, 1);
  {
    STATION s;
    ASSERT_TRUE(s.setOrder("reference") && s.seek(runtime::Value(30.0)) && s.table().lockRecord());
    ASSERT_TRUE(s.fieldPut("TSFLAG", true) && s.fieldPut("TSREF", 0.0));
    ASSERT_TRUE(s.table().commit().ok() && s.table().unlock());
  }
  StationTagging furnace(30, false);
  EXPECT_FALSE(furnace.TagIn(1001, 0).booked);
  EXPECT_EQ(sink_.shown.back(), "Cannot Tag - No Sample Present - Or Stock Mismatch");
  {
    STATION s;
    ASSERT_TRUE(s.setOrder("reference") && s.seek(runtime::Value(30.0)) && s.table().lockRecord());
    // These values are stored after furnace was constructed, and the same object then accepts the
    // tag. If it kept the station's values from its construction, this tag would be refused like
    // the first.
    ASSERT_TRUE(s.fieldPut("TSREF", 5.0) && s.fieldPut("TSPREF", 7.0));
    ASSERT_TRUE(s.table().commit().ok() && s.table().unlock());
  }
  EXPECT_TRUE(furnace.TagIn(1001, 0).booked) << "the sample is read afresh at each tag";
}

TEST_F(WholeItem, TheLastPieceOutAtAServiceStationCompletesTheService) {
  AddItem(500, 1001, 1, true);
  // Neither cutting nor a tag-in comes before this. With one piece, the first tag-out is also the
  // last: it completes the service line and sends the item on to the furnace.
  StationTagging edger(20, false);
  const TagResult r = edger.TagOut(1001, 0);
  EXPECT_TRUE(r.booked && r.completed);
  EXPECT_EQ(ServiceNum(1001, "SSPROC"), 1);
  EXPECT_EQ(ItemNum(1001, "STATCURR"), 30);
}

// Piece mode: the count moves from this station's available into its
// processed, on to the next monitored station's available.
TEST_F(PieceMode, ATagOutMovesTheCountsOnEveryStationItTouches) {
  AddItem(500, 1001, 5);
  StationTagging cutting(10, true);
  // Of the 5 pieces cut, 3 leave available (5 - 3 = 2), enter processed (3) and become available
  // at the furnace (3). The next tag of 2 brings processed to 5 of 5, and that completes the
  // station.
  TagResult r = cutting.TagOut(1001, 3);
  EXPECT_TRUE(r.booked);
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(ItemNum(1001, "CSAVAIL"), 2);
  EXPECT_EQ(ItemNum(1001, "CSPROC"), 3);
  EXPECT_EQ(ItemNum(1001, "TSAVAIL"), 3) << "handed on to the furnace";
  EXPECT_EQ(Count(10, 1001).out, 3);

  r = cutting.TagOut(1001, 2);
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(ItemNum(1001, "CSPROC"), 5);
  EXPECT_EQ(ItemNum(1001, "TSAVAIL"), 5);
  EXPECT_EQ(ItemNum(1001, "STATCURR"), 30);
  EXPECT_EQ(ItemNum(1001, "STATNEXT"), 40);

  StationTagging furnace(30, true);
  EXPECT_TRUE(furnace.TagOut(1001, 5).completed);
  EXPECT_EQ(ItemNum(1001, "TSAVAIL"), 0);
  EXPECT_EQ(ItemNum(1001, "DSAVAIL"), 5);
  EXPECT_EQ(ItemNum(1001, "STATCURR"), 40);

  // Despatch works from the 5 pieces the furnace handed on. It is the end of the route, so its
  // processed count changes but the item's current station does not.
  StationTagging despatch(40, true);
  EXPECT_TRUE(despatch.TagOut(1001, 5).completed);
  EXPECT_EQ(ItemNum(1001, "DSPROC"), 5);
  EXPECT_EQ(ItemNum(1001, "STATCURR"), 40) << "the last station hands nothing on";
}

TEST_F(PieceMode, MoreThanAvailableOrLessThanOneIsRefusedAndChangesNothing) {
  AddItem(500, 1001, 3);
  StationTagging cutting(10, true);
  struct Case {
    int q;
    const char* told;
  } cases[] = {
      {5, "Scan Qty : 5 - Available : 3 - Cannot Scan"},
      {0, "Quantity Must Be 1 Or More - Cannot Tag"},
      {-2, "Quantity Must Be 1 Or More - Cannot Tag"},
  };
  for (const Case& c : cases) {
    sink_.shown.clear();
    EXPECT_FALSE(cutting.TagOut(1001, c.q).booked) << c.q;
    EXPECT_FALSE(cutting.TagIn(1001, c.q).booked) << c.q;
    ASSERT_FALSE(sink_.shown.empty());
    // Compares the first message, which is the tag-out's. The tag-in words its refusal of too many
    // pieces differently, so the second message is left out of the check.
    EXPECT_EQ(sink_.shown.front(), c.told);
  }
  EXPECT_EQ(ItemNum(1001, "CSAVAIL"), 3);
  EXPECT_EQ(ItemNum(1001, "CSPROC"), 0);
  EXPECT_EQ(ItemNum(1001, "TSAVAIL"), 0);
  EXPECT_EQ(Count(10, 1001).records, 0);
}

TEST_F(PieceMode, ATagInRecordsThePiecesAgainstTheAvailableCount) {
  AddItem(500, 1001, 4);
  StationTagging cutting(10, true);
  EXPECT_TRUE(cutting.TagIn(1001, 3).booked);
  EXPECT_EQ(Count(10, 1001).in, 3);
  EXPECT_EQ(ItemNum(1001, "CSAVAIL"), 4) << "a tag-in moves no count";
  // Available is still 4 because the first tag-in took nothing from it, so the refusal names 4 and
  // not what remained after the 3 booked in.
  EXPECT_FALSE(cutting.TagIn(1001, 5).booked);
  EXPECT_EQ(sink_.shown.back(), "Scan Qty : 5Available : 4 - Cannot Scan");
}

TEST_F(PieceMode, AStationNotOnTheRouteBooksNothingAndSaysNothing) {
  AddItem(500, 1001, 2);
  // The item was added without a service, so station 20 is not on its route. The tag ends without
  // a message and without marking the order as in production.
  StationTagging edger(20, true);
  EXPECT_FALSE(edger.TagOut(1001, 1).booked);
  EXPECT_TRUE(sink_.shown.empty());
  INVOICE inv;
  ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(runtime::Value(500.0)));
  EXPECT_FALSE(inv.fieldGet("CUTFLAG").logic());
}

TEST_F(PieceMode, AServiceStationTakesFromTheServiceAndHandsOnToTheFurnace) {
  AddItem(500, 1001, 2, true);
  StationTagging cutting(10, true);
  ASSERT_TRUE(cutting.TagOut(1001, 2).completed);
  EXPECT_EQ(ItemNum(1001, "TSAVAIL"), 2) << "the edger is not monitored: the furnace gets the pieces";
  // The edger works from its own available count, which nothing gave it.
  StationTagging edger(20, true);
  EXPECT_FALSE(edger.TagOut(1001, 1).booked);
  EXPECT_EQ(sink_.shown.back(), "Scan Qty : 1 - Available : 0 - Cannot Scan");
  {
    DELSERV s;
    // The service line is found by the item's reference as text, padded to 8 characters. Its
    // available count is set by hand because cutting passed its pieces to the furnace and left the
    // edger with 0.
    ASSERT_TRUE(s.setOrder("DELSTAT") && s.seek(runtime::Value(runtime::Str(1001, 8)), true));
    ASSERT_TRUE(s.table().lockRecord() && s.fieldPut("SSAVAIL", 2.0) && s.table().commit().ok() && s.table().unlock());
  }
  EXPECT_TRUE(edger.TagOut(1001, 2).completed);
  EXPECT_EQ(ServiceNum(1001, "SSPROC"), 2);
  EXPECT_EQ(ServiceNum(1001, "SSAVAIL"), 0);
  // 2 pieces came from cutting and 2 more from the edger, which hands on to the furnace as well,
  // and 2 + 2 = 4.
  EXPECT_EQ(ItemNum(1001, "TSAVAIL"), 4);
}

}  // namespace
}  // namespace didodevo::production
