// The bulk service link through the real dialog: one service added to every
// highlighted item, each priced, measured and costed for itself by the
// single-item form's rule, a refused lock skipping only its item, the
// service taken off again with the items' allowances and totals restored.
#include "didodevo/pricing/windows/service_link_bulk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>

#include "tests/didodevo/pricing/pricing_fixture.h"

namespace didodevo::pricing {
namespace {

using namespace pricing_testing;

// The warning is for a list with several rows of which fewer than two are highlighted. One item
// highlighted out of one, or an empty list, gives no text, since nothing more could have been
// chosen.
TEST(BulkLink, SelectionWarning) {
  struct Case {
    size_t selected;
    uint32_t rows;
    std::string warning;
  };
  const Case cases[] = {
      {1, 5, "Please Note - Only 1 Item(s) Selected"},
      {0, 3, "Please Note - Only 0 Item(s) Selected"},
      {2, 5, ""},
      {1, 1, ""},
      {0, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(BulkSelectionWarning(c.selected, c.rows), c.warning) << c.selected;
}

// Each test gets its own order with three items, and six services that cover the pricing methods
// used below. The dialog works on the four open tables, while the checks read the files through
// separate ones.
class BulkForm : public ::testing::Test {
 protected:
  // The tables must be created before they are opened below. A failed ASSERT in here ends the
  // set-up, and googletest then does not run the test body.
  void SetUp() override {
    CreateOrderTables(data_.folder());
    data_.folder().Create(didodevo::SPECIALSERVICE::Description());
    // The position in this list, counted from 1, is the edge code that ChooseEdges takes and EDGES
    // stores: 1 is one short edge, 6 is two long and one short, 8 is all edges.
    data_.AddList("LINEAR SERVICES", {"1 Short Edge", "1 Long Edge", "2 Short Edges", "2 Long Edges",
                                      "1 Long + 1 Short", "2 Long + 1 Short", "1 Long + 2 Short", "All Edges"});
    // Band 2 (10 mm) prices of the client's trade level.
    data_.AddService({{"SERVICEREF", 20.0},
                      {"TYPE", std::string("Flat Polish")},
                      {"PRICING", 3.0},
                      {"AN22", 4.0},
                      {"TOUGH22", 5.0},
                      {"ALLOWS2", 3.0},
                      {"STATIONREF", 4.0}});
    data_.AddService({{"SERVICEREF", 11.0}, {"TYPE", std::string("Arris")}, {"PRICING", 3.0}, {"ALLOWS2", 2.0}});
    // PRICING selects the costing rule. In these rows 1 is per unit, 2 by area, 3 by length of
    // edge, 4 a percentage of the gross and 7 a flat sum per item.
    data_.AddService({{"SERVICEREF", 30.0}, {"TYPE", std::string("Drill Hole")}, {"PRICING", 1.0}, {"AN22", 2.5}});
    data_.AddService(
        {{"SERVICEREF", 31.0}, {"TYPE", std::string("Coating")}, {"PRICING", 2.0}, {"AN22", 10.0}, {"MINPRICE1", 0.5}});
    data_.AddService({{"SERVICEREF", 32.0}, {"TYPE", std::string("Handling")}, {"PRICING", 4.0}, {"AN22", 10.0}});
    data_.AddService({{"SERVICEREF", 33.0}, {"TYPE", std::string("Packing")}, {"PRICING", 7.0}, {"AN22", 15.0}});
    // This is the number of the Arris service above. The toughened item's test depends on that
    // service being known as the arris.
    data_.Settings({{"RAREF1", 11.0}});
    for (auto* t : {&lines_, &item_, &header_, &client_}) t->reset(new xbase::Table);
    const std::string dir = data_.folder().path();
    ASSERT_TRUE(lines_->open(dir + "DELSERV.DBF").ok());
    ASSERT_TRUE(item_->open(dir + "DELIVERY.DBF").ok());
    ASSERT_TRUE(header_->open(dir + "INVOICE.DBF").ok());
    ASSERT_TRUE(client_->open(dir + "CLIENT.DBF").ok());
    AddRow(*item_, {{"DELREF", 501.0},
                    {"LENGTH", 1000.0},
                    {"WIDTH", 600.0},
                    {"PIECES", 2.0},
                    {"NETT", 200.0},
                    {"DEBIT", 200.0},
                    {"NTYPE", 1.0}});
    AddRow(*item_, {{"DELREF", 502.0},
                    {"LENGTH", 1200.0},
                    {"WIDTH", 800.0},
                    {"PIECES", 1.0},
                    {"NETT", 100.0},
                    {"DEBIT", 100.0},
                    {"NTYPE", 1.0}});
    AddRow(*item_, {{"DELREF", 503.0},
                    {"LENGTH", 500.0},
                    {"WIDTH", 500.0},
                    {"PIECES", 4.0},
                    {"NETT", 50.0},
                    {"DEBIT", 50.0},
                    {"NTYPE", 1.0}});
    // The order's cost is the sum of the three items' nett values: 200 + 100 + 50.
    AddRow(*header_, {{"ORDER", 77.0}, {"COST", 350.0}});
    AddRow(*client_, {{"CLIENTREF", 9.0}, {"SERV1", 0.0}, {"SERVT1", 2.0}});
    // The dialog receives the tables themselves, so the order and the client must already stand on
    // their rows.
    header_->goTo(1);
    client_->goTo(1);
  }
  // selected holds record numbers in DELIVERY, not DELREF values: {1, 2} are items 501 and 502.
  // Item 503 stays out by default and serves as the untouched one.
  BulkContext Context(std::vector<uint32_t> selected = {1, 2}) {
    BulkContext c{.lines = lines_.get(),
                  .item = item_.get(),
                  .header = header_.get(),
                  .client = client_.get(),
                  .selected = std::move(selected),
                  .listRows = 3};
    // Every item is reported as 10 mm glass, which puts it in band 2. That is why the services
    // have their rates in AN22 and TOUGH22 and their allowances in ALLOWS2.
    c.glassOf = [] { return ItemGlass{10, false}; };
    // Adds up the changes the dialog reports, so a test can compare the net sum, and accepts each
    // one by returning true. It captures this, so the context must not outlive the fixture.
    c.book = [this](double change) {
      booked += change;
      return true;
    };
    return c;
  }
  // Opens the file anew on each call, so the value comes from what was written and not from the
  // record held by the dialog's table.
  double Fresh(const char* file, uint32_t rec, const char* column) {
    xbase::Table t;
    EXPECT_TRUE(t.open(data_.folder().path() + file).ok());
    t.goTo(rec);
    return Num(t, column);
  }
  // The live lines of an item: {service, cost}.
  std::vector<std::pair<double, double>> LinesOf(double delref) {
    xbase::Table t;
    EXPECT_TRUE(t.open(data_.folder().path() + "DELSERV.DBF").ok());
    std::vector<std::pair<double, double>> out;
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
      if (!t.deleted() && Num(t, "DELREF") == delref) out.emplace_back(Num(t, "SERVICEREF"), Num(t, "COST"));
    }
    return out;
  }
  std::string Boxes() const { return sink_.boxes.empty() ? "" : sink_.boxes.front().text; }

  // Members are destroyed in reverse order, so the tables declared below close while the folder
  // object still exists.
  PricingFolder data_;
  windows_testing::RecordingSink sink_;
  std::unique_ptr<xbase::Table> lines_, item_, header_, client_;
  double booked = 0;
};

TEST_F(BulkForm, LinealServiceMeasuredAndPricedForEachItem) {
  // The allowance of band 2 is 3 per worked edge. One short edge adds it once to the length, and
  // two long edges add it twice to the width, hence OLENGTH 3 and OWIDTH 6.
  SERVICELINKFORMBULK form(nullptr, Context());
  ShowActive(form);
  EXPECT_TRUE(form.selectionWarning().empty());
  EXPECT_TRUE(form.ZEROCOST->isVisible());
  EXPECT_TRUE(form.deleteButton->isVisible());
  EXPECT_FALSE(form.mSERVCOST->isEnabled()) << "closed until a service is chosen";
  form.ChooseService(20);
  EXPECT_DOUBLE_EQ(form.mSERVCOST->value().number(), 0) << "no rate is looked up on the dialog";
  form.ChooseEdges(6);
  EXPECT_EQ(form.mCOMMENTS->text(), "Flat Polish - 2 Long + 1 Short");
  ASSERT_TRUE(form.SaveButton()) << Boxes();
  EXPECT_EQ(form.lastOutcome().done, 2);
  // Item 1, 1000 x 600: 2 x 1.0 + 0.6 = 2.6 m, 3 along the length and 6
  // across; 4.00 x 2.6 x 2 pieces. Item 2, 1200 x 800: 3.2 m; 4.00 x 3.2.
  struct Want {
    uint32_t line, item;
    double units, cost, olength, owidth, debit;
  };
  // The item's DEBIT is its NETT plus its services: 200 + 20.80 and 100 + 12.80. What is booked at
  // the end is the sum of both costs, 33.60.
  for (const Want& w : {Want{1, 1, 2.6, 20.8, 3, 6, 220.8}, Want{2, 2, 3.2, 12.8, 3, 6, 112.8}}) {
    EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", w.line, "SERVCOST"), 4) << w.line;
    EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", w.line, "UNITS"), w.units) << w.line;
    EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", w.line, "COST"), w.cost) << w.line;
    EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", w.line, "EDGES"), 6) << w.line;
    EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", w.line, "STATIONREF"), 4) << w.line;
    EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", w.line, "OLENGTH"), w.olength) << w.line;
    EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", w.line, "OWIDTH"), w.owidth) << w.line;
    EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", w.item, "OLENGTH"), w.olength) << w.item;
    EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", w.item, "OWIDTH"), w.owidth) << w.item;
    EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", w.item, "SERVICES"), w.cost) << w.item;
    EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", w.item, "DEBIT"), w.debit) << w.item;
  }
  EXPECT_TRUE(LinesOf(503).empty()) << "an item not highlighted is left alone";
  EXPECT_DOUBLE_EQ(booked, 33.6);
}

// Every pricing method costs as on the single-item form: "Each" by the
// units typed, "Flat Per Item" once per item, "Area" by one piece's area
// raised to the minimum, the percentages of the item's gross.
TEST_F(BulkForm, EveryMethodCostsByTheFormsRule) {
  struct Case {
    // A typedUnits of 0 means the units box is left alone. The cost and units pairs belong to
    // items 501 and 502 in that order.
    double service;
    double typedUnits;  // "Each" and "Flat" only
    double cost1, cost2;
    double units1, units2;
  };
  const Case cases[] = {
      {32, 0, 20.0, 10.0, 1, 1},      // 10 % of the gross 200 and 100 (first: the gross grows)
      {30, 3, 15.0, 7.5, 3, 3},       // 2.50 x 3 x pieces (2, 1)
      {33, 0, 15.0, 15.0, 1, 1},      // 15.00 once per item
      {31, 0, 12.0, 9.6, 0.6, 0.96},  // 10.00 x area x pieces; 0.6 is above the minimum 0.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.service);
    // The cases add to the same file, so the two new lines are found by counting on from the rows
    // already there.
    const uint32_t before = lines_->recCount();
    SERVICELINKFORMBULK form(nullptr, Context());
    form.ChooseService(c.service);
    if (c.typedUnits != 0) form.mUNITS->setValue(c.typedUnits);
    ASSERT_TRUE(form.SaveButton()) << Boxes();
    // Pieces count for the unit and area methods: 2.50 x 3 x 2 = 15 and 10.00 x 0.6 x 2 = 12 for
    // item 1. The flat sum is 15 for both items, although item 1 has two pieces.
    EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", before + 1, "COST"), c.cost1);
    EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", before + 2, "COST"), c.cost2);
    EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", before + 1, "UNITS"), c.units1);
    EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", before + 2, "UNITS"), c.units2);
    EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", before + 1, "OLENGTH"), 0) << "no allowances off the lineal method";
  }
}

TEST_F(BulkForm, AreaMinimumRaisesASmallPiece) {
  SERVICELINKFORMBULK form(nullptr, Context({3}));
  // MINPRICE1 of this service acts as the smallest area charged for one piece, not as a sum of
  // money.
  form.ChooseService(31);
  ASSERT_TRUE(form.SaveButton()) << Boxes();
  // 500 x 500 is 0.25 m2, raised to the minimum 0.5: 10.00 x 0.5 x 4.
  EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", 1, "UNITS"), 0.5);
  EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", 1, "COST"), 20);
}

TEST_F(BulkForm, TypedRateAndZeroCost) {
  {
    SERVICELINKFORMBULK form(nullptr, Context());
    // No edges are chosen, and the item is then measured all round. Item 2 gives 2 x (1.2 + 0.8) =
    // 4.0 m.
    form.ChooseService(20);
    // The rate box shows 0 after a service is chosen, and a value typed there replaces the rate
    // from the price matrix for all items of this save.
    form.mSERVCOST->setValue(6.0);
    // Saves like SaveButton but leaves the dialog ready for another service, with the service and
    // the rate cleared. The highlighted items stay the same.
    ASSERT_TRUE(form.SaveAddButton()) << Boxes();
    EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", 1, "SERVCOST"), 6) << "the typed rate for every item";
    EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", 2, "SERVCOST"), 6);
    EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", 2, "COST"), 24) << "6.00 x 4.0 m";
    EXPECT_EQ(form.mSERVICEREF->currentIndex(), -1) << "ready for the next service";
    EXPECT_DOUBLE_EQ(form.mSERVCOST->value().number(), 0);
    // The next service goes to the same items.
    form.ChooseService(30);
    form.mUNITS->setValue(1.0);
    form.ZEROCOST->setChecked(true);
    // Taken after the first save, so the comparison covers the zero-cost service alone.
    const double was = booked;
    ASSERT_TRUE(form.SaveButton()) << Boxes();
    EXPECT_DOUBLE_EQ(booked, was) << "zero cost books nothing";
  }
  for (uint32_t line : {3u, 4u}) {
    EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", line, "SERVICEREF"), 30);
    EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", line, "SERVCOST"), 0);
    EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", line, "COST"), 0);
  }
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 2, "SERVICES"), 24);
}

TEST_F(BulkForm, NoServiceChosenWritesNothing) {
  SERVICELINKFORMBULK form(nullptr, Context());
  EXPECT_FALSE(form.SaveButton());
  EXPECT_TRUE(sink_.saw("No Service Selected"));
  EXPECT_EQ(lines_->recCount(), 0u);
}

TEST_F(BulkForm, RefusedLockSkipsOnlyItsItem) {
  xbase::Table other;
  ASSERT_TRUE(other.open(data_.folder().path() + "DELIVERY.DBF").ok());
  other.goTo(1);
  // The lock is held on the item's row, not on its service lines. The save needs that row because
  // it updates the item's services, debit and allowances.
  ASSERT_TRUE(other.lockRecord());
  SERVICELINKFORMBULK form(nullptr, Context());
  form.ChooseService(20);
  // The save still counts as successful when an item is skipped. The outcome and the message box
  // tell the difference.
  ASSERT_TRUE(form.SaveButton());
  EXPECT_EQ(form.lastOutcome().done, 1);
  EXPECT_EQ(form.lastOutcome().skipped, 1);
  EXPECT_FALSE(sink_.boxes.empty()) << "the user is told";
  EXPECT_TRUE(LinesOf(501).empty()) << "no blank line for the item that was held";
  EXPECT_EQ(LinesOf(502).size(), 1u);
  // recCount includes deleted records, so 1 shows that no line was even appended for the held item
  // and then removed.
  EXPECT_EQ(lines_->recCount(), 1u);
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "SERVICES"), 0);
  EXPECT_DOUBLE_EQ(booked, 16) << "4.00 x 4.0 m for item 2 only";
  other.unlock();
}

