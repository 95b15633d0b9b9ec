// The default services of a stock component line through the real dialog:
// the manufactured price of the component's glass kind and band, the edge
// rule on the component's size, the row written without a cost, and a
// refused lock that takes the appended row back and keeps the form.
#include "didodevo/pricing/windows/service_link_stock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>

#include "didodevo/data/stock/stock.h"
#include "peldll/windows/own_record.h"
#include "tests/didodevo/pricing/pricing_fixture.h"

namespace didodevo::pricing {
namespace {

using namespace pricing_testing;

// The name is built from the glass kind, the band and a closing zero. Toughened wins when both
// flags are set, and a band outside 1 to 5 is brought to the nearer end, so 0 gives ANM10 and 9
// gives ANM50.
TEST(StockLink, ManufacturedColumn) {
  struct Case {
    bool toughened, laminated;
    int band;
    const char* column;
  };
  const Case cases[] = {
      {false, false, 3, "ANM30"},  {false, true, 2, "LAMM20"}, {true, false, 5, "TOUGHM50"},
      {true, true, 1, "TOUGHM10"}, {false, false, 0, "ANM10"}, {false, false, 9, "ANM50"},
  };
  for (const Case& c : cases) EXPECT_EQ(ManufacturedColumn(c.toughened, c.laminated, c.band), c.column);
}

// Holds two components of the same 10 mm glass: the first has a size, the second has none and is
// toughened. Between them they cover the edge rule with and without measurements, and two of the
// price columns.
class StockLinkForm : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.folder().Create(didodevo::STOCK::Description());
    data_.folder().Create(didodevo::CONSTRUC::Description());
    data_.folder().Create(didodevo::DELSERVSTOCK::Description());
    data_.AddList("LINEAR SERVICES", {"1 Short Edge", "1 Long Edge", "2 Short Edges", "2 Long Edges",
                                      "1 Long + 1 Short", "2 Long + 1 Short", "1 Long + 2 Short", "All Edges"});
    // The three prices differ, so a form that read the wrong column would show it: 3.5 for plain
    // glass, 4.5 for toughened, and 4 from AN22, which these forms must not use.
    data_.AddService({{"SERVICEREF", 20.0},
                      {"TYPE", std::string("Flat Polish")},
                      {"PRICING", 3.0},
                      {"AN22", 4.0},
                      {"ANM20", 3.5},
                      {"TOUGHM20", 4.5},
                      {"ALLOWS2", 3.0}});
    data_.AddService({{"SERVICEREF", 30.0},
                      {"TYPE", std::string("Drill Hole")},
                      {"PRICING", 1.0},
                      {"ANM20", 2.0},
                      {"COMMENTS", std::string("Hole")}});
    {
      // The only stock product is 7, which the components name in P2REF. Their PRODUCTREF of 50
      // has no row here, so the thickness has to be found through P2REF.
      didodevo::STOCK stock;
      AddRow(stock, {{"PRODUCTREF", 7.0}, {"PRODUCT", std::string("10mm Clear Float")}, {"THICK", 10.0}});
    }
    // Opened only after the files have been created above.
    component_ = std::make_unique<didodevo::CONSTRUCLIST>();
    rows_ = std::make_unique<didodevo::DELSERVSTOCK>();
    AddRow(*component_, {{"DELREF", 900.0},
                         {"P2REF", 7.0},
                         {"PRODUCTREF", 50.0},
                         {"LENGTH", 1000.0},
                         {"WIDTH", 600.0},
                         {"PIECES", 2.0}});
    // LENGTH and WIDTH are left out deliberately; this is the row for the zero-size case.
    AddRow(*component_,
           {{"DELREF", 901.0}, {"P2REF", 7.0}, {"PRODUCTREF", 50.0}, {"PIECES", 1.0}, {"TOUGHENED", true}});
    component_->goTo(1);
  }
  double Fresh(uint32_t rec, const char* column) {
    didodevo::DELSERVSTOCK t;
    t.goTo(rec);
    return Num(t, column);
  }
  // A value that is not logical counts as false, so logic() is called only on a logical one.
  bool FreshFlag(uint32_t rec, const char* column) {
    didodevo::DELSERVSTOCK t;
    t.goTo(rec);
    const runtime::Value v = t.fieldGet(column);
    return v.isLogic() && v.logic();
  }

  PricingFolder data_;
  windows_testing::RecordingSink sink_;
  std::unique_ptr<didodevo::CONSTRUCLIST> component_;
  std::unique_ptr<didodevo::DELSERVSTOCK> rows_;
};

