// The stock sales volume windows: what one sold item adds to its month
// (rates, purchase, profit), the stock type rule of toughened sheets, and
// the runs of the four windows over a small set of orders: the date each
// counts an order by, NCR orders, remakes and items without stock left out,
// the special-rate rows by client and the size rows beside cut to size.
#include "didodevo/reports/windows/stock_sales_volumes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <iomanip>
#include <memory>
#include <sstream>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/reports/repssale.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/stock/stock_sales_base.h"
#include "peldll/graphs/report_centre_graph.h"
#include "platform/report/layout_json.h"
#include "tests/didodevo/stock/stock_fixture.h"
#include "tests/support/test_paths.h"

namespace didodevo::reports {
namespace {

using namespace stock_testing;
using runtime::Date;
using runtime::Value;

// AddSale is tried alone, without tables. An item opens with its quantity and value, and the last
// number of the fifth case is its purchase rate.
TEST(SaleMonthTest, RatesPurchaseAndProfit) {
  // The rate is value over quantity: 100 / 2.5 = 40 and 60 / 1 = 60. A line with no quantity has
  // no rate to give, yet its value still counts as profit. In the third case 71 / 2 = 35.5 becomes
  // the low as well, so a low of 0 means "not set yet" and is not the smallest rate so far. In the
  // last, 1.234567 at 12.5 is 15.432, kept as 15.43, and the profit is 30 - 15.43 = 14.57.
  const struct {
    const char* name;
    std::vector<stock::SaleItem> items;
    double high, low, pur, pro;
  } cases[] = {
      {"40.00 and 60.00 a square metre", {{2.5, 100}, {1.0, 60}}, 60, 40, 0, 160},
      {"a zero rate changes neither", {{0, 20}, {1.0, 0}}, 0, 0, 0, 20},
      {"a later rate sets both", {{0, 20}, {2.0, 71}}, 35.5, 35.5, 0, 91},
      {"a credit lowers the low, not the high", {{1.0, -50}}, 0, -50, 0, -50},
      {"purchase rounded before it is added", {{1.234567, 30, 0, 1, 12.5}}, 24.3, 24.3, 15.43, 14.57},
  };
  for (const auto& c : cases) {
    // A fresh month for each case, filled by its items in turn; the order matters, since an
    // earlier rate decides whether a later one is the first.
    stock::SaleMonth m;
    for (const stock::SaleItem& item : c.items) AddSale(m, item);
    EXPECT_DOUBLE_EQ(m.high, c.high) << c.name;
    EXPECT_DOUBLE_EQ(m.low, c.low) << c.name;
    EXPECT_DOUBLE_EQ(m.pur, c.pur) << c.name;
    // Profit is a difference of decimals that doubles can't hold exactly, so it gets a small
    // tolerance where the other figures are compared as doubles.
    EXPECT_NEAR(m.pro, c.pro, 1e-9) << c.name;
  }
}

TEST(SaleMonthTest, TheStockTypeRuleOfToughenedSheets) {
  // A toughened sheet of type 1 passes under 1 and also under 5, while a plain one passes under 1
  // alone. No types chosen lets everything pass. The last case shows that choosing both sheet
  // types does not let a unit, type 2, through.
  const struct {
    std::vector<int> types;
    int type;
    bool toughened, passes;
  } cases[] = {
      {{1}, 1, true, true}, {{5}, 1, true, true},  {{5}, 1, false, false},    {{1}, 1, false, true},
      {{}, 2, false, true}, {{2}, 2, false, true}, {{1, 5}, 2, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StockTypeChosen(c.types, c.type, c.toughened), c.passes)
        << "type " << c.type << (c.toughened ? " toughened" : "");
  }
}

// The same date choice reads differently by window: 1 is the production date for volumes but the
// creation date for special rates. The analysis caption names no date.
TEST(SaleMonthTest, Captions) {
  EXPECT_EQ(SalesVolumeCaption(SalesKind::kVolumes, 2), "Stock Sales Volumes Invoiced Date");
  EXPECT_EQ(SalesVolumeCaption(SalesKind::kVolumes, 1), "Stock Sales Volumes Into Production Date");
  EXPECT_EQ(SalesVolumeCaption(SalesKind::kSpecialRates, 1), "Stock Sales Special Rates - Invoice Creation Date");
  EXPECT_EQ(SalesVolumeCaption(SalesKind::kSizes, 2), "Stock Sales - Sizes Invoice Printed Date");
  EXPECT_EQ(SalesVolumeCaption(SalesKind::kAnalysis, 2), "Stock Sales Analysis");
}

TEST(SaleMonthTest, ShapesAgreeWithTheirLayouts) {
  // The three shapes differ by kind, yet they are checked against one work table, REPSSALE. A
  // change to that table for one window can therefore break the others.
  for (const auto& [kind, layout] : {std::pair{SalesKind::kVolumes, "RepSSale"},
                                     {SalesKind::kSpecialRates, "repsspec"},
                                     {SalesKind::kSizes, "repssize"}}) {
    report::Layout l;
    ASSERT_TRUE(report::ReadLayoutFile(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + layout + ".rpt", &l).ok())
        << layout;
    EXPECT_EQ(peldll::ReportShapeProblems(layout, SalesVolumeShape(kind), didodevo::REPSSALE::Description(), &l),
              std::vector<std::string>{});
  }
}

// Eight items go in and five count. Order 100 gives Clear Float 48 + 60 = 108 and Hinge 40 + 10 =
// 50, and order 101 gives Clear Float 30. Order 100's three dates fall on different days, with
// creation in March and the other two in April, so the month a value lands in tells which date a
// window went by.
class SalesVolumes : public ::testing::Test {
 protected:
  void SetUp() override {
    windows_testing::App();
    didodevo::ForgetStockLists();
    for (const auto* d :
         {&didodevo::STOCK::Description(), &didodevo::INVOICE::Description(), &didodevo::DELIVERYBASE::Description(),
          &peldll::Tables::Description(), &didodevo::SPECIALPRICE::Description(), &didodevo::CLIENT::Description()})
      folder_.Create(*d);
    didodevo::STOCK stock;
    AddRow(stock, {{"PRODUCTREF", 1.0},
                   {"TYPE", 1.0},
                   {"PRODUCT", std::string("Clear Float")},
                   {"THICK", 6.0},
                   {"PURCHASE", 10.0}});
    AddRow(stock, {{"PRODUCTREF", 2.0}, {"TYPE", 2.0}, {"PRODUCT", std::string("Hinge")}});
    didodevo::CLIENT clients;
    AddRow(clients, {{"CLIENTREF", 7.0}, {"SEARCHNAME", std::string("Acme")}});
    AddRow(clients, {{"CLIENTREF", 8.0}, {"SEARCHNAME", std::string("Brill")}});
    didodevo::SPECIALPRICE prices;
    // The special price belongs to client 8 alone. Client 7 buys the same item without one, which
    // lets the special rates case show that the price picks the item and not the client.
    AddRow(prices, {{"PRODUCTREF", 1.0}, {"CLIENTREF", 8.0}, {"CASES", 30.0}});
    // 100: created in March, into production and invoiced in April; 101
    // created in August, never into production or invoiced; 102 an NCR
    // remake.
    Order(100, 7, Date::FromYmd(2026, 3, 10), Date::FromYmd(2026, 4, 1), Date::FromYmd(2026, 4, 20), 0);
    Order(101, 8, Date::FromYmd(2025, 8, 2), Date(), Date(), 0);
    // Its three dates all lie inside the period, so the order is kept out by its NCR reference
    // whichever date a window uses.
    Order(102, 7, Date::FromYmd(2026, 3, 11), Date::FromYmd(2026, 3, 11), Date::FromYmd(2026, 3, 12), 55);
    Item(100, 1, 1, 11, 2, 0, 0.96, 48, 0, 0);  // a stock size, 2 pieces
    Item(100, 1, 1, 0, 3, 1, 1.5, 60, 0, 7);    // cut to size, toughened, 1 remade
    Item(100, 2, 2, 0, 4, 0, 4, 40, 0, 0);      // units
    Item(100, 1, 1, 11, 9, 0, 9, 900, 12, 0);   // a remake
    Item(100, 0, 0, 0, 3, 0, 0, 25, 0, 0);      // no stock item
    Item(100, 2, 1, 0, 1, 0, 1, 10, 0, 0);      // units entered as sheets
    Item(101, 1, 1, 11, 1, 0, 0.96, 30, 0, 0);
    Item(102, 1, 1, 0, 5, 0, 5, 500, 0, 0);
  }
  // The dates go to INVDATE for creation, PRINTEDC for production and PRINTEDI for invoicing. An
  // empty Date means that step has not happened, and a run by that date leaves the order out.
  void Order(double order, double client, Date created, Date production, Date invoiced, double ncr) {
    didodevo::INVOICE o;
    AddRow(o, {{"ORDER", order},
               {"CLIENTREF", client},
               {"INVDATE", created},
               {"PRINTEDC", production},
               {"PRINTEDI", invoiced},
               {"NCRREF", ncr}});
  }
  // The item code also settles the dimensions: 1200 by 800 for a stock size, 500 by 300 when the
  // code is 0. The remade pieces are taken off the units but not off the metres, so 3 pieces with
  // 1 remade count as 2 units and still 1.5 square metres.
  void Item(double order, double ref, double type, double itemCode, double pieces, double remade, double metres,
            double nett, double rebatch, double tough) {
    didodevo::DELIVERYBASE d;
    AddRow(d, {{"ORDER", order},
               {"PRODUCTREF", ref},
               {"NTYPE", type},
               {"ITEMCODE", itemCode},
               {"LENGTH", itemCode != 0 ? 1200.0 : 500.0},
               {"WIDTH", itemCode != 0 ? 800.0 : 300.0},
               {"PIECES", pieces},
               {"PIECESRB", remade},
               {"METRES", metres},
               {"NETT", nett},
               {"REBATCH", rebatch},
               {"TOUGHSTAT", tough}});
  }
  // Twelve digits are enough for the figures here and hide the binary tail of a sum, so 0.96 + 1.5
  // reads 2.46 in the expected text.
  static std::string Plain(double n) {
    std::ostringstream s;
    s << std::setprecision(12) << n;
    return s.str();
  }
  // "column=value" of the named columns, a line a row.
  static std::vector<std::string> Rows(SalesKind kind, const peldll::ReportRows& r,
                                       const std::vector<std::string>& names) {
    // Each kind has its own shape, so the rows must be read with the shape of the kind that
    // produced them; another one would pair names with the wrong cells.
    const peldll::ReportStructure shape = SalesVolumeShape(kind);
    std::vector<std::string> out;
    for (const auto& row : r.rows) {
      std::string line;
      for (const auto& n : names) {
        // A name the shape lacks leaves no trace in the line, so a misspelt column shows up as a
        // missing "name=" part in the comparison.
        for (size_t i = 0; i < shape.size(); ++i) {
          if (shape[i].name != n) continue;
          line += (line.empty() ? "" : " ") + n + "=" +
                  (row[i].isNumber() ? Plain(row[i].number()) : runtime::AllTrim(row[i].text()));
        }
      }
      out.push_back(line);
    }
    return out;
  }