// Each item gets the polish twice and the holes once. The delete must take off both polish lines,
// leave the holes, and put the item's allowances, services and debit back in step.
TEST_F(BulkForm, DeleteTakesTheServiceOffEverySelectedItem) {
  {
    SERVICELINKFORMBULK form(nullptr, Context());
    form.ChooseService(20);
    ASSERT_TRUE(form.SaveAddButton());
    form.ChooseService(30);
    form.mUNITS->setValue(2.0);
    ASSERT_TRUE(form.SaveAddButton());
    form.ChooseService(20);
    ASSERT_TRUE(form.SaveButton());  // each item has "Flat Polish" twice
  }
  ASSERT_EQ(LinesOf(501).size(), 3u);
  // One polish on all edges adds 2 x 3 = 6 to the length, so two of them make 12.
  ASSERT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "OLENGTH"), 12);
  sink_.answer = false;
  {
    SERVICELINKFORMBULK form(nullptr, Context());
    form.ChooseService(20);
    EXPECT_EQ(form.DELETESERVICESBUTTON().done, 0) << "not confirmed";
    // This is the first question recorded, so none of the saves above asked for a confirmation.
    ASSERT_EQ(sink_.questions.size(), 1u);
    EXPECT_EQ(sink_.questions[0].caption, "Delete Services");
    EXPECT_EQ(sink_.questions[0].text, "Confirm Delete Flat Polish From Selected Item(s)");
    EXPECT_EQ(form.result(), QDialog::Rejected) << "closes whatever the answer";
  }
  ASSERT_EQ(LinesOf(501).size(), 3u);
  sink_.answer = true;
  const double was = booked;
  {
    SERVICELINKFORMBULK form(nullptr, Context());
    form.ChooseService(20);
    // The outcome counts items, not lines: four lines go, two from each item.
    EXPECT_EQ(form.DELETESERVICESBUTTON().done, 2);
  }
  // The hole line stays with its cost of 2.50 x 2 units x 2 pieces = 10. The item's debit falls
  // back to 200 + 10.
  EXPECT_EQ(LinesOf(501), (std::vector<std::pair<double, double>>{{30, 10}}));
  EXPECT_EQ(LinesOf(502), (std::vector<std::pair<double, double>>{{30, 5}}));
  for (uint32_t rec : {1u, 2u}) {
    EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", rec, "OLENGTH"), 0) << rec;
    EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", rec, "OWIDTH"), 0) << rec;
  }
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "SERVICES"), 10);
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "DEBIT"), 210);
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 2, "SERVICES"), 5);
  // Item 1: two lines of 25.60; item 2: two of 16.00.
  EXPECT_NEAR(booked, was - 83.2, 1e-9);
}

