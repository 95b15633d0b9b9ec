// The weekend and public-holiday filler of the year calendar.
#include "didodevo/delivery/holiday_filler.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "didodevo/data/clients/dates.h"
#include "didodevo/data/clients/lockout_dates.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/tables/tables.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/support/two_at_once.h"

namespace didodevo::delivery {
namespace {

using runtime::Date;

// Keeps the filler's own order, so the comparison below also checks that the holidays come in date
// order.
std::vector<Date> Holidays(int year) {
  std::vector<Date> out;
  for (const FilledDay& d : WeekendAndHolidayDays(year))
    if (d.holiday) out.push_back(d.date);
  return out;
}

// A holiday on a weekend moves to the next weekday that no other holiday has. In 2022, 25 December
// is a Sunday and the 26th is a holiday in its own right, so the substitute is the 27th. In 2021
// the 25th and 26th are Saturday and Sunday and become the 27th and 28th.
TEST(HolidayFiller, SubstituteDaysNeverCollide) {
  struct Case {
    int year;
    const char* why;
    std::vector<std::pair<int, int>> holidays;  // day, month
  } cases[] = {
      {2022, "25 December on a Sunday, 1 January on a Saturday", {{3, 1}, {26, 1}, {25, 4}, {26, 12}, {27, 12}}},
      {2021, "25 December on a Saturday, 25 April on a Sunday", {{1, 1}, {26, 1}, {26, 4}, {27, 12}, {28, 12}}},
      {2020, "26 December on a Saturday, 26 January on a Sunday", {{1, 1}, {27, 1}, {27, 4}, {25, 12}, {28, 12}}},
      {2023, "1 January on a Sunday", {{2, 1}, {26, 1}, {25, 4}, {25, 12}, {26, 12}}},
      {2026, "all on weekdays but 25 April", {{1, 1}, {26, 1}, {27, 4}, {25, 12}, {28, 12}}},
  };
  for (const Case& c : cases) {
    std::vector<Date> expected;
    // The pairs hold day then month, while FromYmd takes the month first.
    for (const auto& [day, month] : c.holidays) expected.push_back(Date::FromYmd(c.year, month, day));
    EXPECT_EQ(Holidays(c.year), expected) << c.year << ": " << c.why;
    std::set<Date> seen;
    for (const FilledDay& d : WeekendAndHolidayDays(c.year)) {
      // insert reports false for a date already in the set, so a day listed both as a weekend and
      // as a holiday fails here.
      EXPECT_TRUE(seen.insert(d.date).second) << "one entry a date: " << c.year;
      if (!d.holiday) {
        // dayOfWeek counts from Sunday as 1 to Saturday as 7.
        EXPECT_TRUE(d.date.dayOfWeek() == 1 || d.date.dayOfWeek() == 7);
      }
    }
  }
  // A holiday's own weekend day is left free; the day after it is a weekend.
  const auto days = WeekendAndHolidayDays(2022);
  // 1 January 2022 is a Saturday and moves to Monday the 3rd, so the list opens with Sunday the
  // 2nd.
  EXPECT_EQ(days.front(), (FilledDay{Date::FromYmd(2022, 1, 2), false}));
}

class HolidayFolder : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    // The reasons' texts are elements of a row in this table, and DATES stores just the number of
    // the element.
    folder_.Create(peldll::Tables::Description());
  }
  // Gives REASON and ROLLEX by date, without deleted rows. Two rows of one date fold into one
  // entry here, the later one winning, so a count of rows has to be made another way.
  static std::map<Date, std::pair<double, bool>> Records() {
    std::map<Date, std::pair<double, bool>> out;
    didodevo::DATES dates;
    for (bool more = dates.goTop(); more && !dates.eof(); more = dates.skip(1))
      if (!dates.deleted())
        out[dates.fieldGet("LOCKDATE").date()] = {orders_testing::Num(dates, "REASON"),
                                                  dates.fieldGet("ROLLEX").logic()};
    return out;
  }
};

TEST_F(HolidayFolder, WithoutRoomForItsReasonsTheFillerWritesNothing) {
  (void)pel3dll::TableExpand("LOCK OUT DATE");  // the two placeholders, no blank slot
  // Both reasons need an element number before a day can refer to them. With no room for them the
  // fill stops before its first record, so no day is left with a reason that has no text.
  const FillResult r = FillWeekendsAndHolidays(2022);
  EXPECT_FALSE(r.reasons);
  EXPECT_TRUE(Records().empty());
}

