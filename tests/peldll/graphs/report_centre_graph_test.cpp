// The chart window on a report grid: how it opens and sets up its choice
// controls, and the series each data configuration gathers from the
// grid's selected rows (simple rows, column groups, months and rows,
// columns as points, consolidated keys), the legend, the grid left on its
// record, and the chart rendered and printed offscreen.
#include <gtest/gtest.h>
#include <map>
#include <QDir>

#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QPrinter>
#include <QValueAxis>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "peldll/app/colour_schemes.h"
#include "peldll/app/palette.h"
#include "tests/peldll/graphs/chart_fixture.h"

namespace {

using namespace chart_testing;
using peldll::ReportChartData;
using runtime::Value;
using V = std::vector<double>;
using VV = std::vector<std::vector<double>>;

// --- opening and the choice controls

ReportGrid ProductGrid() {
  // Three records whose selection order, record order and alphabetical order can be told apart.
  // The single negative value, -2 in record 2, moves the lower end of the axis when that record is
  // selected.
  return ReportGrid({{"PRODUCT", 'C', "Product", ""}, {"QTY", 'N', "Qty", ""}, {"VALUE", 'N', "Value", ""}},
                    {{Value("clear float"), Value(3.0), Value(5.5)},
                     {Value("grey float"), Value(4.0), Value(-2.0)},
                     {Value("bronze"), Value(6.0), Value(10.0)}});
}

// Each choice is a caption with a number. In the simple configuration the number is the grid
// column to read: 1 for the product, 2 and 3 for the figures.
runtime::Array LabelChoice() { return Rows({{"Product", Value(1)}}); }
runtime::Array ValueChoices() { return Rows({{"Qty", Value(2)}, {"Value", Value(3)}}); }

// defaultValue is a position in the value list counted from 1, not a grid column: 1 preselects Qty
// and 2 preselects Value. The lists are named variables because SetBrowser may shorten the value
// list it is handed.
void SetSimple(Chart& chart, ReportGrid& g, int defaultValue = 1) {
  runtime::Array labels = LabelChoice(), values = ValueChoices();
  chart->SetBrowser(g.grid, labels, 1, values, defaultValue, {}, 0, peldll::kConfigSimple, 0, {}, 0);
}

TEST(ChartWindow, OpensWithTheReportsCaptionOnABarAndOneValueColumn) {
  ReportGrid g = ProductGrid();
  Chart chart("Stock Sales - Top NN");
  SetSimple(chart, g);
  chart->show();
  EXPECT_EQ(chart->windowTitle(), "Stock Sales - Top NN");
  EXPECT_EQ(chart->oComboGraph->currentText(), "Bar");
  EXPECT_TRUE(chart->oComboXColumn->isVisible());
  EXPECT_FALSE(chart->oListXColumns->isVisible());
  EXPECT_FALSE(chart->oSelectAllButton->isVisible());
  EXPECT_EQ(chart->oComboText1->text(), "Y Axis Column : ");
  EXPECT_EQ(chart->oComboText2->text(), "X Axis Column(s) : ") << "the list's caption even under the combo box";
  EXPECT_EQ(chart->oComboText3->text(), "Graph Type :");
  EXPECT_EQ(chart->oGraphButton->text(), "Draw");
  EXPECT_EQ(chart->oComboBox1->currentText(), "Product");
  EXPECT_EQ(chart->oComboXColumn->currentText(), "Qty");
  // Collects the entries in the order shown, so the check covers the sorting as well as the names.
  QStringList types;
  for (int i = 0; i < chart->oComboGraph->count(); ++i) types << chart->oComboGraph->itemText(i);
  EXPECT_EQ(types, (QStringList{"Bar", "Integral", "Line", "Multi Bar", "Pillar"})) << "sorted by text";
}

// The combo box for one column and the list for several replace each other, and the select-all
// button goes with the list. Going back to Bar at the end checks that the switch works in both
// directions.
TEST(ChartWindow, GraphTypesOtherThanBarTakeSeveralColumns) {
  ReportGrid g = ProductGrid();
  Chart chart;
  SetSimple(chart, g);
  chart->show();
  for (int type : {peldll::kGraphLine, peldll::kGraphMultiBar, peldll::kGraphPillar, peldll::kGraphIntegral}) {
    chart.Type(type);
    EXPECT_TRUE(chart->oListXColumns->isVisible()) << type;
    EXPECT_TRUE(chart->oSelectAllButton->isVisible()) << type;
    EXPECT_FALSE(chart->oComboXColumn->isVisible()) << type;
  }
  chart.Type(peldll::kGraphBar);
  EXPECT_TRUE(chart->oComboXColumn->isVisible());
  EXPECT_FALSE(chart->oListXColumns->isVisible());
}

// Two limits are tested. SetBrowser removes surplus choices from the caller's own array, 14 down
// to 10 here. SelectAllButton then has its own stop, which the second half can reach only with a
// list longer than the limit.
TEST(ChartWindow, TheChoiceListIsCutToTheMostColumnsInTheCallersHandsAndSelectAllTakesThem) {
  ReportGrid g = ProductGrid();
  runtime::Array labels = LabelChoice(), values;
  for (int i = 1; i <= 14; ++i)
    values.emplace_back(runtime::Array{Value("Col " + std::string(1, char('A' + i - 1))), Value(i)});
  Chart chart;
  chart->SetBrowser(g.grid, labels, 1, values, 1, {}, 0, peldll::kConfigSimple, 0, {}, 0);
  EXPECT_EQ(chart->nMaxColumns, 10u) << "0 gives 10";
  EXPECT_EQ(values.size(), 10u) << "the caller's array is cut";
  EXPECT_EQ(chart->oListXColumns->count(), 10);

  runtime::Array many;
  // Numbering from 101 keeps every caption at three digits, so sorting by text gives the same
  // order as counting.
  for (int i = 1; i <= 15; ++i) many.emplace_back(runtime::Array{Value("Row " + std::to_string(100 + i)), Value(i)});
  Chart other;
  // A limit of 20 lets all 15 choices into the list. Lowering nMaxColumns afterwards leaves the
  // list as it is, so select-all has more entries than it may take.
  other->SetBrowser(g.grid, labels, 1, many, 1, {}, 0, peldll::kConfigSimple, 0, {}, 20);
  other->nMaxColumns = 10;
  // Clears the earlier choice so that the count below covers only what SelectAllButton selects:
  // items 0 to 9, with item 10 the first one left out.
  other->oListXColumns->clearSelection();
  other->SelectAllButton();
  int chosen = 0;
  for (int i = 0; i < other->oListXColumns->count(); ++i) chosen += other->oListXColumns->item(i)->isSelected();
  EXPECT_EQ(chosen, 10);
  EXPECT_TRUE(other->oListXColumns->item(9)->isSelected());
  EXPECT_FALSE(other->oListXColumns->item(10)->isSelected());
}

// The two captions depend on the configuration alone here, as each case passes the same lists.
TEST(ChartWindow, CaptionsFollowTheConfiguration) {
  ReportGrid g = ProductGrid();
  const struct {
    int configuration;
    const char *text1, *text2;
  } cases[] = {{peldll::kConfigAnnual, "X Axis Label : ", "Y Axis Label(s) : "},
               {peldll::kConfigAnnualRows, "Y Axis Column : ", "X Axis Column(s) : "},
               {peldll::kConfigConsolidateComplex, "Quantity Type : ", "X Axis Column(s) : "},
               {peldll::kConfigSimpleColumn, "Y Axis : ", "Y Axis Column(s) : "},
               {peldll::kConfigGroup, "Y Axis Column : ", "X Axis Column(s) : "}};
  for (const auto& c : cases) {
    // The lists are built anew for each case because SetBrowser can change the value list it
    // receives.
    runtime::Array a = LabelChoice(), b = ValueChoices();
    Chart chart;
    chart->SetBrowser(g.grid, a, 1, b, 1, {}, 0, c.configuration, 0, ValueChoices(), 0);
    EXPECT_EQ(chart->oComboText1->text().toStdString(), c.text1) << c.configuration;
    EXPECT_EQ(chart->oComboText2->text().toStdString(), c.text2) << c.configuration;
  }
}

// --- simple rows (configuration 1)

TEST(SimpleRows, BarChartsTheCellsAsTheyStandLabelledFromTheLabelColumn) {
  ReportGrid g = ProductGrid();
  g.Select({1, 2, 3});
  Chart chart;
  SetSimple(chart, g, 2);
  const ReportChartData& d = chart.Draw();
  EXPECT_EQ(d.aSeries.bars, (std::vector<peldll::ChartPair>{{1, 5.5}, {2, -2}, {3, 10}}));
  EXPECT_EQ(d.aXLabels, (std::vector<std::string>{"Clear", "Grey ", "Bronz"})) << "five characters, blanks included";
  EXPECT_DOUBLE_EQ(d.aValueRange[0], -3) << "-2 rounded outwards";
  EXPECT_DOUBLE_EQ(d.aValueRange[1], 20) << "10 rounded outwards";
  EXPECT_EQ(d.cLabelTitle, "Product");
  EXPECT_EQ(d.cValueTitle, "Value");
  EXPECT_EQ(d.Param(15).text(), "Product");
  EXPECT_EQ(d.Param(39).text(), "Value");
  EXPECT_FALSE(d.aLegend.has_value()) << "a bar has no legend";
  EXPECT_FALSE(chart->oCanvas->chart()->legend()->isVisible());
  EXPECT_EQ(chart->graphics().seriesCount(), 1);
}

// The value axis labels whole numbers: its ticks stand on whole multiples
// of a round step, so no label shows twice and none reads "-0".
TEST(SimpleRows, TheValueAxisTicksStandOnWholeRoundSteps) {
  const struct {
    std::vector<double> values;
    double low, high, step;
  } cases[] = {
      {{1, 0, 0}, -1, 2, 1},
      {{5.5, -2, 10}, -3, 20, 5},
      {{87, -37.5, 0}, -40, 90, 20},
      {{1234.56, 0, 0}, -1, 2000, 500},
  };
  // The three values stand in the Value column of three records, and Qty is held at 0, so only the
  // charted column can set the range.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.high);
    ReportGrid g({{"PRODUCT", 'C', "Product", ""}, {"QTY", 'N', "Qty", ""}, {"VALUE", 'N', "Value", ""}},
                 {{Value("a"), Value(0.0), Value(c.values[0])},
                  {Value("b"), Value(0.0), Value(c.values[1])},
                  {Value("c"), Value(0.0), Value(c.values[2])}});
    g.Select({1, 2, 3});
    Chart chart;
    SetSimple(chart, g, 2);
    chart.Draw();
    // The checks read the axis from the finished Qt chart rather than from the chart data, so they
    // also cover the step from the drawing parameters to the axis.
    const QList<QAbstractAxis*> axes = chart->oCanvas->chart()->axes(Qt::Vertical);
    ASSERT_EQ(axes.size(), 1);
    const auto* axis = qobject_cast<const QValueAxis*>(axes.front());
    ASSERT_NE(axis, nullptr);
    EXPECT_DOUBLE_EQ(axis->min(), c.low);
    EXPECT_DOUBLE_EQ(axis->max(), c.high);
    EXPECT_EQ(axis->tickType(), QValueAxis::TicksDynamic);
    EXPECT_DOUBLE_EQ(axis->tickAnchor(), 0);
    EXPECT_DOUBLE_EQ(axis->tickInterval(), c.step);
  }
}