  didodevo::testing::DataFolder folder_;
  windows_testing::FastLocks fast_;
};

TEST_F(SalesVolumes, EachWindowCountsItsOrdersAndItems) {
  const Date start = Date::FromYmd(2025, 7, 1), end = Date::FromYmd(2026, 6, 30);
  const std::vector<std::string> months{"PRODUCT", "VALMAR", "VALAPR", "VALAUG", "UNITTOT", "VOLTOT", "AVEVAL"};
  // AVEVAL is the total over the period's twelve months: 108 / 12 = 9, 50 / 12 = 4.17 and 138 / 12
  // = 11.5. Choosing type 5 alone finds the toughened sheet here, with a rate of 60 / 1.5 = 40,
  // while the Top NN report finds nothing for it. In the sizes cases cut to size is item code 0,
  // printed with no length or width. Hinge has code 0 too, so it goes as well when cut to size is
  // turned off.
  const struct {
    const char* name;
    SalesVolumeCriteria criteria;
    std::vector<std::string> columns;
    std::vector<std::string> rows;
  } cases[] = {
      {"volumes by production date: April only, the unproduced order left out",
       {SalesKind::kVolumes, 1, start, end},
       months,
       {"PRODUCT=Clear Float VALMAR=0 VALAPR=108 VALAUG=0 UNITTOT=4 VOLTOT=2.46 AVEVAL=9",
        "PRODUCT=Hinge VALMAR=0 VALAPR=50 VALAUG=0 UNITTOT=5 VOLTOT=5 AVEVAL=4.17"}},
      {"volumes of sheets alone: the units entered as sheets still fail their stock's type",
       {SalesKind::kVolumes, 2, start, end, {1}},
       months,
       {"PRODUCT=Clear Float VALMAR=0 VALAPR=108 VALAUG=0 UNITTOT=4 VOLTOT=2.46 AVEVAL=9"}},
      {"the analysis by creation date: the order never invoiced counts; items by their stock's type",
       {SalesKind::kAnalysis, 1, start, end},
       months,
       {"PRODUCT=Clear Float VALMAR=108 VALAPR=0 VALAUG=30 UNITTOT=5 VOLTOT=3.42 AVEVAL=11.5",
        "PRODUCT=Hinge VALMAR=50 VALAPR=0 VALAUG=0 UNITTOT=5 VOLTOT=5 AVEVAL=4.17"}},
      {"tough sheets alone: only the toughened sheet",
       {SalesKind::kAnalysis, 2, start, end, {5}},
       {"PRODUCT", "VALAPR", "UNITTOT", "HIGHAPR"},
       {"PRODUCT=Clear Float VALAPR=60 UNITTOT=2 HIGHAPR=40"}},
      {"special rates: the item with a special price, a row per client who bought it",
       {SalesKind::kSpecialRates, 1, start, end},
       {"PRODUCT", "SEARCHNAME", "CLIENTREF", "VALTOT"},
       {"PRODUCT=Clear Float SEARCHNAME=Brill CLIENTREF=8 VALTOT=30",
        "PRODUCT=Clear Float SEARCHNAME=Acme CLIENTREF=7 VALTOT=108"}},
      {"sizes: the size and the cut to size on rows of their own",
       {SalesKind::kSizes, 2, start, end},
       {"PRODUCT", "ITEMCODE", "LENGTH", "WIDTH", "VALTOT"},
       {"PRODUCT=Clear Float ITEMCODE=11 LENGTH=1200 WIDTH=800 VALTOT=48",
        "PRODUCT=Clear Float ITEMCODE=0 LENGTH=0 WIDTH=0 VALTOT=60",
        "PRODUCT=Hinge ITEMCODE=0 LENGTH=0 WIDTH=0 VALTOT=50"}},
      {"sizes without cut to size",
       {SalesKind::kSizes, 2, start, end, {}, {}, {}, true, false},
       {"PRODUCT", "ITEMCODE", "VALTOT"},
       {"PRODUCT=Clear Float ITEMCODE=11 VALTOT=48"}},
  };
  for (const auto& c : cases) {
    // Rows are compared in order. Brill stands before Acme in the special rates case, as its order
    // of August 2025 is the earlier one.
    EXPECT_EQ(Rows(c.criteria.kind, RunSalesVolumes(c.criteria, peldll::NoProgress), c.columns), c.rows) << c.name;
  }
}

// The chart window a Graph button opened; nullptr when none is shown.
peldll::ReportCentreGraph* ShownChart() {
  // The first visible chart is returned, so a caller has to close its chart before looking for
  // another.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* chart = qobject_cast<peldll::ReportCentreGraph*>(w); chart && chart->isVisible()) return chart;
  return nullptr;
}

// Each window's Graph charts the chosen rows' total of a measure in each
// month group, with the six measures (no high or low rate) to choose from.
TEST_F(SalesVolumes, GraphChartsTheChosenRowsMonthByMonthWithSixMeasures) {
  using Make = std::function<std::unique_ptr<REPSTOCKSALESVOLUMES>()>;
  // The expected values follow from the date a window goes by when it opens. By production, order
  // 100 falls in April and order 101 is left out. By creation they fall in March and August.
  // Special rates drops Hinge, which has no special price, leaving 108 of the 158.
  const struct {
    const char* name;
    Make make;
    double march, april, august;  // "Value $" of every row
  } cases[] = {
      {"volumes, by production date", [] { return std::make_unique<REPSTOCKSALESVOLUMES>(); }, 0, 158, 0},
      {"analysis, by creation date", [] { return std::make_unique<REPSTOCKSALESRATES>(); }, 158, 0, 30},
      {"special rates: the item's clients", [] { return std::make_unique<REPSTOCKSPECIALRATES>(); }, 108, 0, 30},
      {"sizes and cut to size", [] { return std::make_unique<REPSTOCKSIZEVOLUMES>(); }, 158, 0, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new sink for each window, so the message looked for below can't be one left by the window
    // before. It is declared ahead of the window and so outlives it.
    windows_testing::RecordingSink sink;
    std::unique_ptr<REPSTOCKSALESVOLUMES> w = c.make();
    w->show();
    w->sDate(Date::FromYmd(2025, 7, 1));
    w->eDate(Date::FromYmd(2026, 6, 30));
    w->ProcessButton();
    ASSERT_NE(w->Table(), nullptr);
    EXPECT_TRUE(w->oGraphButtonSuper->isVisible());
    // Nothing is selected yet, so Graph must give its message and open no chart. This also proves
    // that the previous case's chart is gone.
    w->GraphButtonSuper();
    EXPECT_TRUE(sink.saw("No Records - Or No Records Selected To Graph"));
    EXPECT_EQ(ShownChart(), nullptr);

    w->SELECTAll();
    w->GraphButtonSuper();
    peldll::ReportCentreGraph* chart = ShownChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->windowTitle(), w->windowTitle());
    // Rows are added together in these charts, so one box offers just the product column and the X
    // column box holds the measures.
    ASSERT_EQ(chart->oComboBox1->count(), 1);
    EXPECT_EQ(chart->oComboBox1->itemText(0), "Stock") << "the product column's caption";
    std::vector<std::string> measures;
    for (int i = 0; i < chart->oComboXColumn->count(); ++i)
      measures.push_back(chart->oComboXColumn->itemText(i).toStdString());
    EXPECT_EQ(measures,
              (std::vector<std::string>{"Profit $", "Purchase $", "Services $", "Units", "Value $", "Volume"}));
    // The measure is found by its text and not by its place in the box, so the choice doesn't
    // depend on how the list is sorted.
    chart->oComboXColumn->setCurrentIndex(chart->oComboXColumn->findText("Value $"));
    chart->GraphButton();
    const peldll::ReportChartData& d = chart->data();
    ASSERT_EQ(d.aSeries.bars.size(), 12u);
    EXPECT_EQ(d.aXLabels.front(), "Jul 25");
    // The labels tie the bar numbers to months: with July 2025 at 0, August is 1, March 8 and
    // April 9, the three bars read below.
    EXPECT_EQ(d.aXLabels[8], "Mar 26");
    EXPECT_EQ(d.aXLabels.back(), "Jun 26");
    // A bar adds up the selected rows: for volumes, April is 108 of Clear Float and 50 of Hinge,
    // or 158.
    EXPECT_EQ(d.aSeries.bars[8].value, c.march);
    EXPECT_EQ(d.aSeries.bars[9].value, c.april);
    EXPECT_EQ(d.aSeries.bars[1].value, c.august);
    EXPECT_EQ(d.cValueTitle, "Value $");
    // The next case begins by expecting no visible chart, so this one is closed and pending events
    // are handled before the loop goes round.
    chart->close();
    QApplication::processEvents();
  }
}

}  // namespace
}  // namespace didodevo::reports