TEST_F(HolidayFolder, TheFillerAddsItsReasonsAndWritesEachDayOnce) {
  // Element 1 is in use and two are blank, just enough for the two reasons the filler adds.
  orders_testing::AddRow<peldll::Tables>({{"TITLE", std::string("LOCK OUT DATE")},
                                          {"ELEMENTS", 3.0},
                                          {"A1", std::string("Shutdown")},
                                          {"A2", std::string("")},
                                          {"A3", std::string("")}});
  // 8 January 2022 is a Saturday, already locked out with reason 0 and ROLLEX set. The fill must
  // give this record its reason and leave ROLLEX alone.
  orders_testing::AddRow<didodevo::DATES>(
      {{"LOCKDATE", runtime::Value(Date::FromYmd(2022, 1, 8))}, {"REASON", 0.0}, {"ROLLEX", true}});
  const FillResult first = FillWeekendsAndHolidays(2022);
  ASSERT_TRUE(first.reasons);
  EXPECT_EQ(first.refused, 0);
  const auto once = Records();
  EXPECT_EQ(static_cast<int>(once.size()), first.written) << "the Saturday already locked out was updated";
  const FillResult second = FillWeekendsAndHolidays(2022);
  EXPECT_EQ(Records(), once) << "twice gives the same records";
  // written counts updated days as well as new ones: the second fill adds no day and still reports
  // the same number.
  EXPECT_EQ(second.written, first.written);

  // 27 December stands in for Sunday the 25th. Elements count from 1, so the text in A2 is reason
  // 2, and Week End in A3 is reason 3.
  EXPECT_EQ(once.at(Date::FromYmd(2022, 12, 27)).first, 2) << "Public Holiday took the first blank slot";
  EXPECT_EQ(once.at(Date::FromYmd(2022, 1, 2)).first, 3);
  const auto saturday = once.at(Date::FromYmd(2022, 1, 8));
  EXPECT_TRUE(saturday.second) << "ROLLEX stays";
  EXPECT_EQ(GETLOCKOUTREASON(Date::FromYmd(2022, 12, 27), Date::FromYmd(2022, 12, 27), Date::FromYmd(2022, 12, 27)),
            "Public Holiday");
  // This day has ROLLEX set, and its text carries "(0)" after the reason, unlike the holiday
  // above.
  EXPECT_EQ(GETLOCKOUTREASON(Date::FromYmd(2022, 1, 8), Date::FromYmd(2022, 1, 8), Date::FromYmd(2022, 1, 8)),
            "Week End(0)");
  EXPECT_EQ(once.count(Date::FromYmd(2022, 12, 25)), 0u) << "25 December itself stays free";
}

// Two workstations, each a process of its own, fill one year at once: each
// day has one row, whichever came first.
TEST_F(HolidayFolder, TwoFillsOfOneYearAtOnceWriteOneRowADay) {
  // Both reasons are on file beforehand, so the two processes compete for the date rows and not
  // for blank elements.
  orders_testing::AddRow<peldll::Tables>({{"TITLE", std::string("LOCK OUT DATE")},
                                          {"ELEMENTS", 3.0},
                                          {"A1", std::string("Public Holiday")},
                                          {"A2", std::string("Week End")},
                                          {"A3", std::string("")}});
  const std::string folder = pel3dll::SetDataPath();
  // An empty string reports success and any other text says what went wrong. A fill that wrote
  // nothing counts as a failure too, or a process that did no work would pass.
  const glass_testing::AtOnce r = glass_testing::TwoAtOnce(folder, [](int) {
    pel2dll::SetMessageSink(nullptr);
    pel3dll::SetLockPause({});  // each waits its turn as a workstation does
    const FillResult fill = FillWeekendsAndHolidays(2023);
    return fill.refused == 0 && fill.written > 0 ? std::string() : "refused " + std::to_string(fill.refused);
  });
  EXPECT_EQ(r.done, 2) << r.told[0] << " / " << r.told[1];
  // Counts rows and not dates, since Records would hide a second row of the same day.
  std::map<Date, int> rows;
  didodevo::DATES dates;
  for (bool more = dates.goTop(); more && !dates.eof(); more = dates.skip(1))
    if (!dates.deleted()) ++rows[dates.fieldGet("LOCKDATE").date()];
  // Catches a missing or an extra day, while the loop below catches a day written twice.
  EXPECT_EQ(rows.size(), WeekendAndHolidayDays(2023).size());
  for (const auto& [day, count] : rows) EXPECT_EQ(count, 1) << day.year() << "-" << day.month() << "-" << day.day();
}

}  // namespace
}  // namespace didodevo::delivery