// The same two rows give different axes by type. Stacked, they reach 3 + 4 = 7 and 6 + 2 = 8, so
// the top is 9; side by side the highest single value is 6, so the top is 7. The series data are
// the same in all three types.
TEST(SimpleRows, PillarsStackTheColumnsAndSizeTheAxisByTheHigherStack) {
  ReportGrid g({{"PRODUCT", 'C', "Product", ""}, {"A", 'N', "A", ""}, {"B", 'N', "B", ""}},
               {{Value("x"), Value(3.0), Value(4.0)}, {Value("y"), Value(6.0), Value(2.0)}});
  g.Select({1, 2});
  runtime::Array labels = LabelChoice(), values = Rows({{"A", Value(2)}, {"B", Value(3)}});
  const struct {
    int type;
    double ceiling;
  } cases[] = {{peldll::kGraphPillar, 9}, {peldll::kGraphIntegral, 9}, {peldll::kGraphMultiBar, 7}};
  for (const auto& c : cases) {
    Chart chart;
    chart->SetBrowser(g.grid, labels, 1, values, 1, {}, 0, peldll::kConfigSimple, 0, {}, 0);
    chart.Type(c.type);
    chart.Choose({"A", "B"});
    const ReportChartData& d = chart.Draw();
    EXPECT_EQ(Values(d.aSeries.stacks), (VV{{3, 4}, {6, 2}})) << c.type;
    EXPECT_DOUBLE_EQ(d.aValueRange[1], c.ceiling) << "stacks 8, single values 6: " << c.type;
    EXPECT_TRUE(d.Param(27).isNil()) << "the lower end is left open";
    ASSERT_TRUE(d.aLegend.has_value());
    EXPECT_EQ(d.aLegend->size(), 2u);
  }
}

