// The "Stock Size Usage" report window: its shape against the work table
// and the layout it prints through, the rows of a run over the ledger in
// the month columns of their calendar month, the criteria and headings,
// "Save Ave Ms" writing the re-order quantities of the rows on show, and
// a printed (PDF) report with the rows copied into the work table.
#include "didodevo/reports/windows/stock_size_use_report.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "didodevo/data/reports/repssale.h"
#include "didodevo/stock/stock_sales_base.h"
#include "peldll/graphs/report_centre_graph.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/reports.h"
#include "peldll/tables/work_folder.h"
#include "platform/report/layout_json.h"
#include "peldll/app/decision.h"
#include "tests/didodevo/stock/stock_fixture.h"
#include "tests/platform/gui/gui_script.h"
#include "tests/support/test_paths.h"

namespace didodevo::reports {
namespace {

namespace fs = std::filesystem;
using namespace stock_testing;

// Runs a command that asks first, with the question answered; the text
// asked goes to *asked.
template <typename F>
void Answering(bool yes, F command, std::string* asked = nullptr) {
  // The answer is registered before the command runs, because the question comes up inside it. The
  // dialog is closed with 1 for yes and 0 for no, and its text is taken from the window title
  // first.
  guitest::GuiScript script;
  script.On<peldll::Decision>([yes, asked](peldll::Decision* d) {
    if (asked) *asked = d->windowTitle().toStdString();
    d->done(yes ? 1 : 0);
  });
  command();
  EXPECT_TRUE(script.Done()) << script.failure();
}

// Taken from the source tree, so the shape test reads the same layout that SetUp copies for the
// windows to print through.
std::string LayoutFile() { return std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repssize.rpt"; }

TEST(SizeUseShapeTest, AgreesWithTheWorkTableAndTheLayoutAndShowsItsColumns) {
  report::Layout layout;
  const xbase::Status read = report::ReadLayoutFile(LayoutFile(), &layout);
  ASSERT_TRUE(read.ok()) << read.message();
  // An empty list means agreement. The second call has no layout to compare, so it passes nullptr
  // and checks the structure against the table alone.
  EXPECT_EQ(peldll::ReportShapeProblems("repssize", SizeUseShape(), didodevo::REPSSALE::Description(), &layout),
            std::vector<std::string>{});
  EXPECT_EQ(peldll::ReportShapeProblems("stock sales", didodevo::stock::StockSalesStructure(),
                                        didodevo::REPSSALE::Description(), nullptr),
            std::vector<std::string>{});
  std::vector<std::string> open;
  for (const auto& c : SizeUseShape()) {
    if (!c.closed && c.group == 0) open.push_back(c.heading);
  }
  EXPECT_EQ(open, (std::vector<std::string>{"Stock", "Thick", "Length", "Width"}));
  // Group numbers are one more than the places in StockSalesGroups: 1 is July, 13 is Totals, and 0
  // marks the columns outside any group. A month has three measures; only the totals add the
  // averages.
  std::vector<std::string> totals, july;
  for (const auto& c : SizeUseShape()) {
    if (c.closed) continue;
    if (c.group == 13) totals.push_back(c.heading);
    if (c.group == 1) july.push_back(c.heading);
  }
  EXPECT_EQ(totals, (std::vector<std::string>{"Value $", "Volume", "Units", "Ave $", "Ave Ms", "Ave Week Unit"}));
  EXPECT_EQ(july, (std::vector<std::string>{"Value $", "Volume", "Units"}));
}

TEST(SizeUseShapeTest, TheMonthGroupsRunJulyOfTheYearBeforeToJune) {
  // A date in March belongs to the year that began the July before, so the calendar year changes
  // between places 5 and 6.
  const std::vector<std::string> g = stock::StockSalesGroups(runtime::Date::FromYmd(2026, 3, 31));
  ASSERT_EQ(g.size(), 13u);
  EXPECT_EQ(g.front(), "July, 2025");
  EXPECT_EQ(g[5], "December, 2025");
  EXPECT_EQ(g[6], "January, 2026");
  EXPECT_EQ(g[11], "June, 2026");
  EXPECT_EQ(g[12], "Totals");
  // MonthColumn takes the calendar month, not the place in the July to June year: 7 gives VALJUL
  // although July comes first.
  const struct {
    int month;
    const char* column;
  } cases[] = {{7, "VALJUL"}, {12, "VALDEC"}, {1, "VALJAN"}, {6, "VALJUN"}};
  for (const auto& c : cases) EXPECT_EQ(stock::MonthColumn("val", c.month), c.column);
}

// Each test gets its own folder with two products of one size each and four ledger rows. The
// paths, the work table's template and the data are all in place before a test makes its window.
class SizeUseReport : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string root = data_.folder().path();
    // The names are joined straight on to root, so root has to end with a separator.
    for (const char* sub : {"rep", "layouts", "tmp", "work"}) fs::create_directories(root + sub);
    fs::copy_file(LayoutFile(), root + "layouts/repssize.rpt");
    pel3dll::SetRepPath(root + "rep/");
    pel3dll::SetRptPath(root + "layouts/");
    pel3dll::SetTempPath(root + "tmp/");
    peldll::SetWorkFolder(root + "work/");
    // This must follow SetWorkFolder, since WorkFolder() gives the place where the template is
    // made.
    ASSERT_TRUE(peldll::MakeTemplate(didodevo::REPSSALE::Description(), peldll::WorkFolder()).ok());
    data_.folder().Create(peldll::Reports::Description());
    data_.AddStock({{"PRODUCTREF", 3.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Clear Float")}, {"DEPART", 2.0}});
    data_.AddStock({{"PRODUCTREF", 4.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Grey Float")}, {"DEPART", 1.0}});
    data_.AddTo("PRODUCT2.dbf", {{"PRODUCTREF", 3.0}, {"ITEMCODE", 11.0}, {"HEIGHT", 1200.0}, {"WIDTH", 800.0}});
    data_.AddTo("PRODUCT2.dbf", {{"PRODUCTREF", 4.0}, {"ITEMCODE", 12.0}, {"HEIGHT", 1000.0}, {"WIDTH", 1000.0}});
    // Units used are STOCKOUT plus STOCKCUT, so the first row counts 5. The row of March 2025
    // shares its month column with that of March 2026: if the period were ignored, UNITMAR would
    // read 12 instead of 5. The last row lies on the first day of the period, which has to count.
    const struct {
      double ref, item;
      runtime::Date date;
      double out, cut;
    } rows[] = {
        {3, 11, runtime::Date::FromYmd(2026, 3, 4), 3, 2},
        {3, 11, runtime::Date::FromYmd(2025, 3, 9), 7, 0},  // before the period
        {4, 12, runtime::Date::FromYmd(2025, 8, 20), 10, 0},
        {3, 11, runtime::Date::FromYmd(2025, 7, 1), 0, 1},
    };
    didodevo::STOCKLVL ledger;
    for (const auto& r : rows) {
      AddRow(ledger, {{"PRODUCTREF", r.ref},
                      {"ITEMCODE", r.item},
                      {"LEVELDATE", r.date},
                      {"STOCKOUT", r.out},
                      {"STOCKCUT", r.cut},
                      {"STOCKPRICE", 25.0}});
    }
  }

  // The rows on show, by the named columns.
  static std::vector<std::vector<double>> Rows(REPSTOCKSIZEUSE& w, const std::vector<std::string>& columns) {
    // A window without a table gives no rows, the same result as an empty run.
    std::vector<std::vector<double>> out;
    xbase::MemTable* t = w.Table();
    if (!t) return out;
    for (bool more = t->goTop(); more && !t->eof(); more = t->skip(1)) {
      std::vector<double> row;
      for (const auto& c : columns) row.push_back(Num(*t, c));
      out.push_back(row);
    }
    return out;
  }

  // The dates go in before ProcessButton, which makes the rows from them. They span one whole July
  // to June year, so each month column stands for one calendar month.
  void Run(REPSTOCKSIZEUSE& w) {
    w.sDate(runtime::Date::FromYmd(2025, 7, 1));
    w.eDate(runtime::Date::FromYmd(2026, 6, 30));
    w.ProcessButton();
  }

  StockFolder data_;
  // Keeps the messages the windows show. A test can look for one with saw, or treat every entry in
  // boxes as a failure.
  windows_testing::RecordingSink sink_;
};

TEST_F(SizeUseReport, TheWindowSetsUpItsCriteria) {
  REPSTOCKSIZEUSE w;
  EXPECT_EQ(w.windowTitle(), "Stock Sales - Sizes");
  EXPECT_EQ(w.cReportName, "repssize");
  // Padding and the colon are stripped from the labels, so only their wording is compared.
  EXPECT_EQ(w.oLISTTEXT2->text().trimmed().remove(':').trimmed(), "Department");
  EXPECT_EQ(w.oLISTTEXT3->text().trimmed().remove(':').trimmed(), "Status");
  EXPECT_EQ(w.oSpareButton1->text(), "Save Ave Ms");
  const runtime::Date today = runtime::Date::Today();
  // The year ends in June, so from July on the end date falls in the next calendar year: a window
  // made in March 2026 ends in 2026, one made in August 2026 ends in 2027.
  EXPECT_EQ(w.eDate().year(), today.month() >= 7 ? today.year() + 1 : today.year()) << "this year's dates";
}

TEST_F(SizeUseReport, TheRunFillsTheMonthOfEachUseWithRealAreas) {
  REPSTOCKSIZEUSE w;
  w.show();
  Run(w);
  EXPECT_EQ(w.windowTitle(), "Stock Size Usage");
  EXPECT_EQ(w.aGroupNames.front(), "July, 2025");
  const auto rows = Rows(w, {"ITEMCODE", "UNITMAR", "UNITJUL", "UNITAUG", "UNITTOT", "VOLTOT", "VALTOT"});
  ASSERT_EQ(rows.size(), 2u);
  // 5 in March and 1 in July of 1200 x 800 (0.96 m2 each) at 25.
  EXPECT_EQ(rows[0], (std::vector<double>{11, 5, 1, 0, 6, 5.76, 144}));
  // Ten pieces of 1000 x 1000 are 10 m2, and at 25 come to 250. The vectors are compared with ==,
  // so the areas and values must match to the last digit, 5.76 in the row above included.
  EXPECT_EQ(rows[1], (std::vector<double>{12, 0, 0, 10, 10, 10, 250}));
  // One department chosen: the other's sizes are left out.
  w.ListBox2(runtime::Value(2.0));
  // The second run in the same window replaces the first one's rows. Only Clear Float is in
  // department 2, so item 11 is left by itself.
  w.ProcessButton();
  EXPECT_EQ(Rows(w, {"ITEMCODE"}), (std::vector<std::vector<double>>{{11}}));
}

TEST_F(SizeUseReport, SaveAveMsWritesTheReorderQuantitiesOfTheRowsOnShow) {
  data_.Settings({{"STLEADTIME", 4.0}, {"STMARGIN", 2.0}, {"STMAXIMUM", 8.0}});
  REPSTOCKSIZEUSE w;
  w.show();
  // Nothing on show: nothing written.
  Answering(true, [&] { w.SAVEWEEKLYAVERAGE(); });
  didodevo::STOCKSIZE sizes;
  // The fixture gives no WEEKAVE, so a value other than 0 here could only come from the save.
  for (bool more = sizes.goTop(); more && !sizes.eof(); more = sizes.skip(1)) EXPECT_EQ(Num(sizes, "WEEKAVE"), 0);
  // 10 units over a fortnight: 5 a week.
  w.sDate(runtime::Date::FromYmd(2025, 8, 14));
  // Both ends count, which makes 14 days or two weeks. Only the row of 20 August falls inside, so
  // item 11 has no row and item 12 averages 10 / 2 = 5.
  w.eDate(runtime::Date::FromYmd(2025, 8, 27));
  w.ProcessButton();
  ASSERT_EQ(Rows(w, {"ITEMCODE", "AVEUNIT"}), (std::vector<std::vector<double>>{{12, 5}}));
  Answering(false, [&] { w.SAVEWEEKLYAVERAGE(); });
  // Record 2 is item 12, the second size added by SetUp.
  ASSERT_TRUE(sizes.goTo(2));
  EXPECT_EQ(Num(sizes, "WEEKAVE"), 0) << "not confirmed";
  std::string asked;
  Answering(
      true, [&] { w.SAVEWEEKLYAVERAGE(); }, &asked);
  EXPECT_EQ(asked, "Save Weekly Average Sq. Metres Usage");
  ASSERT_TRUE(sizes.goTo(2));
  // A piece of item 12 is exactly 1 m2, so five units and five square metres a week are the same
  // figure here.
  EXPECT_EQ(Num(sizes, "WEEKAVE"), 5);
  // With 5 a week and the settings above, the figures are 5 x 4 = 20, 20 + 2 = 22 and 5 x 8 = 40.
  EXPECT_EQ(Num(sizes, "MINQTY"), 20);
  EXPECT_EQ(Num(sizes, "REORDER"), 22);
  EXPECT_EQ(Num(sizes, "MAXQTY"), 40);
  EXPECT_TRUE(sink_.saw("Weekly Average Useage Saved."));
}

TEST_F(SizeUseReport, PrintingCopiesTheRowsIntoTheWorkTableAndWritesTheReport) {
  REPSTOCKSIZEUSE w;
  w.show();
  Run(w);
  ASSERT_TRUE(w.PrintReport(3));
  xbase::Table work;
  // Called without an argument, SetRepPath gives back the folder set in SetUp, where the printed
  // rows are expected.
  ASSERT_TRUE(work.open(pel3dll::SetRepPath() + "Repssale.dbf").ok());
  std::vector<std::string> products;
  for (work.goTop(); !work.eof(); work.skip(1)) {
    // Product and total units are joined by a bar, so that the check for "|6" looks at the units
    // and not at a digit in the name.
    products.push_back(runtime::AllTrim(work.fieldGet(work.fieldPos("PRODUCT")).text()) + "|" +
                       runtime::NTrim(work.fieldGet(work.fieldPos("UNITTOT")).number()));
  }
  ASSERT_EQ(products.size(), 2u);
  EXPECT_NE(products[0].find("Clear Float"), std::string::npos);
  EXPECT_NE(products[0].find("|6"), std::string::npos);
  bool pdf = false;
  for (const auto& e : fs::directory_iterator(pel3dll::SetTempPath())) pdf |= e.path().extension() == ".pdf";
  EXPECT_TRUE(pdf) << "the report was written";
  // Printing should show no message at all, so any box fails the test with its own text.
  for (const auto& b : sink_.boxes) ADD_FAILURE() << b.text;
}

// The chart window the Graph button opened; nullptr when none.
peldll::ReportCentreGraph* OpenChart() {
  // Qt lists hidden top-level windows as well, so a chart that has been closed is told apart by
  // its visibility.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* chart = qobject_cast<peldll::ReportCentreGraph*>(w); chart && chart->isVisible()) return chart;
  return nullptr;
}

TEST_F(SizeUseReport, GraphChartsTheSelectedSizesAcrossTheMonthsAndRefusesAnEmptySelection) {
  REPSTOCKSIZEUSE w;
  w.show();
  Run(w);
  EXPECT_TRUE(w.oGraphButtonSuper->isVisible());
  // Rows are on show but none is selected, which must give the message and open no chart.
  w.GraphButtonSuper();
  EXPECT_TRUE(sink_.saw("No Records - Or No Records Selected To Graph"));
  EXPECT_EQ(OpenChart(), nullptr);

  w.Browser()->selectRecord(1, true);
  w.Browser()->selectRecord(2, true);
  w.GraphButtonSuper();
  peldll::ReportCentreGraph* chart = OpenChart();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->windowTitle(), w.windowTitle());
  EXPECT_EQ(chart->oComboBox1->currentText(), "Volume") << "the measure chosen at first";
  ASSERT_EQ(chart->oComboXColumn->count(), 2);
  chart->oComboBox1->setCurrentIndex(chart->oComboBox1->findText("Units"));
  // The choices are named by product, height and width. findText gives -1 for a missing name,
  // which would clear the choice instead of failing at once.
  chart->oComboXColumn->setCurrentIndex(chart->oComboXColumn->findText("Clear Float 1200 x 800"));
  chart->GraphButton();
  const peldll::ReportChartData& d = chart->data();
  ASSERT_EQ(d.nPoints, 12);
  EXPECT_EQ(d.aXLabels.front(), "Jul 25");
  EXPECT_EQ(d.aXLabels.back(), "Jun 26");
  ASSERT_EQ(d.aSeries.bars.size(), 12u);
  // Bars run from July at 0, so March is bar 8 and August is bar 1.
  EXPECT_EQ(d.aSeries.bars[0].value, 1) << "July's cut";
  EXPECT_EQ(d.aSeries.bars[8].value, 5) << "March's use";
  EXPECT_EQ(d.aSeries.bars[1].value, 0);

  chart->ComboGraph(peldll::kGraphLine);
  // The line chart takes its sizes from this list, not from the single choice in the combo box,
  // and draws a line for each one selected.
  for (int i = 0; i < chart->oListXColumns->count(); ++i) chart->oListXColumns->item(i)->setSelected(true);
  chart->GraphButton();
  ASSERT_EQ(chart->data().aSeries.lines.size(), 2u) << "a series per size";
  // The first index is the size and the second the month: the second size, one month after July.
  EXPECT_EQ(chart->data().aSeries.lines[1][1].value, 10) << "the grey float's August";
  chart->close();
}

}  // namespace
}  // namespace didodevo::reports