// For quote items the lines and the item's own totals are written as usual, 4.00 x 4.0 m = 16 for
// item 2, but the book callback must add nothing.
TEST_F(BulkForm, QuoteItemsBookNothing) {
  BulkContext c = Context();
  c.quoteItems = true;
  SERVICELINKFORMBULK form(nullptr, std::move(c));
  form.ChooseService(20);
  ASSERT_TRUE(form.SaveButton()) << Boxes();
  EXPECT_EQ(form.lastOutcome().done, 2);
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 2, "SERVICES"), 16);
  EXPECT_DOUBLE_EQ(booked, 0);
}

// Toughened glass has an arris on the edges that no other service works. When the polish takes one
// short edge, the existing arris line must give that edge up, in its edge code, its length and its
// allowances.
TEST_F(BulkForm, ToughenedItemsArrisLineRecut) {
  item_->goTo(1);
  ASSERT_TRUE(peldll::LockRow(*item_));
  ASSERT_TRUE(item_->fieldPut("TOUGHSTAT", 6.0));
  ASSERT_TRUE(item_->fieldPut("OLENGTH", 4.0));
  ASSERT_TRUE(item_->fieldPut("OWIDTH", 4.0));
  // Released before the dialog is made, so that its save starts from a row nobody holds.
  ASSERT_TRUE(peldll::Release(*item_));
  // The line matches the item's stored allowances: all edges of 1000 x 600 are 3.2 m, and 2 per
  // edge gives 4 in each direction.
  const uint32_t arris = AddRow(*lines_, {{"DELREF", 501.0},
                                          {"SERVICEREF", 11.0},
                                          {"EDGES", 8.0},
                                          {"UNITS", 3.2},
                                          {"OLENGTH", 4.0},
                                          {"OWIDTH", 4.0},
                                          {"COMMENTS", std::string("Arris All Non Processed Edges")}});
  SERVICELINKFORMBULK form(nullptr, Context());
  form.ChooseService(20);
  form.ChooseEdges(1);
  ASSERT_TRUE(form.SaveButton()) << Boxes();
  EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", arris + 1, "SERVCOST"), 5) << "TOUGH22 for the toughened item";
  // Code 8 less one short edge leaves two long and one short, which is code 6, and 2 x 1.0 + 0.6 =
  // 2.6 m.
  EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", arris, "EDGES"), 6) << "the arris line keeps the other edges";
  EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", arris, "UNITS"), 2.6);
  // The length now has one arris edge and one polished edge, 2 + 3 = 5. The width keeps its two
  // arris edges, 2 x 2 = 4.
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "OLENGTH"), 5);
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "OWIDTH"), 4);
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 2, "OWIDTH"), 0) << "an annealed item's allowances: its new line only";
}

