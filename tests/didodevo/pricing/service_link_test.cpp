// Attaching a service to an item on minimal item, header, client and line
// tables: the line and the item's allowances and totals written together,
// or nothing when a lock is refused; the arris fitting of the minimum
// toughened line; the comments and the re-pricing rule.
#include "didodevo/pricing/windows/service_link.h"

#include <gtest/gtest.h>

#include "helpers/pel2dll/scoped_change.h"

#include "helpers/pel3dll/record_lock.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/pricing/pricing_fixture.h"

namespace didodevo::pricing {
namespace {

using namespace pricing_testing;

// Both results are compared padded to 50 characters, so every expected text goes through PadR
// first. The strings in a row are the service's comment, its second comment and the edge text,
// then the two lines wanted.
TEST(ServiceLink, EdgeAndUnitsComments) {
  const struct {
    const char* name;
    std::string comment, comment2, edge;
    std::string first, second;
  } cases[] = {
      {"edge text after the comment", "Arris", "", "2 Long Edges", "Arris - 2 Long Edges", ""},
      {"blank edge text keeps the service's", "Arris", "Two", "", "Arris", "Two"},
      {"too long goes to the second", std::string(40, 'x'), "Note", "All Edges", std::string(40, 'x'),
       "Note - All Edges"},
      // 47 - 9 = 38: a comment of 37 still takes it, 38 does not.
      {"just fits", std::string(37, 'y'), "", "All Edges", std::string(37, 'y') + " - All Edges", ""},
      {"exactly at the limit", std::string(38, 'y'), "", "All Edges", std::string(38, 'y'), " - All Edges"},
  };
  // In the last two rows " - All Edges" adds 12 characters: 37 + 12 = 49 stays on the first line,
  // while 38 + 12 = 50 moves to the second although it would just fill 50. An empty second comment
  // still gets the separator, hence the leading " - ".
  for (const auto& c : cases) {
    const LineComments got = EdgeComments(c.comment, c.comment2, c.edge);
    EXPECT_EQ(got.first, runtime::PadR(c.first, 50)) << c.name;
    EXPECT_EQ(got.second, runtime::PadR(c.second, 50)) << c.name;
  }
  // A second edge choice replaces the first's text; it never piles up.
  const LineComments once = EdgeComments("Arris", "", "1 Short Edge");
  // The second call starts again from the service's own "Arris", not from the text the first call
  // built; passing the built text back in would be a different case, which RecutComment covers
  // below.
  const LineComments twice = EdgeComments("Arris", "", "All Edges");
  EXPECT_EQ(runtime::AllTrim(once.first), "Arris - 1 Short Edge");
  EXPECT_EQ(runtime::AllTrim(twice.first), "Arris - All Edges");
  // The units are cut to a whole number, not rounded: 3.7 gives 3. At 0.4 the whole number is 0,
  // so the typed text comes back as it was, without padding.
  EXPECT_EQ(runtime::AllTrim(UnitsComment(3, "Holes", "x")), "3 x Holes");
  EXPECT_EQ(runtime::AllTrim(UnitsComment(3.7, "Holes", "x")), "3 x Holes");
  EXPECT_EQ(UnitsComment(0.4, "Holes", "as typed"), "as typed");
  // "2 x " and 60 letters make 64 characters, cut to the 50 that a comment holds.
  EXPECT_EQ(UnitsComment(2, std::string(60, 'z'), "").size(), 50u);
}

// Small rules of the link, each checked on plain values with no tables open.
TEST(ServiceLink, RecutCommentAndMinimumBands) {
  // The edge phrase inside the comment is replaced and the words before it stay, with or without a
  // dash. When there is no phrase to replace, as in "Arris" with "Short", the new text is put
  // straight on the end with no space.
  EXPECT_EQ(runtime::AllTrim(RecutComment("Arris All Non Processed Edges", "2 Long + 1 Short")),
            "Arris 2 Long + 1 Short");
  EXPECT_EQ(runtime::AllTrim(RecutComment("Arris - All Edges", "1 Short Edge")), "Arris - 1 Short Edge");
  EXPECT_EQ(runtime::AllTrim(RecutComment("Arris", "Short")), "ArrisShort");
  EXPECT_EQ(RecutComment("Short", "1 Short Edge"), "Short") << "already the edge text";
  // The first number of each pair is the band's minimum toughened service. Bands count from 1, so
  // band 2 here is service 12.
  const Bands bands{{{11, 7}, {12, 13}, {13, 19}, {14, 25}, {15, 25}}};
  // The service comes back only when it is the one its own band names: 12 matches band 2 but not
  // band 3. Bands 0 and 6 lie outside the five pairs and give 0 instead of reading past them.
  EXPECT_EQ(BANDMINTOUGHSERVICE(12, 2, bands), 12);
  EXPECT_EQ(BANDMINTOUGHSERVICE(12, 3, bands), 0);
  EXPECT_EQ(BANDMINTOUGHSERVICE(11, 0, bands), 0);
  EXPECT_EQ(BANDMINTOUGHSERVICE(15, 6, bands), 0);
  // The second argument wins only when the flag is set and it is not 0; otherwise the third is
  // used.
  EXPECT_EQ(ItemStation(true, 7, 3), 7);
  EXPECT_EQ(ItemStation(true, 0, 3), 3);
  EXPECT_EQ(ItemStation(false, 7, 3), 3);
  // The line is re-priced only with the first flag set and the second clear.
  EXPECT_TRUE(RepriceWebLine(true, false));
  EXPECT_FALSE(RepriceWebLine(true, true));
  EXPECT_FALSE(RepriceWebLine(false, false));
}

// Checks the cost and the units together, because a method may replace the units it was given: the
// flat and percentage rows pass 0 and get 1 back.
TEST(ServiceLink, RepricingRunsTheFormsRule) {
  // An item of 4 pieces, 1000 x 600.
  RepriceInput in{.pieces = 4, .length = 1000, .width = 600, .allowance = 3};
  const struct {
    const char* name;
    int method;
    double rate, units, minimum;
    double cost, wantUnits;
  } cases[] = {
      {"each keeps the line's units", kEach, 5, 3, 0, 60, 3},
      {"flat per item is one unit once", kFlatPerItem, 40, 0, 0, 40, 1},
      {"area of one piece by the pieces", kArea, 10, 0, 0, 24, 0.6},
      {"area raised to the minimum", kArea, 10, 0, 1, 40, 1},
      {"lineal by the edge rule", kLineal, 2, 0, 0, 25.6, 3.2},
      {"nett percentage", kItemPercentageNett, 10, 0, 0, 20, 1},
      {"nett percentage minimum", kItemPercentageNett, 10, 0, 30, 30, 1},
  };
  // Worked from 4 pieces of 1000 x 600: each 5 x 3 x 4 = 60; area 1.0 x 0.6 = 0.6 m2, 10 x 0.6 x 4
  // = 24; with a minimum of 1 the units are raised before pricing, 10 x 1 x 4 = 40; lineal 2 x
  // (1.0 + 0.6) = 3.2 m, 2 x 3.2 x 4 = 25.6. The flat 40 is not multiplied by the pieces.
  for (const auto& c : cases) {
    in.method = c.method;
    in.rate = c.rate;
    in.units = c.units;
    in.minimum = c.minimum;
    // 10 per cent of 200 is 20. For this method the minimum is an amount of money, so 30 replaces
    // the 20; for area it is a number of units.
    in.itemNett = 200;
    const RepricedLine got = RepriceServiceLine(in);
    EXPECT_DOUBLE_EQ(got.cost.cost, c.cost) << c.name;
    EXPECT_DOUBLE_EQ(got.cost.units, c.wantUnits) << c.name;
  }
  // Edge choice 6 is two long and one short. At 3 mm an edge, the short edge adds 3 to the length
  // and the two long edges add 6 to the width. The rate and minimum are left over from the last
  // row, so only the allowances are checked.
  in.method = kLineal;
  in.edges = 6;
  const RepricedLine lineal = RepriceServiceLine(in);
  EXPECT_EQ(lineal.edges.lengthAllowance, 3);
  EXPECT_EQ(lineal.edges.widthAllowance, 6);
}

// Minimal tables of the order side, by the columns the link reads.
class LinkTables : public ::testing::Test {
 protected:
  // The tables must exist in the folder before they are opened. The item starts with no services,
  // so its DEBIT equals its NETT, and the order's COST equals that DEBIT; the tests below count on
  // those three agreeing.
  void SetUp() override {
    windows_testing::App();
    CreateOrderTables(folder_);
    for (auto* t : {&lines_, &item_, &header_, &client_}) t->reset(new xbase::Table);
    ASSERT_TRUE(lines_->open(folder_.path() + "DELSERV.DBF").ok());
    ASSERT_TRUE(item_->open(folder_.path() + "DELIVERY.DBF").ok());
    ASSERT_TRUE(header_->open(folder_.path() + "INVOICE.DBF").ok());
    ASSERT_TRUE(client_->open(folder_.path() + "CLIENT.DBF").ok());
    AddRow(*item_, {{"DELREF", 501.0},
                    {"LENGTH", 1000.0},
                    {"WIDTH", 600.0},
                    {"PIECES", 2.0},
                    {"NETT", 200.0},
                    {"DEBIT", 200.0},
                    {"PRIORITY", 3.0},
                    {"TOUGHSTAT", 4.0}});
    AddRow(*header_, {{"ORDER", 77.0}, {"COST", 200.0}});
    AddRow(*client_, {{"CLIENTREF", 9.0}});
    // A save is given tables and no record numbers for the item, the order and the client, so each
    // must stand on its row beforehand.
    item_->goTo(1);
    header_->goTo(1);
    client_->goTo(1);
  }
  // The hooks as the order side would give them: a re-total that sums the
  // item's debit into the header while everything is held.
  LinkHooks Hooks() {
    // The hooks hold a pointer to the fixture and must not outlive the test. They read creditOk
    // when called, not when built.
    LinkHooks h;
    h.creditCheck = [this](double change) {
      // The amount is noted before the answer is given, so a refused check is recorded too.
      checked.push_back(change);
      return creditOk;
    };
    h.book = [this](double change) {
      booked.push_back(change);
      return true;
    };
    // The order side moves the account by the new value and says so.
    h.retotal = [this](pel3dll::ScopedChange& change) {
      // With one item on the order, its DEBIT is the whole order total. The new DEBIT must already
      // be in the item's record when this runs; a failed write skips the vouch and returns false.
      return header_->fieldPut("COST", Num(*item_, "DEBIT")) &&
             change.vouch(*header_, header_->recNo(), Num(*item_, "DEBIT"));
    };
    return h;
  }
  // Opens the file again through its own table, so the value is what was written to the file and
  // not what the test's open tables still hold.
  double Fresh(const char* file, uint32_t rec, const char* column) {
    xbase::Table t;
    EXPECT_TRUE(t.open(folder_.path() + file).ok());
    t.goTo(rec);
    return Num(t, column);
  }