// Record 3 is selected before record 1, so bronze comes first in both series and in the labels.
// The labels are gathered once, not once per series. Record 2 with its -2 is not selected, which
// leaves the lowest value at 0 and the lower end at -1.
TEST(SimpleRows, LinesAreOneSeriesPerColumnWithAWholeNumberLegendAndLabelsOnce) {
  ReportGrid g = ProductGrid();
  g.Select({3, 1});
  Chart chart;
  SetSimple(chart, g);
  chart.Type(peldll::kGraphLine);
  chart.Choose({"Qty", "Value"});
  const ReportChartData& d = chart.Draw();
  ASSERT_EQ(d.aSeries.lines.size(), 2u);
  EXPECT_EQ(Values(d.aSeries.lines[0]), (V{6, 3})) << "in the grid's selection order";
  EXPECT_EQ(Values(d.aSeries.lines[1]), (V{10, 5.5})) << "5.5 charted with its decimals";
  EXPECT_EQ(d.aXLabels, (std::vector<std::string>{"Bronz", "Clear"}));
  EXPECT_DOUBLE_EQ(d.aValueRange[0], -1);
  ASSERT_TRUE(d.aLegend.has_value());
  EXPECT_EQ(d.aLegend->at(0).text, "Qty");
  EXPECT_EQ(d.aLegend->at(1).colour, d.aColours[1]);
  EXPECT_TRUE(chart->oCanvas->chart()->legend()->isVisible());
  EXPECT_EQ(chart->graphics().seriesCount(), 2);
}

