// The purchase-order service link through the real dialog, over minimal
// purchase tables: the typed cost into the item's services amount with its
// tax and total, lines added and changed, comments that follow the edges
// without piling up, and a refused lock that leaves no line behind.
#include "didodevo/pricing/windows/service_link_purchase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>

#include "tests/didodevo/pricing/pricing_fixture.h"

namespace didodevo::pricing {
namespace {

using namespace pricing_testing;

// Tax is the rate on credit plus services, rounded to cents, and the total is that sum plus the
// tax.
TEST(PurchaseLink, ItemBalance) {
  struct Case {
    double credit, services, rate, gst, total;
  };
  // The row with 10.01 at 12.5% tests the rounding: 1.25125 becomes 1.25 and the total 11.26. With
  // 100 and -100 the sum is zero, so tax and total are zero too.
  const Case cases[] = {
      {100, 25, 10, 12.5, 137.5}, {100, 0, 15, 15, 115},         {0, 0, 10, 0, 0},
      {80, 20, 0, 0, 100},        {10.01, 0, 12.5, 1.25, 11.26}, {100, -100, 10, 0, 0},
  };
  for (const Case& c : cases) {
    const PoItemTotals t = PoItemBalance(c.credit, c.services, c.rate);
    EXPECT_DOUBLE_EQ(t.gst, c.gst) << c.credit << " " << c.services;
    EXPECT_DOUBLE_EQ(t.total, c.total) << c.credit << " " << c.services;
  }
}

// The item starts without services: credit 100, tax 10, total 110. Every services amount found
// later therefore comes from the form or from the test's own setup.
class PurchaseForm : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto& folder = data_.folder();
    data_.CreatePurchaseTables();
    // The order matters, since an edge code is the position in this list counted from one: 7 is "1
    // Long + 2 Short" and 8 is "All Edges".
    data_.AddList("LINEAR SERVICES", {"1 Short Edge", "1 Long Edge", "2 Short Edges", "2 Long Edges",
                                      "1 Long + 1 Short", "2 Long + 1 Short", "1 Long + 2 Short", "All Edges"});
    // This service has a price and an allowance filled in, so the tests can show that a purchase
    // line takes over neither of them.
    data_.AddService({{"SERVICEREF", 20.0},
                      {"TYPE", std::string("Flat Polish")},
                      {"PRICING", 3.0},
                      {"AN22", 4.0},
                      {"ALLOWS2", 3.0}});
    // Counted by units rather than by edge length. Its COMMENTS text, "Hole", is what goes into
    // the line's comment in place of the type name.
    data_.AddService({{"SERVICEREF", 30.0},
                      {"TYPE", std::string("Drill Hole")},
                      {"PRICING", 1.0},
                      {"AN22", 2.5},
                      {"COMMENTS", std::string("Hole")}});
    for (auto* t : {&lines_, &item_, &header_}) t->reset(new xbase::Table);
    const std::string dir = folder.path();
    ASSERT_TRUE(lines_->open(dir + "DELSERVP.DBF").ok());
    ASSERT_TRUE(item_->open(dir + "PITEMS.DBF").ok());
    ASSERT_TRUE(header_->open(dir + "PURCHASE.DBF").ok());
    AddRow(*item_, {{"DELREF", 701.0},
                    {"QUANT", 2.0},
                    {"LENGTH", 1200.0},
                    {"WIDTH", 800.0},
                    {"CREDIT", 100.0},
                    {"GSTRATE", 10.0},
                    {"GSTCR", 10.0},
                    {"ITOTAL", 110.0}});
    AddRow(*header_, {{"PONUMBER", 5.0}});
    // The form is built from the tables' current records, so item and header must be positioned
    // before PlainItemRecords() is called.
    item_->goTo(1);
    header_->goTo(1);
  }
  // Opens the file separately for each read, so a value still waiting in the form's or fixture's
  // record cannot satisfy a check.
  double Fresh(const char* file, uint32_t rec, const char* column) {
    xbase::Table t;
    EXPECT_TRUE(t.open(data_.folder().path() + file).ok());
    t.goTo(rec);
    return Num(t, column);
  }

  PricingFolder data_;
  windows_testing::RecordingSink sink_;
  std::unique_ptr<xbase::Table> lines_, item_, header_;
};