  // Declared before the tables, so it is destroyed after them and they never outlive their folder.
  didodevo::testing::DataFolder folder_;
  windows_testing::RecordingSink sink_;
  windows_testing::FastLocks fast_;
  std::unique_ptr<xbase::Table> lines_, item_, header_, client_;
  // The amounts handed to the credit check and to the booking, in call order. An empty booked list
  // shows that the client's account was not touched.
  std::vector<double> checked, booked;
  bool creditOk = true;
};

TEST_F(LinkTables, AddingWritesTheLineTheItemAndTheOrder) {
  // A lineal service on all edges of 1000 x 600, 3 mm per edge, 2 pieces at 4.00.
  const EdgeWork w = EdgeRule(8, 1000, 600, 3);
  // 4.00 x 3.2 m x 2 pieces = 25.60.
  const CostResult cost = COSTCALCULATE({.method = kLineal, .rate = 4, .units = w.units, .pieces = 2, .docKind = 1});
  ASSERT_DOUBLE_EQ(cost.cost, 25.6);
  ServiceLineValues v{.serviceRef = 12,
                      .station = 7,
                      .servCost = 4,
                      .units = w.units,
                      .cost = cost.cost,
                      .edges = 8,
                      .comments = "Arris - All Edges",
                      .lengthAllowance = w.lengthAllowance,
                      .widthAllowance = w.widthAllowance};
  // Line number 0 asks for a new line; the result holds its record number, or is empty when
  // nothing was saved.
  const auto line = SaveServiceLine(*lines_, *item_, *header_, client_.get(), 0, v, Hooks());
  ASSERT_TRUE(line.has_value()) << (sink_.boxes.empty() ? "" : sink_.boxes.front().text);
  EXPECT_EQ(checked, std::vector<double>{25.6});
  EXPECT_EQ(booked, std::vector<double>{25.6});
  EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", *line, "DELREF"), 501);
  EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", *line, "UNITS"), 3.2);
  EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", *line, "COST"), 25.6);
  EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", *line, "OLENGTH"), 6);
  // The values passed in carry no priority; the line takes it from the item.
  EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", *line, "PRIORITY"), 3);
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "OLENGTH"), 6);
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "OWIDTH"), 6);
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "SERVICES"), 25.6);
  // 200 nett + 25.60 of services. The re-total hook then carries the same figure to the order.
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "DEBIT"), 225.6);
  EXPECT_DOUBLE_EQ(Fresh("INVOICE.DBF", 1, "COST"), 225.6) << "the order re-totalled";
  // Changing the cost from 25.60 to 40.00 and the edges to one long edge.
  v.cost = 40;
  v.edges = 2;
  v.lengthAllowance = 0;
  v.widthAllowance = 3;
  // Passing the line's own number rewrites it in place. Only the difference goes to the credit
  // check, 40 - 25.60 = 14.40, and the item loses the line's old allowances before it gains the
  // new ones: length 6 - 6 + 0 = 0, width 6 - 6 + 3 = 3.
  ASSERT_TRUE(SaveServiceLine(*lines_, *item_, *header_, client_.get(), *line, v, Hooks()).has_value());
  EXPECT_DOUBLE_EQ(checked.back(), 14.4);
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "SERVICES"), 40);
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "OLENGTH"), 0);
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "OWIDTH"), 3);
  EXPECT_DOUBLE_EQ(Fresh("INVOICE.DBF", 1, "COST"), 240);
  // Still one line after two saves, so the change did not append.
  EXPECT_EQ(lines_->recCount(), 1u);
}