// The grid is put on record 2, which is not among the selected ones, so a draw that stayed on the
// last record it read would be noticed.
TEST(SimpleRows, DrawingLeavesTheGridOnItsRecordAndTwiceGivesTheSameChart) {
  ReportGrid g = ProductGrid();
  g.Select({1, 3});
  (void)g.table->goTo(2);
  Chart chart;
  SetSimple(chart, g, 2);
  // A copy, not a reference: the second draw fills the chart's data again, and a reference could
  // end up compared with itself.
  const ReportChartData first = chart.Draw();
  EXPECT_EQ(g.table->recNo(), 2u);
  const ReportChartData& second = chart.Draw();
  EXPECT_EQ(second.aSeries.bars, first.aSeries.bars);
  EXPECT_EQ(second.aValueRange[1], first.aValueRange[1]) << "the range starts again from {0, 0}";
}

// The grid lives on the heap here so that it can be destroyed while the chart still exists.
// Drawing must then give no points instead of reading the destroyed grid.
TEST(SimpleRows, AGridClosedUnderTheChartDrawsAnEmptyChart) {
  auto g = std::make_unique<ReportGrid>(ProductGrid());
  g->Select({1});
  Chart chart;
  SetSimple(chart, *g);
  g.reset();
  const ReportChartData& d = chart.Draw();
  EXPECT_TRUE(d.aSeries.bars.empty());
}

// --- column groups (configuration 2)

// Two products over three month groups, each with a quantity and an amount.
ReportGrid MonthGrid() {
  // After the product column the grid holds a quantity and an amount for each month, so July has
  // columns 2 and 3, August 4 and 5, September 6 and 7. The blanks around some group names and
  // after "Amount" are deliberate: matching has to trim both sides.
  std::vector<GridColumnSpec> cols{{"PRODUCT", 'C', "Product", ""}};
  for (const char* m : {"July", "August", "September"}) {
    // The first three letters of the month keep the field names distinct, as in QTYJul and AMTAug.
    const std::string s(m, 3);
    cols.push_back({"QTY" + s, 'N', "Qty", std::string(" ") + m + " "});
    cols.push_back({"AMT" + s, 'N', "Amount ", m});
  }
  return ReportGrid(cols,
                    {{Value("clear"), Value(1.0), Value(10.0), Value(2.0), Value(20.0), Value(3.0), Value(2.4)},
                     {Value("grey"), Value(4.0), Value(40.0), Value(5.0), Value(50.0), Value(6.0), Value(3.4)},
                     {Value("bronze"), Value(7.0), Value(70.0), Value(8.0), Value(80.0), Value(9.0), Value(9.0)}});
}

// The first text is compared with the columns' group captions; the second is what the axis shows
// under the point.
runtime::Array MonthLabels() {
  return Rows({{"July", Value("Jul 25")}, {"August", Value("Aug 25")}, {"September", Value("Sep 25")}});
}

// The numbers beside Amount and Qty are not grid columns, as column 1 is the product. In this
// configuration a measure finds its columns by caption, within the group of each point.
void SetGroup(Chart& chart, ReportGrid& g, runtime::Array groups = MonthLabels()) {
  runtime::Array labels = LabelChoice(), measures = Rows({{"Amount", Value(1)}, {"Qty", Value(2)}});
  chart->SetBrowser(g.grid, labels, 1, measures, 1, groups, 0, peldll::kConfigGroup, 0, {}, 0);
}

// One point per group, each the sum over the two selected records: 10 + 40 = 50 for July, 20 + 50
// = 70 for August and 2.4 + 3.4 = 5.8 for September. The label column plays no part in the point
// labels, which come from the group list.
TEST(ColumnGroups, BarTotalsTheMeasureOverTheSelectedRowsPerGroup) {
  ReportGrid g = MonthGrid();
  g.Select({1, 2});
  Chart chart;
  SetGroup(chart, g);
  chart.Value("Amount");
  const ReportChartData& d = chart.Draw();
  EXPECT_EQ(Values(d.aSeries.bars), (V{50, 70, 5.8})) << "2.4 and 3.4 keep their decimals; trimmed captions match";
  EXPECT_EQ(d.aXLabels, (std::vector<std::string>{"Jul 25", "Aug 25", "Sep 25"}));
  EXPECT_EQ(d.cValueTitle, "Amount");
  EXPECT_EQ(d.nPoints, 3);
}

// Each measure is summed per group in a series of its own, for example Amount in July as 10 + 40 +
// 70 = 120. The value title is overwritten as the measures are worked through, so it ends on Qty.
TEST(ColumnGroups, LineHasASeriesPerMeasureAndTheLastMeasureTitlesTheAxis) {
  ReportGrid g = MonthGrid();
  g.Select({1, 2, 3});
  Chart chart;
  SetGroup(chart, g);
  chart.Type(peldll::kGraphLine);
  chart.Choose({"Amount", "Qty"});
  const ReportChartData& d = chart.Draw();
  ASSERT_EQ(d.aSeries.lines.size(), 2u);
  EXPECT_EQ(Values(d.aSeries.lines[0]), (V{120, 150, 14.8}));
  EXPECT_EQ(Values(d.aSeries.lines[1]), (V{12, 15, 18}));
  EXPECT_EQ(d.cValueTitle, "Qty");
}