TEST_F(PurchaseForm, LinealLineWithTypedCostIntoTheItem) {
  // True with record 0 asks for a new line; changing an existing one takes false and that line's
  // record number.
  SERVICELINKFORMPO form(nullptr, true, 0, PlainItemRecords(*item_, *header_));
  ShowActive(form);
  form.ChooseService(20);
  EXPECT_DOUBLE_EQ(form.mSERVCOST->value().number(), 0) << "purchase costs are typed";
  form.ChooseEdges(7);
  EXPECT_DOUBLE_EQ(form.mUNITS->value().number(), 2.8) << "1.2 + 2 x 0.8";
  EXPECT_DOUBLE_EQ(form.mLEN->value().number(), 0) << "no allowance on a purchase line";
  EXPECT_EQ(form.mCOMMENTS->text(), "Flat Polish - 1 Long + 2 Short");
  // All edges of 1200 x 800 come to 2 x 1.2 + 2 x 0.8 = 4.0 metres, the units used in the cost
  // below.
  form.ChooseEdges(8);
  EXPECT_EQ(form.mCOMMENTS->text(), "Flat Polish - All Edges") << "the edge text is replaced, not added";
  form.mSERVCOST->setValue(2.5);
  // Called directly because the value was set from code and no box lost the focus, which is what
  // recosts when a user types.
  form.COSTCALCULATE();
  EXPECT_DOUBLE_EQ(form.mCOST->value().number(), 20) << "2.50 x 4.0 m x 2";
  ASSERT_TRUE(form.SaveButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.front().text);
  const uint32_t line = form.savedLine();
  EXPECT_DOUBLE_EQ(Fresh("DELSERVP.DBF", line, "DELREF"), 701);
  EXPECT_DOUBLE_EQ(Fresh("DELSERVP.DBF", line, "SERVCOST"), 2.5);
  EXPECT_DOUBLE_EQ(Fresh("DELSERVP.DBF", line, "EDGES"), 8);
  EXPECT_DOUBLE_EQ(Fresh("DELSERVP.DBF", line, "COST"), 20);
  // The item had no services, so the line's 20 is the whole amount. Tax is then 10% of 120 = 12
  // and the total 132.
  EXPECT_DOUBLE_EQ(Fresh("PITEMS.DBF", 1, "SERVICES"), 20);
  EXPECT_DOUBLE_EQ(Fresh("PITEMS.DBF", 1, "CREDIT"), 100);
  EXPECT_DOUBLE_EQ(Fresh("PITEMS.DBF", 1, "GSTCR"), 12);
  EXPECT_DOUBLE_EQ(Fresh("PITEMS.DBF", 1, "ITOTAL"), 132);
}

TEST_F(PurchaseForm, ChangingALineMovesTheItemByTheDifference) {
  AddRow(*lines_, {{"DELREF", 701.0}, {"SERVICEREF", 30.0}, {"SERVCOST", 25.0}, {"UNITS", 1.0}, {"COST", 50.0}});
  // Brings the item's services in line with the existing row of 50. The lock is released at once
  // so that the form can take it when saving.
  ASSERT_TRUE(peldll::LockRow(*item_));
  ASSERT_TRUE(item_->fieldPut("SERVICES", 50.0));
  ASSERT_TRUE(peldll::Release(*item_));
  lines_->goTo(1);
  SERVICELINKFORMPO form(nullptr, false, lines_->recNo(), PlainItemRecords(*item_, *header_));
  EXPECT_FALSE(form.saveAddButton->isEnabled());
  EXPECT_DOUBLE_EQ(form.mCOST->value().number(), 50);
  // Typed straight into the cost box. The save keeps this 80 and does not go back to 25 x 1 x 2 =
  // 50.
  form.mCOST->setValue(80.0);
  ASSERT_TRUE(form.SaveButton());
  EXPECT_EQ(lines_->recCount(), 1u);
  EXPECT_DOUBLE_EQ(Fresh("DELSERVP.DBF", 1, "COST"), 80);
  EXPECT_DOUBLE_EQ(Fresh("PITEMS.DBF", 1, "SERVICES"), 80);
  // The setup left tax at 10 and total at 110 although services were already 50. The save works
  // both out anew from 100 + 80 = 180, giving 18 and 198; adding the tax on the difference to the
  // old 10 would give 13.
  EXPECT_DOUBLE_EQ(Fresh("PITEMS.DBF", 1, "GSTCR"), 18);
  EXPECT_DOUBLE_EQ(Fresh("PITEMS.DBF", 1, "ITOTAL"), 198);
}