// A branch's order books on its head office: the record the booking
// writes is the one held with the rest, not the order's client.
TEST_F(LinkTables, TheAccountTheBookingWritesIsHeldWithTheRest) {
  AddRow(*client_, {{"CLIENTREF", 10.0}});
  // Back to the order's own client, so that the two client tables stand on different rows: this
  // one on 1, the account on 2.
  client_->goTo(1);
  xbase::Table account;
  ASSERT_TRUE(account.open(folder_.path() + "CLIENT.DBF").ok());
  account.goTo(2);
  const ServiceLineValues v{.serviceRef = 12, .servCost = 5, .units = 1, .cost = 10};
  LinkHooks hooks = Hooks();
  // The hook only points at the table, which therefore has to stay open until the last save has
  // returned.
  hooks.account = &account;
  xbase::Table other;
  ASSERT_TRUE(other.open(folder_.path() + "CLIENT.DBF").ok());
  // A second table on the same file plays the other user, since a record lock belongs to the table
  // that took it.
  other.goTo(2);
  ASSERT_TRUE(other.lockRecord());
  EXPECT_FALSE(SaveServiceLine(*lines_, *item_, *header_, client_.get(), 0, v, hooks).has_value())
      << "the account held elsewhere";
  EXPECT_TRUE(booked.empty());
  other.unlock();
  other.goTo(1);
  ASSERT_TRUE(other.lockRecord());
  EXPECT_TRUE(SaveServiceLine(*lines_, *item_, *header_, client_.get(), 0, v, hooks).has_value())
      << "the order's own client held elsewhere stops nothing";
  // One amount from two saves: the refused one booked nothing.
  EXPECT_EQ(booked, std::vector<double>{10});
  other.unlock();
}

