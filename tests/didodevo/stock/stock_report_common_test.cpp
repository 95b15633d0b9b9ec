/*
 * Checks the small helpers behind the stock reports: placing a calendar month in a year that
 * starts in July, turning a list selection into codes, finding a code's text, and filling a report
 * row by column name. Each is called directly with values made in the test, so no tables or
 * windows are needed.
 */
#include "didodevo/stock/windows/stock_report_common.h"

#include <gtest/gtest.h>

namespace didodevo::stock {
namespace {

using runtime::Value;

// July to December drop by 7 and January to June rise by 5, so December is 5 and January follows
// as 6.
TEST(StockReportCommon, MonthsCountFromJulyAsTheColumnsRun) {
  const struct { int calendar, fromJuly; } cases[] = {{7, 0}, {12, 5}, {1, 6}, {6, 11}};
  for (const auto& c : cases) EXPECT_EQ(MonthFromJuly(c.calendar), c.fromJuly) << "calendar month " << c.calendar;
}

// An empty code list means no restriction, so Chosen() accepts any code. A 0 picked along with
// real codes is dropped and the real ones still restrict.
TEST(StockReportCommon, NotSpecifiedAloneChoosesEveryCode) {
  // The list's " Not Specified" is 0; a text or blank selection is no code.
  const std::vector<int> none = Codes({Value(0.0), Value(std::string("x")), Value()});
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(Chosen(none, 7));
  const std::vector<int> some = Codes({Value(0.0), Value(3.0), Value(5.0)});
  EXPECT_EQ(some, (std::vector<int>{3, 5}));
  EXPECT_TRUE(Chosen(some, 5));
  EXPECT_FALSE(Chosen(some, 7));
}

// Only the last pair is well formed; the text "2" does not match the number 2. Trailing blanks are
// cut from the text found but the leading one stays.
TEST(StockReportCommon, CodeTextSkipsMalformedPairs) {
  const runtime::Array pairs{Value(std::string("loose")), Value(runtime::Array{Value(std::string("no code"))}),
                             Value(runtime::Array{Value(std::string("text code")), Value(std::string("2"))}),
                             Value(runtime::Array{Value(std::string(" Clear  ")), Value(2.0)})};
  EXPECT_EQ(CodeText(pairs, 2), " Clear");
  EXPECT_EQ(CodeText(pairs, 9), "");
}

TEST(StockReportCommon, ClosedColumnTakesNothing) {
  const peldll::ReportStructure shape{peldll::ReportColumn("PRODUCT", 'C', 10),
                                      peldll::ReportColumn("VALJUL", 'N', 12, 2)};
  peldll::ReportRow row = BlankRow(shape);
  ASSERT_EQ(row.size(), 2u);
  EXPECT_EQ(row[0].text(), "");
  EXPECT_EQ(row[1].number(), 0);
  PutColumn(row, shape, "VALJUL", Value(4.5));
  PutColumn(row, shape, "VALAUG", Value(9.0));
  EXPECT_EQ(row[1].number(), 4.5);
  // A missing column is reported as the size of the shape, one past the last index, so compare
  // before indexing with it.
  EXPECT_EQ(ColumnAt(shape, "VALAUG"), shape.size());
}

}  // namespace
}  // namespace didodevo::stock
