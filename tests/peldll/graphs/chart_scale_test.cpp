// The value scale, the point labels and the captions of the chart: the
// range rounded outwards to one significant digit, labels from dates,
// texts and numbers, whole-number cells, the month rows and the drawing
// parameters of the points.
#include <gtest/gtest.h>

#include "peldll/graphs/report_chart_data.h"
#include "platform/grid/grid_column.h"
#include "peldll/app/small_functions.h"
#include "platform/runtime/date.h"
#include "platform/xbase/mem_table.h"

namespace {

using peldll::RangeCeiling;
using peldll::RangeFloor;
using runtime::Value;

// One row of the scale table. low and high are the lowest and highest charted values; floor and
// ceiling are the ends the axis is expected to take for them.
struct RangeCase {
  const char* name;
  double low, high;
  double floor, ceiling;
};

class ValueRange : public ::testing::TestWithParam<RangeCase> {};

// Each case runs twice: through the two rounding functions directly, and through YCeilingSet,
// which reads aValueRange and writes both ends into the drawing parameters. The range must
// therefore be filled before the call.
TEST_P(ValueRange, RoundsOutwardsToOneSignificantDigit) {
  const RangeCase& c = GetParam();
  EXPECT_DOUBLE_EQ(RangeFloor(c.low), c.floor);
  EXPECT_DOUBLE_EQ(RangeCeiling(c.high), c.ceiling);
  peldll::ReportChartData d;
  d.aValueRange[0] = c.low;
  d.aValueRange[1] = c.high;
  d.YCeilingSet();
  EXPECT_DOUBLE_EQ(d.Param(27).number(), c.floor) << "element 27 holds the floor";
  EXPECT_DOUBLE_EQ(d.Param(28).number(), c.ceiling) << "element 28 holds the ceiling";
}

// Both ends land strictly outside the data, so a value of exactly 1000 still moves up to 2000, and
// a lowest value of 0 gives -1. With no values beyond zero the axis runs from -1 to 1 and keeps a
// height.
INSTANTIATE_TEST_SUITE_P(Cases, ValueRange,
                         ::testing::Values(RangeCase{"NoNegatives", 0, 1234.56, -1, 2000},
                                           RangeCase{"BothSides", -37.5, 87, -40, 90},
                                           RangeCase{"WholeCeilingOfTwoDigits", 0, 9.5, -1, 100},
                                           RangeCase{"ExactThousand", 0, 1000, -1, 2000},
                                           RangeCase{"Hundreds", 0, 950, -1, 1000},
                                           RangeCase{"BelowOne", -0.5, 0.4, -1, 1}, RangeCase{"Nothing", 0, 0, -1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// dateLabels matters for date cells, where it picks the kind of label. An empty label means that
// the point gets none, which is different from an empty text.
struct LabelCase {
  const char* name;
  Value value;
  int dateLabels;
  std::optional<std::string> label;
};

class PointLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(PointLabels, FollowTheCellsType) {
  const LabelCase& c = GetParam();
  EXPECT_EQ(peldll::PointLabel(c.value, c.dateLabels), c.label);
}

const runtime::Date kMarch5 = runtime::Date::FromYmd(2025, 3, 5);

// The date cases take their expected text from the converters themselves, so they prove which
// converter is picked (3 day, 1 week, 0 month), not how its text looks.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointLabels,
    ::testing::Values(LabelCase{"LongTextCutToFiveInProperCase", Value("wellington road"), 0, "Welli"},
                      LabelCase{"ShortText", Value("CASH"), 0, "Cash"}, LabelCase{"Number", Value(12.5), 0, "12.50"},
                      LabelCase{"DayLabel", Value(kMarch5), 3, peldll::DateToDayLabel(kMarch5)},
                      LabelCase{"WeekLabel", Value(kMarch5), 1, peldll::DateToWeekLabel(kMarch5)},
                      LabelCase{"MonthLabel", Value(kMarch5), 0, peldll::DateToMonthLabel(kMarch5)},
                      LabelCase{"LogicGivesNone", Value(true), 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards the table above: its day and month cases would also pass if both converters returned the
// same text.
TEST(ChartLabels, DateLabelKindsDiffer) {
  EXPECT_NE(peldll::PointLabel(Value(kMarch5), 3), peldll::PointLabel(Value(kMarch5), 0));
}

// Numbers pass unchanged up to 4294967295 in either direction and are held at that limit beyond
// it, so 5e12 becomes 4294967295. Text that looks like a number and an empty value both count as
// 0.
TEST(ChartCells, CellsKeepTheirDecimalsAndSign) {
  const std::pair<Value, double> cases[] = {{Value(7.9), 7.9},
                                            {Value(2.4), 2.4},
                                            {Value(-3.5), -3.5},
                                            {Value(5e12), 4294967295.0},
                                            {Value(-5e12), -4294967295.0},
                                            {Value("12"), 0},
                                            {Value(), 0}};
  for (const auto& [cell, whole] : cases) EXPECT_DOUBLE_EQ(peldll::Whole(cell), whole) << cell.typeLetter();
}

// Both captions are trimmed before they are joined, and the group's key MAR does not appear in the
// result.
TEST(ChartCaptions, AColumnInAGroupCarriesTheGroupsCaption) {
  xbase::MemTable t({{"SALES", 'N', 10, 0}});
  grid::GridColumn c(t, 1);
  c.setCaption("  Sales ");
  EXPECT_EQ(peldll::GetColumnCaption(c), "Sales");
  c.setGroup("MAR", " March ");
  EXPECT_EQ(peldll::GetColumnCaption(c), "March - Sales");
}

// January stands at index 6, which pins the turn of the year inside the list.
TEST(ChartMonths, TwelveRowsFromJulyToJune) {
  const peldll::GroupLabels months = peldll::Columns12Months();
  ASSERT_EQ(months.size(), 12u);
  EXPECT_EQ(months.front().caption, "July");
  EXPECT_EQ(months.front().label, "Jul");
  EXPECT_EQ(months[6].caption, "January");
  EXPECT_EQ(months.back().label, "Jun");
}

// The label option switches on between 12 and 13 points. The expected shifts fit 55 - 1.5 * points
// with the fraction dropped: 12 gives 37, 13 gives 35.5 and so 35, 40 gives -5.
TEST(ChartParameters, PointsDecideTheLabelShiftAndTheLabelOption) {
  peldll::ReportChartData d;
  d.GraphSize(900, 500);
  EXPECT_EQ(d.nChartWidth, 800);
  EXPECT_EQ(d.nChartHeight, 440);
  const struct { int points, option, shift; } cases[] = {{12, 0, 37}, {13, 1, 35}, {30, 1, 10}, {40, 1, -5}};
  for (const auto& c : cases) {
    // Starts each case from fresh parameters. The chart size set before the loop survives this, as
    // the checks on elements 2 and 26 show; nPoints has to be in place before SetDrawParams reads
    // it.
    d.ConfigInit();
    d.nPoints = c.points;
    d.SetDrawParams();
    EXPECT_EQ(d.Param(10).number(), c.option) << c.points;
    EXPECT_EQ(d.Param(1).number(), c.shift) << c.points;
    EXPECT_EQ(d.Param(4).number(), c.points);
    EXPECT_EQ(d.Param(2).number(), 800);
    EXPECT_EQ(d.Param(26).number(), 440);
  }
}

// The range is filled with -5 and 50 first so that the reset shows. The default title must be set
// before ConfigInit, which puts it into element 39.
TEST(ChartParameters, ConfigInitStartsAFreshRangeAndTheDefaultTitle) {
  peldll::ReportChartData d;
  d.cValueTitleDefault = "Value $";
  d.aValueRange[0] = -5;
  d.aValueRange[1] = 50;
  d.ConfigInit();
  EXPECT_EQ(d.aChartParams.size(), 59u);
  EXPECT_EQ(d.aValueRange[0], 0);
  EXPECT_EQ(d.aValueRange[1], 0);
  EXPECT_EQ(d.Param(39).text(), "Value $");
  EXPECT_EQ(d.Param(29).number(), 0) << "the painter computes the vertical step";
  EXPECT_TRUE(d.Param(13).isArray());
}

}  // namespace