// Three saves of the same values, refused by a lock, refused by credit and then accepted. The last
// shows that neither refusal left anything behind to block it.
TEST_F(LinkTables, ARefusedLockOrCreditLeavesNoBlankLine) {
  const ServiceLineValues v{.serviceRef = 12, .servCost = 5, .units = 1, .cost = 10};
  xbase::Table other;
  ASSERT_TRUE(other.open(folder_.path() + "INVOICE.DBF").ok());
  other.goTo(1);
  ASSERT_TRUE(other.lockRecord());
  // The order's record is the one held here, so the item may already be locked when the refusal
  // comes; it must be let go again.
  EXPECT_FALSE(SaveServiceLine(*lines_, *item_, *header_, client_.get(), 0, v, Hooks()).has_value());
  EXPECT_FALSE(sink_.boxes.empty()) << "the user is told";
  EXPECT_EQ(lines_->recCount(), 0u) << "no line appended before the locks";
  EXPECT_TRUE(booked.empty());
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "SERVICES"), 0);
  EXPECT_TRUE(item_->lockedRecords().empty()) << "what was held is released";
  other.unlock();
  // The lock is free now, so credit alone refuses this save.
  creditOk = false;
  EXPECT_FALSE(SaveServiceLine(*lines_, *item_, *header_, client_.get(), 0, v, Hooks()).has_value());
  EXPECT_EQ(lines_->recCount(), 0u);
  creditOk = true;
  EXPECT_TRUE(SaveServiceLine(*lines_, *item_, *header_, client_.get(), 0, v, Hooks()).has_value());
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "SERVICES"), 10);
}