// With 30 and 50 in one group the stack reaches 80 and the axis 90, while bars side by side reach
// 50 and the axis 60. Amount comes before Qty in the result although the grid and the Choose call
// have them the other way round.
TEST(ColumnGroups, PillarSizesTheAxisByTheStackAndMultiBarByTheHighestTotal) {
  ReportGrid g({{"PRODUCT", 'C', "Product", ""}, {"A", 'N', "Qty", "July"}, {"B", 'N', "Amount", "July"}},
               {{Value("x"), Value(30.0), Value(50.0)}});
  g.Select({1});
  const struct {
    int type;
    double ceiling;
  } cases[] = {{peldll::kGraphPillar, 90}, {peldll::kGraphMultiBar, 60}};
  for (const auto& c : cases) {
    Chart chart;
    SetGroup(chart, g, Rows({{"July", Value("Jul")}}));
    chart.Type(c.type);
    chart.Choose({"Qty", "Amount"});
    const ReportChartData& d = chart.Draw();
    EXPECT_EQ(Values(d.aSeries.stacks), (VV{{50, 30}})) << "series in list order";
    EXPECT_DOUBLE_EQ(d.aValueRange[1], c.ceiling) << c.type;
  }
}

// March has no column in the grid. A bar turns that into a total of 0, while a multi-bar keeps the
// value empty, which the expected list shows as -1; none of the grid's figures is negative, so the
// two cannot be confused.
TEST(ColumnGroups, AGroupNoColumnMatchesGivesZeroOrEmptyValues) {
  ReportGrid g = MonthGrid();
  g.Select({1});
  Chart chart;
  SetGroup(chart, g, Rows({{"July", Value("Jul")}, {"March", Value("Mar")}}));
  chart.Value("Qty");
  EXPECT_EQ(Values(chart.Draw().aSeries.bars), (V{1, 0}));
  chart.Type(peldll::kGraphMultiBar);
  chart.Choose({"Qty"});
  EXPECT_EQ(Values(chart.Draw().aSeries.stacks), (VV{{1}, {-1}})) << "empty for the unmatched group";
}

// The bar adds each matching column to its total, so 4 and 6 give 10. The line sets the point's
// value per column instead, so the second column replaces the first and 6 remains.
TEST(ColumnGroups, TwoColumnsOfOneCaptionInAGroupAddUpInBarAndTheLaterStandsInLine) {
  ReportGrid g({{"PRODUCT", 'C', "Product", ""}, {"A", 'N', "Qty", "July"}, {"B", 'N', "Qty", "July"}},
               {{Value("x"), Value(4.0), Value(6.0)}});
  g.Select({1});
  Chart chart;
  SetGroup(chart, g, Rows({{"July", Value("Jul")}}));
  chart.Value("Qty");
  EXPECT_EQ(Values(chart.Draw().aSeries.bars), (V{10}));
  chart.Type(peldll::kGraphLine);
  chart.Choose({"Qty"});
  EXPECT_EQ(Values(chart.Draw().aSeries.lines.at(0)), (V{6}));
}

// Unlike the other charts of this configuration, the scatter takes records as points and grid
// columns as series. The numbers in the choice list are therefore real columns here: 3 is July's
// amount and 2 its quantity.
TEST(ColumnGroups, ScatterChartsTheRowsOfEachChosenColumnUnderItsGroupedCaption) {
  ReportGrid g = MonthGrid();
  g.Select({3, 1, 2});
  Chart chart;
  runtime::Array labels = LabelChoice(), columns = Rows({{"Amount", Value(3)}, {"Qty", Value(2)}});
  chart->SetBrowser(g.grid, labels, 1, columns, 1, MonthLabels(), 0, peldll::kConfigGroup, 0, {}, 0);
  chart.Choose({"Amount", "Qty"});
  peldll::ReportChartData& d = chart->data();
  // GraphButtonScatter is called directly, so the test prepares the data itself: fresh parameters
  // first, then the flag for several columns.
  d.ConfigInit();
  d.lMultiColumn = true;
  chart->GraphButtonScatter();
  ASSERT_EQ(d.aSeries.lines.size(), 2u);
  EXPECT_EQ(Values(d.aSeries.lines[0]), (V{70, 10, 40})) << "the rows in selection order";
  EXPECT_EQ(Values(d.aSeries.lines[1]), (V{7, 1, 4}));
  EXPECT_EQ(d.aXLabels, (std::vector<std::string>{"Bronz", "Clear", "Grey "}));
  ASSERT_TRUE(d.aLegend.has_value());
  EXPECT_EQ(d.aLegend->at(0).text, "July - Amount");
  EXPECT_EQ(d.aLegend->at(1).text, "July - Qty");
  EXPECT_EQ(chart->graphics().seriesCount(), 2);
}

