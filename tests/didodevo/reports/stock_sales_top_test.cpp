// The "Stock Sales Top NN" report: the sales of each item by the month of
// its order's date, remakes and NCR orders left out, the stock type chosen
// for the item and its stock (a sheet sold toughened counts as a tough
// sheet), the shares of the chosen quantity, and the shape against the
// work table and the layout it prints through.
#include "didodevo/reports/windows/stock_sales_top.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/reports/repssale.h"
#include "didodevo/stock/stock_sales_base.h"
#include "peldll/graphs/report_centre_graph.h"
#include "platform/report/layout_json.h"
#include "tests/didodevo/stock/stock_fixture.h"
#include "tests/support/test_paths.h"

namespace didodevo::reports {
namespace {

using namespace stock_testing;
using runtime::Date;

// Here the whole REPSSALE table is compared with the shape, with no cut at a column as the rates
// report needs for its shared table.
TEST(TopSalesShapeTest, AgreesWithTheWorkTableAndTheLayout) {
  report::Layout layout;
  const xbase::Status read =
      report::ReadLayoutFile(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/reptop50.rpt", &layout);
  ASSERT_TRUE(read.ok()) << read.message();
  EXPECT_EQ(peldll::ReportShapeProblems("reptop50", TopSalesShape(), didodevo::REPSSALE::Description(), &layout),
            std::vector<std::string>{});
  std::vector<std::string> open;
  for (const auto& c : TopSalesShape()) {
    // Open columns of groups 0 and 13 are collected in the shape's order; the groups between them
    // are not listed, though the shape check above still covers them.
    if (!c.closed && (c.group == 0 || c.group == 13)) open.push_back(c.heading);
  }
  EXPECT_EQ(open, (std::vector<std::string>{"Stock", "Thick", "Length", "Width", "Status", "Department", "Cr Limit",
                                            "Mth Limit", "Post Code", "Value $", "Volume", "Units", "Ave $", "Ave Ms",
                                            "Ave Unit", "%"}));
}

// Eight items go in and four count: two lines of item 1 and one of item 2 on order 100, and one of
// item 2 on order 101. They come to 13 units (3 and 10) and a value of 190 (90 and 100), the
// figures behind the shares expected below. The lines to be left out carry large values such as
// 500 and 900, so one let in by mistake changes the totals plainly.
class TopSales : public ::testing::Test {
 protected:
  void SetUp() override {
    windows_testing::App();
    didodevo::ForgetStockLists();
    folder_.Create(didodevo::STOCK::Description());
    folder_.Create(didodevo::INVOICE::Description());
    folder_.Create(didodevo::DELIVERYBASE::Description());
    folder_.Create(peldll::Tables::Description());
    didodevo::STOCK stock;
    AddRow(stock, {{"PRODUCTREF", 1.0},
                   {"TYPE", 1.0},
                   {"PRODUCT", std::string("Clear Float")},
                   {"THICK", 6.0},
                   {"PURCHASE", 10.0}});
    AddRow(stock, {{"PRODUCTREF", 2.0}, {"TYPE", 2.0}, {"PRODUCT", std::string("Hinge")}});
    // Order 100 in March, 101 in August of the year before, 102 an NCR
    // remake, 103 outside the period.
    Order(100, Date::FromYmd(2026, 3, 10), 0);
    Order(101, Date::FromYmd(2025, 8, 2), 0);
    // The date lies inside the period, so nothing but the NCR reference can keep this order out.
    Order(102, Date::FromYmd(2026, 3, 11), 55);
    Order(103, Date::FromYmd(2024, 3, 11), 0);
    Item(100, 1, 1, 2, 1.5, 60, 0, 0);
    Item(100, 1, 1, 1, 0.5, 30, 0, 7);  // toughened
    Item(100, 2, 2, 4, 4, 40, 0, 0);
    Item(100, 1, 1, 9, 9, 900, 12, 0);  // a remake
    Item(101, 2, 2, 6, 6, 60, 0, 0);
    Item(102, 1, 1, 5, 5, 500, 0, 0);
    Item(103, 1, 1, 5, 5, 500, 0, 0);
    Item(100, 0, 0, 3, 0, 25, 0, 0);  // no stock item
  }
  // INVDATE is the one date set. The window test relies on this: a run by the invoice date must
  // find nothing.
  void Order(double order, Date created, double ncr) {
    didodevo::INVOICE o;
    AddRow(o, {{"ORDER", order}, {"INVDATE", created}, {"NCRREF", ncr}});
  }
  void Item(double order, double ref, double type, double pieces, double metres, double nett, double rebatch,
            double tough) {
    didodevo::DELIVERYBASE d;
    AddRow(d, {{"ORDER", order},
               {"PRODUCTREF", ref},
               {"NTYPE", type},
               {"PIECES", pieces},
               {"METRES", metres},
               {"NETT", nett},
               {"REBATCH", rebatch},
               {"TOUGHSTAT", tough}});
  }
  // The period is twelve months long, so a month column stands for one calendar month: UNITAUG is
  // August 2025 and UNITMAR is March 2026. A longer period would bring two months of the same name
  // into play.
  static TopSalesCriteria Year() {
    TopSalesCriteria c;
    c.start = Date::FromYmd(2025, 7, 1);
    c.end = Date::FromYmd(2026, 6, 30);
    return c;
  }
  // {PRODUCTREF, and the named columns} of each row.
  static std::vector<std::vector<double>> Rows(const peldll::ReportRows& r, const std::vector<std::string>& names) {
    std::vector<std::vector<double>> out;
    for (const auto& row : r.rows) {
      std::vector<double> values;
      // Values follow the order of the names asked for, not that of the shape. A cell that holds
      // no number gives -1, while a name the shape lacks adds nothing and moves the later values
      // one place left.
      for (const auto& n : names) {
        for (size_t i = 0; i < TopSalesShape().size(); ++i) {
          if (TopSalesShape()[i].name == n) values.push_back(row[i].isNumber() ? row[i].number() : -1);
        }
      }
      out.push_back(values);
    }
    return out;
  }

  didodevo::testing::DataFolder folder_;
  windows_testing::RecordingSink sink_;
};

TEST_F(TopSales, SalesByTheMonthOfTheOrderWithoutRemakesAndNcrOrders) {
  TopSalesCriteria c = Year();
  // The quantity decides what PCENT is a share of. By value, Hinge has 100 of 190, or 52.632, and
  // Clear Float 90 of 190, or 47.368.
  c.quantity = 2;  // value
  const peldll::ReportRows r = RunTopSales(c, peldll::NoProgress);
  const auto rows = Rows(r, {"PRODUCTREF", "UNITMAR", "UNITAUG", "UNITTOT", "VOLTOT", "VALTOT", "VALMAR", "PURTOT",
                             "HIGHMAR", "LOWMAR", "PCENT"});
  // Hinge comes first through its August 2025 sale, though order 100 was added to the table before
  // order 101. For Clear Float the March rates are 60 / 1.5 = 40 and 30 / 0.5 = 60, which give the
  // low and the high; its purchase is 2 square metres at 10, or 20. Hinge has no purchase rate, so
  // its PURTOT is 0.
  ASSERT_EQ(rows.size(), 2u) << "in the order first sold, by the orders' dates";
  // Hinge: 6 in August, 4 in March.
  EXPECT_EQ(rows[0], (std::vector<double>{2, 4, 6, 10, 10, 100, 40, 0, 10, 10, 52.632}));
  // Clear Float: 3 pieces, 2 m2, 90 in March; bought at 10 a m2.
  EXPECT_EQ(rows[1], (std::vector<double>{1, 3, 0, 3, 2, 90, 90, 20, 60, 40, 47.368}));
}

TEST_F(TopSales, TheTypesChosenAndTheShareOfTheChosenQuantity) {
  // A toughened line has to pass twice here, by the type it was sold as and by its stock item's
  // own type. Type 5 alone therefore finds nothing, while type 1, with or without 5, gives 2 plain
  // pieces and 1 toughened, 3 in all.
  const struct {
    std::vector<int> types;
    std::vector<double> refs, units;
  } cases[] = {
      {{}, {2, 1}, {10, 3}}, {{2}, {2}, {10}}, {{1}, {1}, {3}}, {{5}, {}, {}},  // the item's own type (1) is not chosen
      {{1, 5}, {1}, {3}},
  };
  for (const auto& k : cases) {
    TopSalesCriteria c = Year();
    c.types = k.types;
    const auto rows = Rows(RunTopSales(c, peldll::NoProgress), {"PRODUCTREF", "UNITTOT", "VALTOT", "PCENT"});
    std::vector<double> refs, units;
    for (const auto& row : rows) {
      refs.push_back(row[0]);
      units.push_back(row[1]);
      // The quantity is left at its default, units, and VALTOT then holds the units as well. Code
      // that reads a value column must know which quantity the run was made for.
      EXPECT_EQ(row[2], row[1]) << "the value columns carry the units";
    }
    EXPECT_EQ(refs, k.refs) << k.types.size();
    EXPECT_EQ(units, k.units);
  }
  // Units: 10 of 13 and 3 of 13.
  const auto shares = Rows(RunTopSales(Year(), peldll::NoProgress), {"PCENT"});
  EXPECT_EQ(shares, (std::vector<std::vector<double>>{{76.923}, {23.077}}));
}

// The run is made twice in one window, so the second also shows that the caption and the rows of
// the first are replaced.
TEST_F(TopSales, TheWindowRunsOverItsCriteria) {
  REPSTOCKSALESTOPNN w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Stock Sales Top NN");
  EXPECT_EQ(w.cReportName, "reptop50");
  EXPECT_EQ(w.ComboBox2(), 1) << "into production first";
  EXPECT_EQ(w.ComboBox1(), 3) << "units";
  w.sDate(Date::FromYmd(2025, 7, 1));
  w.eDate(Date::FromYmd(2026, 6, 30));
  w.ProcessButton();
  EXPECT_EQ(w.windowTitle(), "Stock Sales Top NN Into Production Date");
  ASSERT_NE(w.Table(), nullptr);
  // These are Hinge and Clear Float, found by INVDATE, the one date the orders carry.
  EXPECT_EQ(w.Table()->keyCount(), 2u);
  // By the invoice date: none of these orders is invoiced.
  w.ComboBox2(2);
  w.ProcessButton();
  EXPECT_EQ(w.windowTitle(), "Stock Sales Top NN Invoiced Date");
  EXPECT_EQ(w.Table()->keyCount(), 0u);
}

TEST_F(TopSales, GraphChartsEachChosenItemAcrossTheMonths) {
  REPSTOCKSALESTOPNN w;
  w.show();
  w.sDate(Date::FromYmd(2025, 7, 1));
  w.eDate(Date::FromYmd(2026, 6, 30));
  w.ProcessButton();
  ASSERT_NE(w.Table(), nullptr);
  // Graph works on the selected rows, so the selection has to come first.
  w.SELECTAll();
  w.GraphButtonSuper();
  peldll::ReportCentreGraph* chart = nullptr;
  // The window hands back no pointer to its chart, so the chart is looked for among the
  // application's top-level widgets. Testing for visibility passes over a chart that was closed
  // but still exists.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* c = qobject_cast<peldll::ReportCentreGraph*>(top); c && c->isVisible()) chart = c;
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->oComboBox1->currentText(), "Value $") << "the quantity chosen at first";
  // In this chart the X column box holds the items and the other box the quantity. The volume
  // windows have them the other way round.
  ASSERT_EQ(chart->oComboXColumn->count(), 2) << "a row per selected item";
  chart->oComboXColumn->setCurrentIndex(0);
  chart->GraphButton();
  const peldll::ReportChartData& d = chart->data();
  ASSERT_EQ(d.aSeries.bars.size(), 12u);
  EXPECT_EQ(d.aXLabels.front(), "Jul 25");
  // The row the chart shows: its months add up to its total.
  const uint32_t rec = static_cast<uint32_t>(d.choices.value->value.number());
  // The choice's value is a record number in the work table, so going to that record gives the row
  // whose months were drawn, without relying on the order of the box.
  ASSERT_TRUE(w.Table()->goTo(rec));
  double sum = 0;
  for (const peldll::ChartPair& p : d.aSeries.bars) sum += p.value;
  // The bars are added up as doubles, so they are held to the total within half a cent and not
  // compared exactly.
  EXPECT_NEAR(sum, w.Table()->fieldGet("VALTOT").number(), 0.005);
  // Without this, a chart of twelve empty bars beside a total of zero would pass the check above.
  EXPECT_GT(sum, 0);
  // Closing it keeps a later search of the top-level widgets from finding this chart still
  // visible.
  chart->close();
}

}  // namespace
}  // namespace didodevo::reports