// The item with four lines: its minimum toughened line, another service, another item's line with
// the same service, and the line just added. Only the first may be re-cut, so the others are there
// to be left alone.
class ArrisFitting : public LinkTables {
 protected:
  void SetUp() override {
    LinkTables::SetUp();
    // The item's minimum toughened service (band 2 is service 11) on all
    // four edges, 2 mm per edge, and another service.
    minLine = AddRow(*lines_, {{"DELREF", 501.0},
                               {"SERVICEREF", 11.0},
                               {"EDGES", 8.0},
                               {"UNITS", 3.2},
                               {"OLENGTH", 4.0},
                               {"OWIDTH", 4.0},
                               {"COMMENTS", std::string("Arris All Non Processed Edges")}});
    AddRow(*lines_, {{"DELREF", 501.0}, {"SERVICEREF", 30.0}, {"OLENGTH", 1.0}});
    AddRow(*lines_, {{"DELREF", 999.0}, {"SERVICEREF", 11.0}, {"EDGES", 8.0}, {"OLENGTH", 4.0}});
    // Same service and same item as the minimum line; only its record number, passed to the
    // fitting, keeps it from being matched.
    newLine = AddRow(*lines_, {{"DELREF", 501.0}, {"SERVICEREF", 11.0}, {"EDGES", 1.0}, {"OLENGTH", 2.0}});
    // The item stays locked from here to TearDown, because each fitting writes to it. Its length
    // allowance of 7 is the sum of its own lines, 4 + 1 + 2, and its width allowance of 4 comes
    // from the minimum line alone.
    ASSERT_TRUE(peldll::LockRow(*item_));
    ASSERT_TRUE(item_->fieldPut("OLENGTH", 7.0));
    ASSERT_TRUE(item_->fieldPut("OWIDTH", 4.0));
  }
  void TearDown() override { ASSERT_TRUE(peldll::Release(*item_)); }
  // The fitting as one change over the item the test holds.
  bool Fit(int edge) {
    // Commits only when the fitting succeeds. On a refusal the change goes out of scope
    // uncommitted and the item keeps its values.
    pel2dll::ScopedChange change;
    if (!change.lock(*item_, pel3dll::Rank::kItem)) return false;
    return SETLINEAREDGES(
               change, *lines_, edge, *item_, newLine, 2, bands, [](double) { return 2; }, texts) &&
           change.commit();
  }
  const Bands bands{{{10, 7}, {11, 13}, {12, 19}, {13, 25}, {14, 25}}};
  // In the order of the edge choices, counted from 1: choice 1 is the first text and choice 8 the
  // last.
  const std::array<std::string, 8> texts{"1 Short Edge",     "1 Long Edge",      "2 Short Edges",    "2 Long Edges",
                                         "1 Long + 1 Short", "2 Long + 1 Short", "1 Long + 2 Short", "All Edges"};
  uint32_t minLine = 0, newLine = 0;
};

