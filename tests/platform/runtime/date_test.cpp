/*
 * Checks dates held as Julian day numbers: building them from year, month and day, reading and
 * writing them as text, and moving them by days and months. What is not a calendar date becomes
 * the blank date, which has zero for its parts, stays blank under arithmetic and is written as
 * blanks. Two-digit years are read against a process-wide epoch, so every test runs in a fixture
 * that sets it and restores it afterwards.
 */
#include <gtest/gtest.h>

#include "platform/runtime/date.h"

namespace runtime {
namespace {

// Two-digit years depend on the process-wide epoch; each test sets the
// system's own and puts the previous one back.
class DateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old epoch must be read before the new one is set, or TearDown would put back 1960.
    saved_ = Epoch();
    SetEpoch(1960);
  }
  void TearDown() override { SetEpoch(saved_); }

 private:
  int saved_ = 0;
};

// 1 March 1900 and 29 February 2024 sit next to the leap day rule, where a slip of one day would
// show. Comparing the day numbers as well as the parts catches an error that both directions
// share.
TEST_F(DateTest, CalendarPartsRoundTripThroughJulianDays) {
  const struct {
    int y, m, d;
    int32_t julian;
  } cases[] = {
      {2000, 1, 1, 2451545},  {1970, 1, 1, 2440588}, {1900, 3, 1, 2415080},
      {2024, 2, 29, 2460370}, {1, 1, 1, 1721426},    {9999, 12, 31, 5373484},
  };
  for (const auto& c : cases) {
    Date d = Date::FromYmd(c.y, c.m, c.d);
    EXPECT_EQ(d.julian(), c.julian) << c.y << '-' << c.m << '-' << c.d;
    EXPECT_EQ(d.year(), c.y);
    EXPECT_EQ(d.month(), c.m);
    EXPECT_EQ(d.day(), c.d);
  }
  // Every day of a leap and a plain year survives the trip.
  for (Date d = Date::FromYmd(2023, 1, 1); d < Date::FromYmd(2025, 1, 1); d = d.addDays(1))
    EXPECT_EQ(Date::FromYmd(d.year(), d.month(), d.day()), d);
}

// 1900 divides by 100 but not by 400, so it has no 29 February, while 2000 has one. Year 0 and a
// negative day number are blank too.
TEST_F(DateTest, ImpossibleDatesAreBlank) {
  EXPECT_TRUE(Date::FromYmd(2020, 2, 30).isBlank());
  EXPECT_TRUE(Date::FromYmd(2023, 2, 29).isBlank());
  EXPECT_TRUE(Date::FromYmd(1900, 2, 29).isBlank());
  EXPECT_FALSE(Date::FromYmd(2000, 2, 29).isBlank());
  EXPECT_TRUE(Date::FromYmd(2020, 13, 1).isBlank());
  EXPECT_TRUE(Date::FromYmd(2020, 0, 1).isBlank());
  EXPECT_TRUE(Date::FromYmd(2020, 4, 31).isBlank());
  EXPECT_TRUE(Date::FromYmd(0, 1, 1).isBlank());
  EXPECT_TRUE(Date(-5).isBlank());
}

TEST_F(DateTest, BlankDateHasNoParts) {
  Date blank;
  EXPECT_TRUE(blank.isBlank());
  EXPECT_EQ(blank.year(), 0);
  EXPECT_EQ(blank.month(), 0);
  EXPECT_EQ(blank.day(), 0);
  EXPECT_EQ(blank.dayOfWeek(), 0);
  EXPECT_TRUE(blank.addDays(10).isBlank());
  EXPECT_TRUE(blank.addMonths(1).isBlank());
  EXPECT_TRUE(EndOfMonth(blank).isBlank());
  // A blank date sorts before the earliest calendar date.
  EXPECT_LT(blank, Date::FromYmd(1, 1, 1));
}