// --- months as points, rows as series (configurations 3 and 6)

runtime::Array RowChoices() { return Rows({{"clear", Value(1)}, {"grey", Value(2)}, {"bronze", Value(3)}}); }

// No record is selected in the grid; the rows come from the row choices. The measure is picked
// through Label and the rows through Choose. Each stack is one month with a value per row, so July
// reads 7, 1, 4 for bronze, clear and grey. The highest value, 9, puts the top of the axis at 10.
TEST(AnnualRows, MultiBarGivesAValuePerChosenRowInListOrder) {
  ReportGrid g = MonthGrid();
  Chart chart;
  runtime::Array labels = Rows({{"Product", Value(1)}}), measures = Rows({{"Amount", Value(1)}, {"Qty", Value(2)}});
  chart->SetBrowser(g.grid, labels, 1, measures, 1, MonthLabels(), 0, peldll::kConfigAnnualRows, 0, RowChoices(), 0);
  chart.Label("Qty");
  chart.Type(peldll::kGraphMultiBar);
  chart.Choose({"clear", "grey", "bronze"});
  const ReportChartData& d = chart.Draw();
  // The list shows its rows sorted: bronze, clear, grey.
  EXPECT_EQ(Values(d.aSeries.stacks), (VV{{7, 1, 4}, {8, 2, 5}, {9, 3, 6}}));
  EXPECT_EQ(d.cValueTitle, "Qty");
  ASSERT_TRUE(d.aLegend.has_value());
  EXPECT_EQ(d.aLegend->front().text, "bronze");
  EXPECT_DOUBLE_EQ(d.Param(28).number(), 10);
}

// The bar follows one record through the months. For the integral the chosen rows are added per
// month, giving 10 + 40 = 50, 20 + 50 = 70 and 5.8, and the largest of these totals sizes the
// axis, not the largest single amount of 50.
TEST(AnnualRows, BarKeepsTheFractionAndIntegralSizesByTheMonthTotal) {
  ReportGrid g = MonthGrid();
  Chart chart;
  runtime::Array labels = Rows({{"Product", Value(1)}}), measures = Rows({{"Amount", Value(1)}, {"Qty", Value(2)}});
  chart->SetBrowser(g.grid, labels, 1, measures, 1, MonthLabels(), 0, peldll::kConfigAnnualRows, 0, RowChoices(), 0);
  chart.Label("Amount");
  chart.Value("grey");
  const ReportChartData& bar = chart.Draw();
  EXPECT_EQ(Values(bar.aSeries.bars), (V{40, 50, 3.4}));
  chart.Type(peldll::kGraphIntegral);
  chart.Choose({"clear", "grey"});
  const ReportChartData& integral = chart.Draw();
  EXPECT_DOUBLE_EQ(integral.aValueRange[1], 80) << "the largest month total 70 rounded outwards";
}

// For the bar the column without a group is added to each month, so clear gives 1 + 100 and 2 +
// 100. Grey holds 0 in that column, yet its line stays at 7.9 and 3, so the column does not
// replace a month's own figure there.
TEST(AnnualMonths, RowsAreSeriesAndAColumnWithoutAGroupCountsInEveryMonthOfABar) {
  ReportGrid g(
      {{"PRODUCT", 'C', "Product", ""},
       {"JUL", 'N', "Value $", "July"},
       {"AUG", 'N', "Value $", "August"},
       {"ALL", 'N', "Value $", ""}},
      {{Value("clear"), Value(1.0), Value(2.0), Value(100.0)}, {Value("grey"), Value(7.9), Value(3.0), Value(0.0)}});
  Chart chart;
  runtime::Array rows = Rows({{"clear", Value(1)}, {"grey", Value(2)}}), measures = Rows({{"Value $", Value(1)}});
  // The rows go in as the first list, where the simple configuration takes its label column, but a
  // row is then picked through Value or Choose.
  chart->SetBrowser(g.grid, rows, 1, measures, 1, Rows({{"July", Value("Jul")}, {"August", Value("Aug")}}), 0,
                    peldll::kConfigAnnual, 0, {}, 0);
  chart.Value("clear");
  EXPECT_EQ(Values(chart.Draw().aSeries.bars), (V{101, 102}));
  chart.Type(peldll::kGraphLine);
  chart.Choose({"grey"});
  const ReportChartData& d = chart.Draw();
  EXPECT_EQ(Values(d.aSeries.lines.at(0)), (V{7.9, 3})) << "7.9 charted as 7.9";
  EXPECT_EQ(d.cLabelTitle, "Value $");
}

// --- columns as points (configuration 8)