// All edges less the one short edge now worked leaves choice 6, of 2 x 1.0 + 0.6 = 2.6 m. At 2 mm
// an edge that is 2 on the length for the one short edge and 4 on the width for the two long ones.
TEST_F(ArrisFitting, OneShortEdgeLeavesTwoLongAndOneShort) {
  ASSERT_TRUE(Fit(1));
  lines_->goTo(minLine);
  EXPECT_EQ(Num(*lines_, "EDGES"), 6);
  EXPECT_DOUBLE_EQ(Num(*lines_, "UNITS"), 2.6);
  EXPECT_EQ(Num(*lines_, "OLENGTH"), 2);
  EXPECT_EQ(Num(*lines_, "OWIDTH"), 4);
  EXPECT_EQ(runtime::AllTrim(lines_->fieldGet("COMMENTS").text()), "Arris 2 Long + 1 Short");
  EXPECT_EQ(Num(*item_, "OLENGTH"), 5) << "7 - 4 + 2";
  EXPECT_EQ(Num(*item_, "OWIDTH"), 4);
  lines_->goTo(newLine);
  EXPECT_EQ(Num(*lines_, "EDGES"), 1) << "the new line is never re-cut";
  lines_->goTo(3);
  EXPECT_EQ(Num(*lines_, "EDGES"), 8) << "another item's line";
}

// With every edge worked by the new service nothing is left for the minimum line. It goes with its
// allowances: 7 - 4 = 3 and 4 - 4 = 0.
TEST_F(ArrisFitting, AllEdgesDeletesTheMinimumLine) {
  ASSERT_TRUE(Fit(8));
  lines_->goTo(minLine);
  EXPECT_TRUE(lines_->deleted());
  EXPECT_EQ(Num(*item_, "OLENGTH"), 3);
  EXPECT_EQ(Num(*item_, "OWIDTH"), 0);
}

// The line has to be locked before the item's allowances are changed; otherwise a refusal would
// leave the item without the 4 mm that the line still carries.
TEST_F(ArrisFitting, ALineThatCannotBeLockedChangesNothing) {
  xbase::Table other;
  ASSERT_TRUE(other.open(folder_.path() + "DELSERV.DBF").ok());
  other.goTo(minLine);
  ASSERT_TRUE(other.lockRecord());
  EXPECT_FALSE(Fit(1));
  lines_->goTo(minLine);
  EXPECT_EQ(Num(*lines_, "EDGES"), 8);
  EXPECT_EQ(Num(*item_, "OLENGTH"), 7) << "its allowances are not taken off";
  EXPECT_EQ(Num(*item_, "OWIDTH"), 4);
  other.unlock();
  // The same fitting goes through once the other user lets go, from unchanged values: 7 - 4 + 2 =
  // 5.
  EXPECT_TRUE(Fit(1));
  EXPECT_EQ(Num(*item_, "OLENGTH"), 5);
}

// Choice 0 counts as nothing to do, not as a failure, so it does not stop a save that has no
// edges.
TEST_F(ArrisFitting, UnknownEdgeChoiceChangesNothing) {
  EXPECT_TRUE(Fit(0));
  lines_->goTo(minLine);
  EXPECT_EQ(Num(*lines_, "EDGES"), 8);
  EXPECT_EQ(Num(*item_, "OLENGTH"), 7);
}

// A lineal service on all or one edge saved onto a toughened item whose
// minimum toughened line (band 2: service 11, 20.00, 3.00 a metre, all
// edges) is fitted within the same save: deleted, re-cut, or held by
// another user. Each row: the item's SERVICES is the sum of its live lines,
// DEBIT is NETT + SERVICES, the order carries the item, and the lines are
// counted.
struct FittingCase {
  // Becomes the end of the test's name, so letters and digits only.
  const char* name;
  int edges;
  bool heldElsewhere;
  bool saved;
  // Counts the new line as well, when it was saved.
  int liveLines;
  double minimumLineCost;  // what the minimum line costs afterwards (0: gone)
};

const FittingCase kFittingCases[] = {
    {"MinimumLineDeleted", 8, false, true, 1, 0},
    {"MinimumLineRecutToTheEdgesLeft", 1, false, true, 2, 15.6},  // 3.00 x 2.6 m x 2 pieces
    {"MinimumLineHeldByAnotherUser", 8, true, false, 1, 20},
};