// Focus leaving the units box writes the units comment; the bulk form costs
// nothing until each item is priced at the save.
TEST_F(BulkForm, LeavingTheUnitsBoxWritesTheComment) {
  SERVICELINKFORMBULK form(nullptr, Context());
  ShowActive(form);
  form.ChooseService(30);
  // Focus has to enter and leave the boxes in this order, because the comment is written when the
  // units box is left and not when its value is set.
  form.mSERVCOST->setFocus();
  form.mSERVCOST->setValue(2.0);
  form.mUNITS->setFocus();
  form.mUNITS->setValue(3.0);
  form.mCOMMENTS->setFocus();
  EXPECT_EQ(form.mCOMMENTS->text(), "3 x Drill Hole");
  // The single rate and units would make 2.00 x 3 = 6, but the cost depends on each item's pieces,
  // so the dialog keeps showing 0.
  EXPECT_DOUBLE_EQ(form.mCOST->value().number(), 0);
}

// GLASS_SCREENSHOT_DIR names (skipped without it): the dialog with a
// lineal service and its edges chosen, at its own size.
TEST_F(BulkForm, Screenshot) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  SERVICELINKFORMBULK form(nullptr, Context());
  ShowActive(form);
  form.ChooseService(20);
  form.ChooseEdges(6);
  QApplication::processEvents();
  // QPixmap takes the format from the file's ending. A folder that does not exist makes save
  // return false and the test fail.
  EXPECT_TRUE(form.grab().save(QDir(dir).filePath("bulk-service-link.png")));
}

}  // namespace
}  // namespace didodevo::pricing