TEST(ColumnsAsPoints, CaptionsMatchTrimmedAndUnmatchedPointsAreZero) {
  ReportGrid g(
      {{"STATION", 'C', "Station", ""}, {"D1", 'N', "Mon ", ""}, {"D2", 'N', "Tue", ""}, {"D3", 'N', "Tue", ""}},
      {{Value("cutter"), Value(5.0), Value(2.0), Value(3.0)}, {Value("edger"), Value(1.0), Value(4.0), Value(6.0)}});
  Chart chart;
  runtime::Array rows = Rows({{"cutter", Value(1)}, {"edger", Value(2)}}), kinds = Rows({{"Quantity", Value(1)}});
  chart->SetBrowser(g.grid, rows, 1, kinds, 1,
                    Rows({{"Mon", Value("Mon")}, {"Tue", Value("Tue")}, {"Wed", Value("Wed")}}), 0,
                    peldll::kConfigSimpleColumn, 0, {}, 0);
  chart.Value("edger");
  // The titles of this chart are checked before the next draw, which gathers the chart's data
  // again.
  const ReportChartData& bar = chart.Draw();
  EXPECT_EQ(Values(bar.aSeries.bars), (V{1, 10, 0})) << "two Tue columns add up";
  EXPECT_EQ(bar.cLabelTitle, "edger");
  EXPECT_EQ(bar.cValueTitle, "Quantity");
  chart.Type(peldll::kGraphLine);
  chart.Choose({"cutter"});
  EXPECT_EQ(Values(chart.Draw().aSeries.lines.at(0)), (V{5, 3, 0})) << "the later Tue column stands";
}

// --- consolidated keys (configurations 4, 5)

ReportGrid DayGrid() {
  // Day A occurs twice, with a positive and a negative amount, so its running sum rises above its
  // final one. The payment types cover an exact text, a shorter one, a longer one and an unrelated
  // one.
  return ReportGrid({{"DAY", 'C', "Day", ""}, {"PAYTYPE", 'C', "Type", ""}, {"AMOUNT", 'N', "Amount", ""}},
                    {{Value("A"), Value("CASH"), Value(10.0)},
                     {Value("B"), Value("CA"), Value(5.0)},
                     {Value("A"), Value("CASHX"), Value(-8.0)},
                     {Value("C"), Value("EFT"), Value(7.0)}});
}

// Day A ends at 10 - 8 = 2, but its running sum touched 10 on the way. The range follows each
// step, so the axis goes to 20 although the highest final total is 7. Keys shorter than five
// characters appear padded with blanks in the labels.
TEST(ConsolidatedKeys, EachKeyIsOnePointInTheOrderFirstMetAndTheRangeTakesRunningSums) {
  ReportGrid g = DayGrid();
  g.Select({1, 2, 3, 4});
  Chart chart;
  runtime::Array keys = Rows({{"Day", Value(1)}}), values = Rows({{"Amount", Value(3)}});
  chart->SetBrowser(g.grid, keys, 1, values, 1, {}, 0, peldll::kConfigConsolidate, 0, {}, 0);
  const ReportChartData& d = chart.Draw();
  EXPECT_EQ(d.aSeries.bars, (std::vector<peldll::ChartPair>{{1, 2}, {2, 5}, {3, 7}}));
  EXPECT_EQ(d.aXLabels, (std::vector<std::string>{"A    ", "B    ", "C    "}));
  EXPECT_DOUBLE_EQ(d.aValueRange[1], 20) << "the running sum 10 of A, before -8";
  chart.Type(peldll::kGraphLine);
  chart.Choose({"Amount"});
  const ReportChartData& line = chart.Draw();
  ASSERT_EQ(line.aSeries.lines.size(), 1u);
  EXPECT_EQ(Values(line.aSeries.lines[0]), (V{2, 5, 7})) << "cut to the keys; -8 counts with its sign";
}

// The configuration names column 2, the payment type, as the split column. A cell may hold a
// shorter beginning of the series name, as CA does for CASH, but not a longer text such as CASHX.
// A skipped record adds neither value nor key: A keeps 10 without the -8, and C, whose only record
// is EFT, gets no point.
TEST(ConsolidatedKeys, ASplitColumnDividesTheSeriesByItsTextAndSkipsTheRest) {
  ReportGrid g = DayGrid();
  g.Select({1, 2, 3, 4});
  Chart chart;
  runtime::Array keys = Rows({{"Day", Value(1)}}), values = Rows({{"Amount", Value(3)}});
  chart->SetBrowser(g.grid, keys, 1, values, 1, {}, 0, peldll::kConfigConsolidateSplit, 2,
                    Rows({{"CASH", Value(1)}, {"CHEQUE", Value(2)}}), 0);
  chart.Type(peldll::kGraphMultiBar);
  chart.Choose({"CASH"});
  const ReportChartData& d = chart.Draw();
  // CASH and CA match the CASH series; CASHX and EFT match none.
  EXPECT_EQ(d.aXLabels, (std::vector<std::string>{"A    ", "B    "}));
  EXPECT_EQ(Values(d.aSeries.stacks), (VV{{10}, {5}}));
  EXPECT_EQ(d.aSeries.stacks.front().x, 0) << "multi bar points carry no number";
}