class FittingOutcomes : public LinkTables, public ::testing::WithParamInterface<FittingCase> {};

// Compares the item, the order and the booking with the lines actually in the file, so a fitting
// that changed a line without its totals, or the reverse, fails in any row.
TEST_P(FittingOutcomes, TheSaveAndItsFittingAreOneChange) {
  const FittingCase& c = GetParam();
  const Bands bands{{{10, 7}, {11, 13}, {12, 19}, {13, 25}, {14, 25}}};
  const std::array<std::string, 8> texts{"1 Short Edge",     "1 Long Edge",      "2 Short Edges",    "2 Long Edges",
                                         "1 Long + 1 Short", "2 Long + 1 Short", "1 Long + 2 Short", "All Edges"};
  // The stored 20.00 is not 3.00 x 3.2 x 2 = 19.20. What comes off the item is the cost the line
  // held, not one worked out again from its rate.
  const uint32_t minLine = AddRow(*lines_, {{"DELREF", 501.0},
                                            {"SERVICEREF", 11.0},
                                            {"SERVCOST", 3.0},
                                            {"COST", 20.0},
                                            {"EDGES", 8.0},
                                            {"UNITS", 3.2},
                                            {"OLENGTH", 4.0},
                                            {"OWIDTH", 4.0}});
  // Brings the item and the order into step with the line put in by hand: 200 + 20 = 220. Without
  // this the sums at the end would be out before the save began.
  ASSERT_TRUE(item_->goTo(1) && item_->lockRecord() && item_->fieldPut("SERVICES", 20.0) &&
              item_->fieldPut("DEBIT", 220.0) && item_->fieldPut("OLENGTH", 4.0) && item_->fieldPut("OWIDTH", 4.0) &&
              item_->unlock());
  ASSERT_TRUE(header_->lockRecord() && header_->fieldPut("COST", 220.0) && header_->unlock());
  xbase::Table other;
  ASSERT_TRUE(other.open(folder_.path() + "DELSERV.DBF").ok());
  if (c.heldElsewhere) {
    ASSERT_TRUE(other.goTo(minLine) && other.lockRecord());
  }

  const EdgeWork w = EdgeRule(c.edges, 1000, 600, 3);
  // All edges cost 4.00 x 3.2 x 2 = 25.60; one short edge costs 4.00 x 0.6 x 2 = 4.80.
  const double cost = COSTCALCULATE({.method = kLineal, .rate = 4, .units = w.units, .pieces = 2}).cost;
  const ServiceLineValues v{.serviceRef = 12,
                            .servCost = 4,
                            .units = w.units,
                            .cost = cost,
                            .edges = c.edges,
                            .lengthAllowance = w.lengthAllowance,
                            .widthAllowance = w.widthAllowance};
  LinkHooks hooks = Hooks();
  // Runs inside the save with the save's own change and the new line's number, so both sets of
  // writes are kept or dropped together.
  hooks.fitting = [&](pel3dll::ScopedChange& change, uint32_t line) {
    return SETLINEAREDGES(
        change, *lines_, c.edges, *item_, line, 2, bands, [](double) { return 2; }, texts);
  };
  // Deleted: 25.60 + 0. Re-cut: 4.80 + 15.60 = 20.40. Held: 0 + 20 = 20, as before the save.
  const double services = runtime::Round((c.saved ? cost : 0) + c.minimumLineCost, 2);
  EXPECT_EQ(SaveServiceLine(*lines_, *item_, *header_, client_.get(), 0, v, hooks).has_value(), c.saved);
  ASSERT_TRUE(other.unlock());
  if (c.saved) {
    EXPECT_TRUE(sink_.boxes.empty());
    ASSERT_EQ(booked.size(), 1u);
    // One booking for the net effect: 25.60 - 20 = 5.60 when the line is deleted, 20.40 - 20 =
    // 0.40 when it is re-cut.
    EXPECT_DOUBLE_EQ(booked[0], runtime::Round(services - 20, 2)) << "the client books what the item gained";
  } else {
    EXPECT_EQ(sink_.boxes.size(), 1u) << "the user is told once";
    EXPECT_TRUE(booked.empty());
  }

  xbase::Table lines;
  ASSERT_TRUE(lines.open(folder_.path() + "DELSERV.DBF").ok());
  double sum = 0;
  int live = 0;
  // Goes through the whole file, since deleted lines remain in it with a mark and have to be
  // passed over by hand.
  for (bool more = lines.goTop(); more && !lines.eof(); more = lines.skip(1)) {
    if (lines.deleted() || Num(lines, "DELREF") != 501) continue;
    sum += Num(lines, "COST");
    ++live;
  }
  EXPECT_EQ(live, c.liveLines);
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "SERVICES"), runtime::Round(sum, 2)) << "SERVICES = its live lines";
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "SERVICES"), services);
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "DEBIT"), runtime::Round(200 + services, 2)) << "DEBIT = NETT + SERVICES";
  EXPECT_DOUBLE_EQ(Fresh("INVOICE.DBF", 1, "COST"), runtime::Round(200 + services, 2)) << "the order total";
  // Holds for the refused save as much as for the two that went through.
  EXPECT_TRUE(lines_->lockedRecords().empty() && item_->lockedRecords().empty() && header_->lockedRecords().empty() &&
              client_->lockedRecords().empty());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, FittingOutcomes, ::testing::ValuesIn(kFittingCases),
                         [](const ::testing::TestParamInfo<FittingCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace didodevo::pricing

namespace didodevo::pricing {
namespace {

// A service fits by two things, where its station stands along the item's route and which streams
// it is linked to. Each row changes one of them or the shape of the route.
TEST(ServiceLink, ServiceFitsTheItemsRoute) {
  // The plain names are positions along the route and the ps names the streams at those stops.
  // Stops left out keep their defaults and count as not on the route.
  const ItemRoute cutTough{.cut = 10, .tough = 30, .psCut = 1, .psTough = 2};
  const ItemRoute cutAssem{.cut = 10, .assem = 40, .psCut = 1, .psAssem = 4};
  const ItemRoute cutAssemDes{.cut = 10, .assem = 40, .despatch = 60, .psCut = 1, .psAssem = 4};
  const ItemRoute noCutNoTough{.assem = 40, .despatch = 60, .psAssem = 4};
  const ItemRoute toughOnly{.tough = 30, .assem = 40, .psTough = 2, .psAssem = 4};
  const struct {
    const char* name;
    ItemRoute route;
    // When false the station is unknown and the service fits whatever its links say.
    bool found;
    double seq;
    std::vector<double> links;
    bool fits;
  } cases[] = {
      {"between cutting and toughening on the toughening stream", cutTough, true, 20, {2}, true},
      {"on another stream", cutTough, true, 20, {3}, false},
      {"at the cutting end", cutTough, true, 10, {1}, true},
      {"at the toughening end", cutTough, true, 30, {1}, true},
      {"past the route", cutTough, true, 35, {1}, false},
      {"no such station", cutTough, false, 0, {3}, true},
      {"no links", cutTough, true, 99, {}, true},
      {"a stream-0 link last", cutTough, true, 99, {7, 0}, true},
      {"a stream-0 link first", cutTough, true, 99, {0, 7}, false},
      {"cutting to assembly", cutAssem, true, 25, {4}, true},
      {"beyond assembly", cutAssem, true, 50, {1}, false},
      {"up to despatch on the cutting stream", cutAssemDes, true, 25, {1}, true},
      {"no cutting, no toughening", noCutNoTough, true, 50, {4}, false},
      {"toughening to assembly", toughOnly, true, 35, {4}, true},
  };
  // Both ends of a stretch belong to it: 10 and 30 fit a route from 10 to 30, and 35 does not. A
  // service with no links fits even at 99. The order of the links matters, as {7, 0} fits and {0,
  // 7} does not. Without cutting or toughening nothing fits between assembly and despatch, even on
  // the right stream.
  for (const auto& c : cases) EXPECT_EQ(ServiceFitsRoute(c.route, c.found, c.seq, c.links), c.fits) << c.name;
}

}  // namespace
}  // namespace didodevo::pricing
