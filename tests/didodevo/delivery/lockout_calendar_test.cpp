// The lock-out year calendar window on a small folder.
#include "didodevo/delivery/lockout_calendar.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <cstdlib>

#include "didodevo/data/clients/dates.h"
#include "didodevo/delivery/holiday_filler.h"
#include "didodevo/delivery/lockout_dates.h"
#include "peldll/tables/tables.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace delivery {
namespace {

using runtime::Date;

class YearCalendar : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    folder_.Create(peldll::Tables::Description());
    windows_testing::App();
    orders_testing::AddRow<peldll::Tables>({{"TITLE", std::string("LOCK OUT DATE")},
                                            {"ELEMENTS", 4.0},
                                            {"A1", std::string("Shutdown")},
                                            {"A2", std::string("")},
                                            {"A3", std::string("")},
                                            {"A4", std::string("")}});
    LockOutDatesChanged();
  }
  static QTableWidgetItem* Cell(LOCKOUTDATELIST& w, int day, int month) { return w.grid()->item(day - 1, month); }
};

TEST_F(YearCalendar, TheYearShowsReasonsWeekendsAndMissingDaysAndTheFillerAndDeleteChangeIt) {
  const int year = Date::Today().year();
  orders_testing::AddRow<didodevo::DATES>({{"LOCKDATE", runtime::Value(Date::FromYmd(year, 3, 4))}, {"REASON", 1.0}});
  LOCKOUTDATELIST w;
  EXPECT_EQ(w.windowTitle(), "Order Entry Lock Out Dates");
  EXPECT_EQ(w.grid()->horizontalHeaderItem(1)->text(), "January, " + QString::number(year));
  EXPECT_EQ(Cell(w, 4, 3)->text(), "Shutdown");
  EXPECT_EQ(Cell(w, 30, 2)->background().color(), QColor(100, 100, 100)) << "30 February: no such day";
  const Date firstSaturday = [&] {
    Date d = Date::FromYmd(year, 1, 1);
    while (d.dayOfWeek() != 7) d = d.addDays(1);
    return d;
  }();
  EXPECT_EQ(Cell(w, firstSaturday.day(), 1)->background().color(), QColor(240, 240, 240));
  EXPECT_EQ(w.grid()->currentRow(), Date::Today().day() - 1) << "today's cell is current";

  w.SHOWNEXTYEAR();
  w.SHOWNEXTYEAR();
  w.SHOWPREVIOUSYEAR();
  EXPECT_EQ(w.shownYear(), year + 1);
  EXPECT_TRUE(Cell(w, 4, 3)->text().isEmpty()) << "another year";
  w.ADDWEEKENDS();
  for (const FilledDay& d : WeekendAndHolidayDays(year + 1)) {
    EXPECT_EQ(Cell(w, d.date.day(), d.date.month())->text(), d.holiday ? "Public Holiday" : "Week End");
    EXPECT_FALSE(GETLOCKOUTREASON(d.date, Date(), Date::FromYmd(9999, 1, 1)).empty());
  }

  w.SHOWPREVIOUSYEAR();
  w.grid()->clearSelection();
  Cell(w, 4, 3)->setSelected(true);
  w.DELETERECORD();
  EXPECT_TRUE(Cell(w, 4, 3)->text().isEmpty());
  EXPECT_TRUE(GETLOCKOUTREASON(Date::FromYmd(year, 3, 4), Date(), Date::FromYmd(9999, 1, 1)).empty())
      << "the day is free again";
}

// Pictures for the docs: GLASS_SCREENSHOT_DIR names the folder.
TEST_F(YearCalendar, Screenshots) {
  const char* folder = std::getenv("GLASS_SCREENSHOT_DIR");
  if (folder == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR not set";
  LOCKOUTDATELIST w;
  w.ADDWEEKENDS();
  w.resize(1250, 900);
  w.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.grab().save(QString(folder) + "/lockout-calendar.png"));
}

}  // namespace
}  // namespace delivery