// --- pictures

// Pillars and multi-bars are drawn by the chart painter in the chart's own
// geometry, on its view in the canvas's place: each series in its colour,
// a negative value below the axis; Bar goes back to the canvas. Saved as
// PNG (GLASS_CHART_DIR) to look at.
TEST(ChartPicture, PillarsAndMultiBarsAreThePaintersOwn) {
  ReportGrid g = ProductGrid();
  g.Select({1, 2, 3});
  Chart chart("Products");
  SetSimple(chart, g);
  chart->resize(900, 600);
  chart->show();
  for (int type : {peldll::kGraphPillar, peldll::kGraphMultiBar}) {
    chart.Type(type);
    chart.Choose({"Qty", "Value"});
    const ReportChartData& d = chart.Draw();
    EXPECT_TRUE(chart->oPainted->isVisible()) << type;
    EXPECT_FALSE(chart->oCanvas->isVisible()) << type;
    const QImage picture = chart->Picture();
    ASSERT_EQ(picture.size(), chart->oPainted->size());
    // Without the environment variable the pictures go to the temporary directory, so the test
    // runs with no setup.
    const QString dir = qEnvironmentVariable("GLASS_CHART_DIR", QDir::tempPath());
    EXPECT_TRUE(
        picture.save(dir + (type == peldll::kGraphPillar ? "/chart-window-pillar.png" : "/chart-window-multibar.png")));
    // Each series' colour shows; side by side, the negative -2 of "grey
    // float" reaches below the bottoms of the positive bars.
    std::map<int, int> pixels;
    // Image rows count downwards, so the lowest point of a colour is its largest y. Starting at -1
    // puts a colour that never appears above each row of the picture.
    int lowestFirst = -1, lowestSecond = -1;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        // Only exact matches count, so pixels blended with the background at an edge are left out.
        if (c == d.aColours[0]) {
          ++pixels[0];
          lowestFirst = std::max(lowestFirst, y);
        }
        if (c == d.aColours[1]) {
          ++pixels[1];
          lowestSecond = std::max(lowestSecond, y);
        }
      }
    EXPECT_GT(pixels[0], 100) << type;
    EXPECT_GT(pixels[1], 100) << type;
    // Qty has no negative value, so its bars end at the axis, while Value goes below it with -2.
    // The comparison is made for bars side by side only, since pillars share one column per point.
    if (type == peldll::kGraphMultiBar) {
      EXPECT_GT(lowestSecond, lowestFirst) << "the negative value reaches below the axis";
    }
  }
  chart.Type(peldll::kGraphBar);
  chart.Draw();
  EXPECT_FALSE(chart->oPainted->isVisible());
  EXPECT_TRUE(chart->oCanvas->isVisible());
}

// Follows one chart through both outputs. The screen picture is judged by its colour, the printed
// page by the text that can be read back from the PDF.
TEST(ChartPicture, ADrawnChartRendersOffscreenAndPrintsToPdf) {
  ReportGrid g = MonthGrid();
  g.Select({1, 2, 3});
  Chart chart("Stock Sales Report");
  SetGroup(chart, g);
  chart->resize(900, 600);
  chart->show();
  chart.Value("Amount");
  chart.Draw();
  const QImage picture = chart->Picture();
  ASSERT_FALSE(picture.isNull());
  // A bar chart has a single series, and its expected colour comes from the module's colour
  // scheme, not from the series colours used in the pillar test.
  const QColor bar = peldll::G4ToColor(peldll::SysModuleColour().window);
  int barPixels = 0;
  // Every second pixel in both directions is looked at, about a quarter of the picture, so 50 hits
  // stand for some 200 painted pixels.
  for (int y = 0; y < picture.height(); y += 2)
    for (int x = 0; x < picture.width(); x += 2) barPixels += picture.pixelColor(x, y) == bar;
  EXPECT_GT(barPixels, 50) << "the bars are painted in the module's colour";

  const std::string pdf = (std::filesystem::temp_directory_path() / "report-chart-test.pdf").string();
  QPrinter printer(QPrinter::HighResolution);
  // Writing to a PDF file lets PrintOn run on a machine that has no printer.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  ASSERT_TRUE(chart->PrintOn(printer));
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string txt = pdf + ".txt";
  // Needs the pdftotext command on the machine; a missing command gives a nonzero result and fails
  // the test. The quotes keep a temporary path with blanks in one piece.
  ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + txt + "' 2>/dev/null").c_str()), 0);
  std::ifstream in(txt);
  std::stringstream text;
  text << in.rdbuf();
  // One text from each part of the page: the value title, the first and last point labels, and the
  // label title.
  for (const char* shown : {"Amount", "Jul 25", "Sep 25", "Product"})
    EXPECT_NE(text.str().find(shown), std::string::npos) << shown << " in:\n" << text.str();
  std::filesystem::remove(pdf);
  std::filesystem::remove(txt);
}

}  // namespace