TEST_F(PurchaseForm, EachUnitsCommentAndSaveAndAdd) {
  SERVICELINKFORMPO form(nullptr, true, 0, PlainItemRecords(*item_, *header_));
  // With no service chosen the save is refused with a message, and the same form stays usable for
  // the steps below.
  EXPECT_FALSE(form.SaveAddButton());
  EXPECT_TRUE(sink_.saw("No Service Selected"));
  form.ChooseService(30);
  form.mUNITS->setValue(3.0);
  form.mSERVCOST->setValue(2.0);
  // Called twice in a row because the count is put in front of the comment each time the box is
  // left, and it must not be put there again.
  form.LeaveUnits();
  form.LeaveUnits();
  EXPECT_EQ(form.mCOMMENTS->text(), "3 x Hole") << "not \"3 x 3 x Hole\"";
  EXPECT_DOUBLE_EQ(form.mCOST->value().number(), 12) << "2.00 x 3 x 2 pieces";
  ASSERT_TRUE(form.SaveAddButton());
  // An index of -1 is Qt's empty selection: after Save and Add the next line starts with neither
  // service nor edges chosen.
  EXPECT_EQ(form.mSERVICEREF->currentIndex(), -1);
  EXPECT_EQ(form.EDGEBOX->currentIndex(), -1);
  form.ChooseService(30);
  form.mUNITS->setValue(1.0);
  form.mSERVCOST->setValue(5.0);
  form.LeaveUnits();
  ASSERT_TRUE(form.SaveAddButton());
  EXPECT_EQ(lines_->recCount(), 2u);
  // Both lines from the one open form add up on the item: 2 x 3 x 2 = 12 and 5 x 1 x 2 = 10.
  EXPECT_DOUBLE_EQ(Fresh("PITEMS.DBF", 1, "SERVICES"), 22);
}

TEST_F(PurchaseForm, RefusedLockLeavesNoLine) {
  SERVICELINKFORMPO form(nullptr, true, 0, PlainItemRecords(*item_, *header_));
  ShowActive(form);
  form.ChooseService(30);
  form.mUNITS->setValue(1.0);
  form.mSERVCOST->setValue(5.0);
  form.LeaveUnits();
  xbase::Table other;
  ASSERT_TRUE(other.open(data_.folder().path() + "PURCHASE.DBF").ok());
  other.goTo(1);
  // The lock is held on the purchase order's header, not on the item or the line, so the save has
  // to stop when any of the rows it needs is refused.
  ASSERT_TRUE(other.lockRecord());
  EXPECT_FALSE(form.SaveButton());
  EXPECT_TRUE(form.isVisible()) << "the form keeps its values";
  EXPECT_DOUBLE_EQ(form.mCOST->value().number(), 10);
  {
    xbase::Table t;
    ASSERT_TRUE(t.open(data_.folder().path() + "DELSERVP.DBF").ok());
    int live = 0;
    // Counts undeleted rows rather than recCount(), so a line that was appended and then deleted
    // again also passes.
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) live += t.deleted() ? 0 : 1;
    EXPECT_EQ(live, 0) << "no blank line";
  }
  EXPECT_DOUBLE_EQ(Fresh("PITEMS.DBF", 1, "SERVICES"), 0);
  other.unlock();
  // The same form saves once the lock is gone. The item then shows 10, not 20, so the refused
  // attempt left nothing behind in the amounts.
  EXPECT_TRUE(form.SaveButton());
  EXPECT_DOUBLE_EQ(Fresh("PITEMS.DBF", 1, "SERVICES"), 10);
}

// Focus leaving a box, as the user tabs on: the units box recosts for the
// item's quantity and writes the units comment, the unit cost box recosts.
TEST_F(PurchaseForm, LeavingABoxRecosts) {
  SERVICELINKFORMPO form(nullptr, true, 0, PlainItemRecords(*item_, *header_));
  // Focus changes reach a widget only in a shown, active window, so the form is activated before
  // focus is moved.
  ShowActive(form);
  form.ChooseService(30);
  form.mSERVCOST->setValue(2.0);
  // The box takes the focus before its value changes; moving on to the cost box is then the
  // leaving that triggers the work.
  form.mUNITS->setFocus();
  form.mUNITS->setValue(3.0);
  form.mCOST->setFocus();
  EXPECT_EQ(form.mCOMMENTS->text(), "3 x Hole");
  EXPECT_DOUBLE_EQ(form.mCOST->value().number(), 12) << "2.00 x 3 x 2 pieces";
  form.mSERVCOST->setFocus();
  form.mSERVCOST->setValue(5.0);
  form.mCOMMENTS->setFocus();
  // Leaving the unit cost box gives 5.00 x 3 x 2 = 30, with the units entered earlier still
  // counted.
  EXPECT_DOUBLE_EQ(form.mCOST->value().number(), 30);
  EXPECT_DOUBLE_EQ(form.nQTY->value().number(), 2);
}

// GLASS_SCREENSHOT_DIR names (skipped without it): the dialog with a
// lineal service and its edges chosen, at its own size.
TEST_F(PurchaseForm, Screenshot) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  SERVICELINKFORMPO form(nullptr, true, 0, PlainItemRecords(*item_, *header_));
  ShowActive(form);
  form.ChooseService(20);
  // Code 6 is "2 Long + 1 Short" in the list made by the fixture.
  form.ChooseEdges(6);
  QApplication::processEvents();
  EXPECT_TRUE(form.grab().save(QDir(dir).filePath("purchase-service-link.png")));
}

}  // namespace
}  // namespace didodevo::pricing