// Slash, hyphen and dot all separate, blanks in front are passed over, and so is a time after the
// date. With the epoch at 1960, 60 means 1960 and 59 means 2059; a single digit works the same
// way, so 5 is 2005. A missing part, a fourth part, letters or a five-digit year give the blank
// date.
TEST_F(DateTest, CtodReadsDayMonthYear) {
  const struct {
    const char* text;
    int y, m, d;  // 0 0 0: the blank date
  } cases[] = {
      {"05/03/2024", 2024, 3, 5}, {"5/3/2024", 2024, 3, 5},     {"05-03-2024", 2024, 3, 5},
      {"05.03.2024", 2024, 3, 5}, {"  05/03/2024", 2024, 3, 5}, {"05/03/2024 10:30", 2024, 3, 5},
      {"01/01/59", 2059, 1, 1},   {"01/01/60", 1960, 1, 1},     {"31/12/99", 1999, 12, 31},
      {"01/01/00", 2000, 1, 1},   {"1/1/5", 2005, 1, 1},        {"29/02/2024", 2024, 2, 29},
      {"31/02/2020", 0, 0, 0},    {"29/02/2023", 0, 0, 0},      {"00/01/2020", 0, 0, 0},
      {"01/13/2020", 0, 0, 0},    {"  /  /    ", 0, 0, 0},      {"", 0, 0, 0},
      {"01/01", 0, 0, 0},         {"01/01/2020/1", 0, 0, 0},    {"aa/01/2020", 0, 0, 0},
      {"01/01/20200", 0, 0, 0},   {"01//2020", 0, 0, 0},        {"01/01/", 0, 0, 0},
  };
  for (const auto& c : cases) {
    // A row with year 0 expects the blank date, and the quotes in the message make blanks in the
    // text visible.
    Date d = CTOD(c.text);
    EXPECT_EQ(d, c.y ? Date::FromYmd(c.y, c.m, c.d) : Date()) << '"' << c.text << '"';
  }
}

// The epoch is the first year of a span of a hundred: from 1980, 80 is 1980 and 79 has to wait
// until 2079. TearDown undoes the changes made here.
TEST_F(DateTest, EpochDecidesTheCenturyOfTwoDigitYears) {
  SetEpoch(1900);
  EXPECT_EQ(CTOD("01/01/59").year(), 1959);
  SetEpoch(1980);
  EXPECT_EQ(CTOD("01/01/79").year(), 2079);
  EXPECT_EQ(CTOD("01/01/80").year(), 1980);
  EXPECT_EQ(CTOD("01/01/1959").year(), 1959);  // four digits are taken as written
}

TEST_F(DateTest, TextFormsOfADate) {
  Date d = Date::FromYmd(2024, 3, 5);
  EXPECT_EQ(DTOC(d), "05/03/2024");
  EXPECT_EQ(DTOS(d), "20240305");
  EXPECT_EQ(DTOC(Date()), "  /  /    ");
  EXPECT_EQ(DTOS(Date()), "        ");
  EXPECT_EQ(DTOC(Date::FromYmd(5, 1, 2)), "02/01/0005");
  // Index keys of dates: every digit in place, leading zeros kept.
  struct {
    int y, m, d;
    const char* key;
  } const keys[] = {{5, 1, 2, "00050102"},
                    {999, 10, 9, "09991009"},
                    {2000, 2, 29, "20000229"},
                    {9999, 12, 31, "99991231"},
                    {1, 1, 1, "00010101"}};
  for (const auto& k : keys) EXPECT_EQ(DTOS(Date::FromYmd(k.y, k.m, k.d)), k.key);
  // The year 10000 makes this nine characters, one more than the other keys.
  EXPECT_EQ(DTOS(Date::FromYmd(9999, 12, 31).addDays(1)), "100000101");  // past the calendar's years
  EXPECT_EQ(CTOD(DTOC(d)), d);
  EXPECT_EQ(STOD(DTOS(d)), d);
  // STOD reads the first eight characters and ignores the rest; fewer than eight, or any that are
  // not digits, give the blank date.
  EXPECT_EQ(STOD("20240305xyz"), d);
  EXPECT_TRUE(STOD("        ").isBlank());
  EXPECT_TRUE(STOD("2024030").isBlank());
  EXPECT_TRUE(STOD("20240230").isBlank());
  EXPECT_TRUE(STOD("2024-3-5").isBlank());
}