TEST_F(StockLinkForm, LinealServiceOnASizedComponent) {
  // The component goes in as a record number and the service rows as a record object; true asks
  // for a new row.
  SERVICELINKFORMSTOCK form(nullptr, true, component_->recNo(), peldll::RecordOf(rows_.get()));
  ShowActive(form);
  EXPECT_EQ(form.band(), 2) << "10 mm lies in band 2";
  form.ChooseService(20);
  EXPECT_DOUBLE_EQ(form.mSERVCOST->value().number(), 3.5) << "ANM20, the manufactured price";
  EXPECT_EQ(form.edgeAllowance(), 3);
  // No edges were picked by the test: the form itself settles on all edges for this service. That
  // makes 2 x 1.0 + 2 x 0.6 = 3.2 metres.
  EXPECT_DOUBLE_EQ(form.mUNITS->value().number(), 3.2);
  // The allowance of 3 counts once for each of the two worked edges, hence 6 on the length and 6
  // on the width.
  EXPECT_DOUBLE_EQ(form.mLEN->value().number(), 6);
  EXPECT_DOUBLE_EQ(form.mWID->value().number(), 6);
  EXPECT_EQ(form.mCOMMENTS->text(), "Flat Polish - All Edges");
  EXPECT_DOUBLE_EQ(form.mCOST->value().number(), 22.4) << "shown: 3.50 x 3.2 x 2";
  ASSERT_TRUE(form.SaveButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.front().text);
  const uint32_t row = form.savedRow();
  EXPECT_DOUBLE_EQ(Fresh(row, "DELREF"), 900);
  EXPECT_DOUBLE_EQ(Fresh(row, "SERVICEREF"), 20);
  EXPECT_DOUBLE_EQ(Fresh(row, "SERVCOST"), 3.5);
  EXPECT_DOUBLE_EQ(Fresh(row, "UNITS"), 3.2);
  EXPECT_DOUBLE_EQ(Fresh(row, "EDGES"), 8);
  EXPECT_DOUBLE_EQ(Fresh(row, "OLENGTH"), 6);
  EXPECT_DOUBLE_EQ(Fresh(row, "OWIDTH"), 6);
  EXPECT_DOUBLE_EQ(Fresh(row, "ALLOWANCE"), 3);
  EXPECT_DOUBLE_EQ(Fresh(row, "COST"), 0) << "a template row holds no cost";
  EXPECT_FALSE(FreshFlag(row, "ZEROFLAG"));
  // A new handle on the component file shows that the allowances went to the service row alone.
  didodevo::CONSTRUC line;
  line.goTo(1);
  EXPECT_DOUBLE_EQ(Num(line, "OLENGTH"), 0) << "the component's own allowances stay";
}

TEST_F(StockLinkForm, ComponentWithoutASizeIsFlagged) {
  component_->goTo(2);
  SERVICELINKFORMSTOCK form(nullptr, true, component_->recNo(), peldll::RecordOf(rows_.get()));
  form.ChooseService(20);
  EXPECT_DOUBLE_EQ(form.mSERVCOST->value().number(), 4.5) << "TOUGHM20 for a toughened component";
  struct Case {
    int code;
    double olength, owidth;
  };
  // Without a size the units stay zero, but the allowances still follow the edges at 3 each: all
  // edges give 6 and 6, one short edge gives 3 on the width, two long edges give 6 on the length.
  for (const Case& c : {Case{8, 6, 6}, Case{1, 0, 3}, Case{4, 6, 0}}) {
    form.ChooseEdges(c.code);
    EXPECT_DOUBLE_EQ(form.mUNITS->value().number(), 0) << c.code;
    EXPECT_DOUBLE_EQ(form.mLEN->value().number(), c.olength) << c.code;
    EXPECT_DOUBLE_EQ(form.mWID->value().number(), c.owidth) << c.code;
  }
  ASSERT_TRUE(form.SaveAddButton());
  // The row saved without measurable units carries the flag, whereas the sized component's row
  // does not.
  EXPECT_TRUE(FreshFlag(form.savedRow(), "ZEROFLAG"));
  EXPECT_DOUBLE_EQ(Fresh(form.savedRow(), "DELREF"), 901);
  EXPECT_EQ(form.mSERVICEREF->currentIndex(), -1) << "ready for the next service";
}

