// The month calendar: its layout for every first day of the week, its
// moves within a date range, and the date functions.
#include "quillet/calendar_model.h"

#include <gtest/gtest.h>

#include "quillet/date_range.h"

namespace {

using quil::CalendarModel;
using quil::wmDateRange;
using runtime::Date;

Date D(int y, int m, int d) { return Date::FromYmd(y, m, d); }

// September 2024 begins on a Sunday.
TEST(CalendarLayout, EveryFirstDayOfTheWeekGivesSevenColumns) {
  const char* names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  for (int first = 1; first <= 7; ++first) {
    SCOPED_TRACE(first);
    CalendarModel m;
    m.setFirstDay(first);
    m.setCurrent(D(2024, 9, 15));
    for (int k = 0; k < 7; ++k) {
      EXPECT_EQ(m.caption(k), names[(first - 1 + k) % 7]);
      const bool weekend = (first - 1 + k) % 7 == 0 || (first - 1 + k) % 7 == 6;
      EXPECT_EQ(m.weekend(k), weekend) << "Saturday and Sunday are red wherever they fall";
    }
    // The 1st (a Sunday) sits in the column of Sunday, in row 1.
    const int sundayColumn = (8 - first) % 7 + 1;
    EXPECT_EQ(m.column(D(2024, 9, 1)), sundayColumn);
    EXPECT_EQ(m.row(D(2024, 9, 1)), 1);
    EXPECT_EQ(m.dateAt(1, sundayColumn), D(2024, 9, 1));
    // Every day of the month has its own cell, in order.
    Date previous;
    for (int day = 1; day <= 30; ++day) {
      const Date d = D(2024, 9, day);
      const int r = m.row(d), c = m.column(d);
      ASSERT_GE(r, 1);
      ASSERT_LE(r, 6);
      EXPECT_EQ(m.dateAt(r, c), d);
      previous = d;
    }
  }
}

TEST(CalendarMoves, MonthsYearsAndTheEndsOfTheMonth) {
  CalendarModel m;
  m.setCurrent(D(2024, 1, 31));
  m.moveMonths(1);
  EXPECT_EQ(m.current(), D(2024, 2, 29));
  m.setCurrent(D(2023, 12, 15));
  m.moveMonths(1);
  EXPECT_EQ(m.current(), D(2024, 1, 15));
  m.setCurrent(D(2024, 1, 10));
  m.moveMonths(-1);
  EXPECT_EQ(m.current(), D(2023, 12, 10));
  m.setCurrent(D(2024, 2, 29));
  m.moveYears(1);
  EXPECT_EQ(m.current(), D(2025, 2, 28));
  m.firstOfMonth();
  EXPECT_EQ(m.current(), D(2025, 2, 1));
  m.lastOfMonth();
  EXPECT_EQ(m.current(), D(2025, 2, 28));
}

TEST(CalendarMoves, ARangeLimitsEveryMove) {
  CalendarModel m;
  m.setCurrent(D(2024, 3, 15));
  m.setRange(std::make_shared<wmDateRange>(runtime::Value(D(2024, 3, 10)), runtime::Value(D(2024, 3, 20))));
  EXPECT_EQ(m.current(), D(2024, 3, 15));
  m.firstOfMonth();
  EXPECT_EQ(m.current(), D(2024, 3, 10));
  EXPECT_FALSE(m.moveDays(-1));
  EXPECT_EQ(m.current(), D(2024, 3, 10));
  m.lastOfMonth();
  EXPECT_EQ(m.current(), D(2024, 3, 20));
  EXPECT_FALSE(m.allowed(D(2024, 3, 5)));
  EXPECT_FALSE(m.moveMonths(1));

  CalendarModel outside;
  outside.setCurrent(D(2024, 1, 1));
  outside.setRange(std::make_shared<wmDateRange>(runtime::Value(D(2024, 3, 10)), runtime::Value(D(2024, 3, 20))));
  EXPECT_EQ(outside.current(), D(2024, 3, 20)) << "a date outside the range goes to its maximum";
}

TEST(CalendarMoves, AnEmptyMaximumSetsNoUpperLimit) {
  CalendarModel m;
  m.setCurrent(D(2024, 3, 15));
  m.setRange(std::make_shared<wmDateRange>(runtime::Value(D(2024, 1, 1)), runtime::Value()));
  EXPECT_TRUE(m.moveYears(5));
  EXPECT_EQ(m.current(), D(2029, 3, 15));
  EXPECT_FALSE(m.allowed(D(2023, 12, 31)));
  wmDateRange open{runtime::Value(), runtime::Value()};
  EXPECT_TRUE(open.contains(D(1900, 1, 1)));
  wmDateRange fromText(runtime::Value("01/02/2024"), runtime::Value("not a date"));
  EXPECT_EQ(fromText.Min(), D(2024, 2, 1));
  EXPECT_TRUE(fromText.Max().isBlank());
}

TEST(CalendarMoves, TheYearEditorTakesOnlyYearsOfItsSpan) {
  CalendarModel m;
  m.setCurrent(D(2024, 2, 29));
  EXPECT_FALSE(m.setYear(1700));
  EXPECT_FALSE(m.setYear(3000));
  EXPECT_FALSE(m.setYear(0));
  EXPECT_EQ(m.current(), D(2024, 2, 29));
  EXPECT_TRUE(m.setYear(2025));
  EXPECT_EQ(m.current(), D(2025, 2, 28));
  m.setRange(std::make_shared<wmDateRange>(runtime::Value(D(2020, 1, 1)), runtime::Value(D(2026, 12, 31))));
  EXPECT_EQ(m.minYear(), 2020);
  EXPECT_EQ(m.maxYear(), 2026);
  EXPECT_FALSE(m.setYear(2027));
}

TEST(CalendarHolidays, ColoursAndLookUp) {
  CalendarModel m;
  m.setHolidays({{D(2024, 12, 25), "Christmas", "0, 128, 255"}, {D(2024, 12, 26), "Boxing Day", "1,2"}});
  EXPECT_EQ(m.isInHoliday(D(2024, 12, 25)), 1);
  EXPECT_EQ(m.isInHoliday(D(2024, 12, 24)), 0);
  EXPECT_EQ(m.holidayColour(1), QColor(0, 128, 255));
  EXPECT_EQ(m.holidayColour(2), QColor(160, 160, 160));
}

TEST(CalendarGeometry, CellsAndHits) {
  quil::CalendarGeometry g(QSize(212, 175));
  EXPECT_EQ(g.gridWidth, 210);
  EXPECT_EQ(g.columnWidth, 30);
  EXPECT_EQ(g.gridHeight, 150);
  EXPECT_EQ(g.rowHeight, 21);
  int row = 0, column = 0;
  ASSERT_TRUE(g.hit(QPoint(35, 25 + 2 * 21 + 5), &row, &column));
  EXPECT_EQ(row, 2);
  EXPECT_EQ(column, 2);
  EXPECT_FALSE(g.hit(QPoint(35, 30), &row, &column)) << "the weekday captions";
  ASSERT_TRUE(g.hit(QPoint(211, 25 + 21 + 5), &row, &column));
  EXPECT_EQ(column, 8) << "the strip right of the last column";
}

TEST(DateFunctions, MonthsLeapYearsAndWeekdays) {
  EXPECT_EQ(quil::LastDayofMonth(D(2023, 12, 5)), D(2023, 12, 31));
  EXPECT_EQ(quil::LastDayofMonth(D(2024, 2, 1)), D(2024, 2, 29));
  EXPECT_EQ(quil::LastDayofMonth(D(1900, 2, 10)), D(1900, 2, 28));
  EXPECT_TRUE(quil::IsLeapYear(2000));
  EXPECT_TRUE(quil::IsLeapYear(2024));
  EXPECT_FALSE(quil::IsLeapYear(1900));
  EXPECT_FALSE(quil::IsLeapYear(2023));
  EXPECT_EQ(quil::FirstDayOfWeek(D(2024, 9, 20)), 1);
  EXPECT_EQ(quil::DateDec(D(2024, 3, 1), 1), D(2024, 2, 29));
  EXPECT_EQ(quil::FirstDayofMonth(D(2024, 3, 17)), D(2024, 3, 1));
}

}  // namespace