// Days count from Sunday as 1 to Saturday as 7, and numbers outside the range give an empty name,
// which also covers the 0 that a blank date returns.
TEST_F(DateTest, DayOfWeekAndNames) {
  EXPECT_EQ(Date::FromYmd(2000, 1, 1).dayOfWeek(), 7);  // Saturday
  EXPECT_EQ(Date::FromYmd(2024, 3, 3).dayOfWeek(), 1);  // Sunday
  EXPECT_EQ(Date::FromYmd(2024, 3, 4).dayOfWeek(), 2);  // Monday
  EXPECT_EQ(CDow(Date::FromYmd(2024, 3, 8).dayOfWeek()), "Friday");
  EXPECT_EQ(CDow(1), "Sunday");
  EXPECT_EQ(CDow(7), "Saturday");
  EXPECT_EQ(CDow(0), "");
  EXPECT_EQ(CDow(8), "");
  EXPECT_EQ(CMonth(1), "January");
  EXPECT_EQ(CMonth(12), "December");
  EXPECT_EQ(CMonth(0), "");
  EXPECT_EQ(CMonth(13), "");
}

// A day the target month lacks is moved back to that month's last day: 31 January 2024 plus one
// month is 29 February, plus three is 30 April. Going back 13 months crosses two year ends and
// lands in December 2022.
TEST_F(DateTest, AddingDaysAndMonths) {
  Date jan31 = Date::FromYmd(2024, 1, 31);
  EXPECT_EQ(jan31.addDays(1), Date::FromYmd(2024, 2, 1));
  EXPECT_EQ(jan31.addDays(-31), Date::FromYmd(2023, 12, 31));
  EXPECT_EQ(jan31.addMonths(1), Date::FromYmd(2024, 2, 29));
  EXPECT_EQ(Date::FromYmd(2023, 1, 31).addMonths(1), Date::FromYmd(2023, 2, 28));
  EXPECT_EQ(jan31.addMonths(3), Date::FromYmd(2024, 4, 30));
  EXPECT_EQ(jan31.addMonths(12), Date::FromYmd(2025, 1, 31));
  EXPECT_EQ(jan31.addMonths(-1), Date::FromYmd(2023, 12, 31));
  EXPECT_EQ(jan31.addMonths(-13), Date::FromYmd(2022, 12, 31));
  EXPECT_EQ(Date::FromYmd(2024, 3, 31).addMonths(-1), Date::FromYmd(2024, 2, 29));
  EXPECT_EQ(jan31.addMonths(0), jan31);
  // One month before January of year 1 would be in year 0, which does not exist.
  EXPECT_TRUE(Date::FromYmd(1, 1, 1).addMonths(-1).isBlank());
  // The day number of 1 January of year 1 is 1721426, so this comes to 0, which is blank.
  EXPECT_TRUE(Date::FromYmd(1, 1, 1).addDays(-1721426).isBlank());
  EXPECT_EQ(EndOfMonth(Date::FromYmd(2024, 2, 10)), Date::FromYmd(2024, 2, 29));
  EXPECT_EQ(EndOfMonth(Date::FromYmd(2023, 12, 1)), Date::FromYmd(2023, 12, 31));
}

// The result changes daily, so a lower bound on the year is all that can be fixed.
TEST_F(DateTest, TodayIsACalendarDate) {
  Date today = Date::Today();
  EXPECT_FALSE(today.isBlank());
  EXPECT_GE(today.year(), 2024);
}

}  // namespace
}  // namespace runtime