TEST_F(StockLinkForm, EachUnitsCommentAndChangingARow) {
  {
    // The first form lives in its own block, so it has saved row 1 and is gone before the second
    // form opens that row.
    SERVICELINKFORMSTOCK form(nullptr, true, component_->recNo(), peldll::RecordOf(rows_.get()));
    form.ChooseService(30);
    form.mUNITS->setValue(2.0);
    form.LeaveUnits();
    form.LeaveUnits();
    EXPECT_EQ(form.mCOMMENTS->text(), "2 x Hole") << "the same comment each time";
    ASSERT_TRUE(form.SaveButton());
  }
  rows_->goTo(1);
  SERVICELINKFORMSTOCK form(nullptr, false, component_->recNo(), peldll::RecordOf(rows_.get()));
  EXPECT_FALSE(form.saveAddButton->isEnabled());
  EXPECT_EQ(form.mCOMMENTS->text(), "2 x Hole");
  // Choosing another service on an existing row replaces its price, edges and allowances, as the
  // reads of row 1 below confirm.
  form.ChooseService(20);
  ASSERT_TRUE(form.SaveButton());
  didodevo::DELSERVSTOCK t;
  EXPECT_EQ(t.recCount(), 1u) << "changed, not added";
  EXPECT_DOUBLE_EQ(Fresh(1, "SERVICEREF"), 20);
  EXPECT_DOUBLE_EQ(Fresh(1, "SERVCOST"), 3.5);
  EXPECT_DOUBLE_EQ(Fresh(1, "OLENGTH"), 6);
}

TEST_F(StockLinkForm, RefusedLockTakesTheRowBackAndKeepsTheForm) {
  {
    SERVICELINKFORMSTOCK form(nullptr, true, component_->recNo(), peldll::RecordOf(rows_.get()));
    ShowActive(form);
    // A missing service and a refused lock end differently: the first gives a message and closes
    // the form, while the second leaves it open for another try.
    EXPECT_FALSE(form.SaveButton());
    EXPECT_TRUE(sink_.saw("No Service Selected"));
    EXPECT_FALSE(form.isVisible()) << "closes with nothing chosen";
  }
  SERVICELINKFORMSTOCK form(nullptr, true, component_->recNo(), peldll::RecordOf(rows_.get()));
  ShowActive(form);
  form.ChooseService(20);
  didodevo::CONSTRUC other;
  other.goTo(1);
  // The component's own row is held through a second handle, so saving a service depends on
  // locking the component as well as writing the new row.
  ASSERT_TRUE(other.table().lockRecord());
  EXPECT_FALSE(form.SaveButton());
  EXPECT_TRUE(form.isVisible()) << "the form stays with its values";
  EXPECT_DOUBLE_EQ(form.mUNITS->value().number(), 3.2);
  {
    didodevo::DELSERVSTOCK t;
    int live = 0;
    // Deleted rows are not counted, since a row taken back may still be in the file with its
    // deletion mark.
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) live += t.deleted() ? 0 : 1;
    EXPECT_EQ(live, 0) << "no blank row";
  }
  other.table().unlock();
  EXPECT_TRUE(form.SaveButton());
}

// Focus leaving the units box, as the user tabs on: the units comment and
// the shown cost for the component's pieces.
TEST_F(StockLinkForm, LeavingTheUnitsBoxRecosts) {
  SERVICELINKFORMSTOCK form(nullptr, true, component_->recNo(), peldll::RecordOf(rows_.get()));
  ShowActive(form);
  form.ChooseService(30);
  // The units box must have the focus first, because its comment and recosting follow from the
  // focus moving away to the cost box.
  form.mUNITS->setFocus();
  form.mUNITS->setValue(3.0);
  form.mCOST->setFocus();
  EXPECT_EQ(form.mCOMMENTS->text(), "3 x Hole");
  EXPECT_DOUBLE_EQ(form.mCOST->value().number(), 12) << "ANM20 2.00 x 3 x 2 pieces";
}

// GLASS_SCREENSHOT_DIR names (skipped without it): the dialog with a
// lineal service and its edges chosen, at its own size.
TEST_F(StockLinkForm, Screenshot) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  SERVICELINKFORMSTOCK form(nullptr, true, component_->recNo(), peldll::RecordOf(rows_.get()));
  ShowActive(form);
  form.ChooseService(20);
  form.ChooseEdges(6);
  // Pending layout and paint events are handled first, so that the picture shows the chosen edges.
  QApplication::processEvents();
  EXPECT_TRUE(form.grab().save(QDir(dir).filePath("stock-service-link.png")));
}

}  // namespace
}  // namespace didodevo::pricing
