// The "Stock Sheet Purchase History - (Into Stock)" window: its shape
// against the work table and the layout it prints through, and a run whose
// rows carry the receipts by month, the monthly average and the balance
// after the period in the columns the print reads them from.
#include "didodevo/reports/windows/stock_purchase_report.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "didodevo/data/reports/repssale.h"
#include "peldll/graphs/report_centre_graph.h"
#include "platform/report/layout_json.h"
#include "tests/didodevo/stock/stock_fixture.h"
#include "tests/support/test_paths.h"

namespace didodevo::reports {
namespace {

using namespace stock_testing;
using runtime::Date;

TEST(PurchaseShapeTest, AgreesWithTheWorkTableAndTheLayout) {
  report::Layout layout;
  const xbase::Status read =
      report::ReadLayoutFile(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repspur.rpt", &layout);
  ASSERT_TRUE(read.ok()) << read.message();
  EXPECT_EQ(peldll::ReportShapeProblems("repspur", PurchaseShape(), didodevo::REPSSALE::Description(), &layout),
            std::vector<std::string>{});
  // Collects, in shape order, the columns of groups 0 and 13 that are not closed. The exact list
  // is compared, so adding, reordering or closing such a column must be matched here.
  std::vector<std::string> open;
  for (const auto& c : PurchaseShape()) {
    if (!c.closed && (c.group == 0 || c.group == 13)) open.push_back(c.name);
  }
  EXPECT_EQ(open, (std::vector<std::string>{"PRODUCT", "THICK", "LENGTH", "WIDTH", "PSTATUS", "DEPART", "LIMIT",
                                            "MLIMIT", "PCODE", "VALTOT", "VOLTOT", "UNITTOT", "PCENT"}));
}

// One window is processed several times with different dates and then graphed, so the later steps
// depend on the dates and the table left by the run before them.
TEST(PurchaseReport, TheRowsCarryTheReceiptsTheAverageAndTheBalance) {
  StockFolder data;
  windows_testing::RecordingSink sink;
  data.AddStock({{"PRODUCTREF", 3.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Clear Float")}, {"DEPART", 2.0}});
  data.AddStock({{"PRODUCTREF", 4.0}, {"TYPE", 2.0}, {"PRODUCT", std::string("Silicone")}});
  data.AddTo("PRODUCT2.dbf", {{"PRODUCTREF", 3.0}, {"ITEMCODE", 11.0}, {"HEIGHT", 1200.0}, {"WIDTH", 800.0}});
  data.AddTo("PRODUCT2.dbf", {{"PRODUCTREF", 4.0}, {"ITEMCODE", 21.0}, {"HEIGHT", 1.0}, {"WIDTH", 1.0}});
  didodevo::STORE store;
  // Both receipts fall on 2 August, a year apart. Matching on the month alone would give UNITAUG
  // 17 instead of 12.
  for (const auto& [date, quantity] : {std::pair{Date::FromYmd(2025, 8, 2), 12.0}, {Date::FromYmd(2026, 8, 2), 5.0}}) {
    AddRow(store, {{"PRODUCTREF", 3.0},
                   {"ITEMCODE", 11.0},
                   {"MOVETYPE", 1.0},
                   {"MOVEDATE", date},
                   {"MOVETIME", std::string("09:00:00")},
                   {"QUANTITY", quantity},
                   {"STOCKRATE", 20.0}});
  }
  // The level dated 1 June 2026 is the latest one before 1 July 2026, the day after the period, so
  // its 37 is the balance expected there.
  didodevo::STOCKLVL ledger;
  AddRow(ledger,
         {{"PRODUCTREF", 3.0}, {"ITEMCODE", 11.0}, {"LEVELDATE", Date::FromYmd(2026, 6, 1)}, {"STOCKBAL", 37.0}});

  REPSTOCKPURCHASE w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Stock Sheet Purchase History - (Into Stock)");
  EXPECT_EQ(w.cReportName, "repspur");
  // Both dates have to be set before ProcessButton, which builds the table from them.
  w.sDate(Date::FromYmd(2025, 7, 1));
  w.eDate(Date::FromYmd(2026, 6, 30));
  w.ProcessButton();
  xbase::MemTable* t = w.Table();
  ASSERT_NE(t, nullptr);
  // Item 4 also has a size, so a count of one shows that it gives no row.
  ASSERT_EQ(t->keyCount(), 1u) << "the sheet size only";
  ASSERT_TRUE(t->goTop());
  EXPECT_EQ(Num(*t, "ITEMCODE"), 11);
  EXPECT_EQ(Num(*t, "UNITAUG"), 12) << "the receipt after the period is not counted";
  EXPECT_EQ(Num(*t, "UNITTOT"), 12);
  // The area is 12 x 0.96 m2 = 11.52, and at a rate of 20 that is worth 230.4. These are products
  // of fractions, hence the comparison that tolerates rounding.
  EXPECT_DOUBLE_EQ(Num(*t, "VOLTOT"), 11.52);
  EXPECT_DOUBLE_EQ(Num(*t, "VALTOT"), 230.4);
  // HIGHAUG and HIGHJUL do not hold August and July figures here: the first carries the monthly
  // average, the second the balance after the period.
  EXPECT_EQ(Num(*t, "HIGHAUG"), 1) << "12 a year: 1 a month";
  EXPECT_EQ(Num(*t, "HIGHJUL"), 37) << "the balance on the day after the period";
  EXPECT_EQ(runtime::AllTrim(t->fieldGet("DEPART").text()), "Add To Tables 2") << "department 2 by its text";
  EXPECT_TRUE(sink.boxes.empty());

  // The average is over the months of the period, not always a year's.
  struct Period {
    Date start, end;
    double average;
    const char* name;
  };
  // Each period contains the receipt of 12, so the divisor alone changes. A month touched in part
  // counts as a whole one: 15 June to 1 September is four months, giving 12 / 4 = 3.
  for (const Period& p : {Period{Date::FromYmd(2025, 8, 1), Date::FromYmd(2025, 10, 31), 4, "a quarter"},
                          Period{Date::FromYmd(2025, 8, 2), Date::FromYmd(2025, 8, 2), 12, "one day"},
                          Period{Date::FromYmd(2025, 6, 15), Date::FromYmd(2025, 9, 1), 3, "parts of 4 months"}}) {
    w.sDate(p.start);
    w.eDate(p.end);
    w.ProcessButton();
    // The table is asked for again after each run instead of relying on the pointer taken from the
    // first one.
    ASSERT_NE(w.Table(), nullptr);
    ASSERT_TRUE(w.Table()->goTop());
    EXPECT_EQ(Num(*w.Table(), "HIGHAUG"), p.average) << p.name;
  }
  EXPECT_EQ(stock::MonthsSpanned(Date::FromYmd(2025, 11, 30), Date::FromYmd(2026, 2, 1)), 4) << "across the year end";
  // Reversed dates count as one month, which keeps the divisor of the average above zero.
  EXPECT_EQ(stock::MonthsSpanned(Date::FromYmd(2026, 2, 1), Date::FromYmd(2025, 11, 30)), 1) << "reversed";
  // The graph needs the full year back, because the last run of the loop covered four months and
  // twelve bars are expected below.
  w.sDate(Date::FromYmd(2025, 7, 1));
  w.eDate(Date::FromYmd(2026, 6, 30));
  w.ProcessButton();

  // Graph: the selected sizes' total of a measure in each month.
  w.SELECTAll();
  w.GraphButtonSuper();
  peldll::ReportCentreGraph* chart = nullptr;
  // The chart is a separate top-level window, so it is found among the application's widgets;
  // hidden ones are passed over.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* c = qobject_cast<peldll::ReportCentreGraph*>(top); c && c->isVisible()) chart = c;
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->oComboXColumn->count(), 8) << "the stock sales measures";
  chart->oComboXColumn->setCurrentIndex(chart->oComboXColumn->findText("Units"));
  chart->GraphButton();
  const peldll::ReportChartData& d = chart->data();
  // The bars run from the first month of the period, so index 0 is July 2025 and index 1 is
  // August. The size is asserted first because the lines below index into the list.
  ASSERT_EQ(d.aSeries.bars.size(), 12u);
  EXPECT_EQ(d.aXLabels[1], "Aug 25");
  EXPECT_EQ(d.aSeries.bars[1].value, 12);
  EXPECT_EQ(d.aSeries.bars[0].value, 0);
  EXPECT_EQ(d.cValueTitle, "Units");
  // The chart is closed last, since d refers to its data, and so that it does not stay visible for
  // a later search of the top-level windows.
  chart->close();
}

}  // namespace
}  // namespace didodevo::reports
