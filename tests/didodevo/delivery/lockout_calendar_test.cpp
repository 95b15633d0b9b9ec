// The lock-out year calendar window on a small folder.
#include "didodevo/delivery/windows/lockout_calendar.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <cstdlib>

#include "didodevo/data/clients/dates.h"
#include "didodevo/delivery/holiday_filler.h"
#include "didodevo/data/clients/lockout_dates.h"
#include "didodevo/delivery/windows/lockout_forms.h"
#include "helpers/pel2dll/record_edit.h"
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QApplication>
#include "peldll/tables/tables.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::delivery {
namespace {

using runtime::Date;

// Each test starts with one reason, Shutdown, as element 1 and three blank elements, which leaves
// the filler room for its two.
class YearCalendar : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    folder_.Create(peldll::Tables::Description());
    // Qt needs its application object before the first widget is made.
    windows_testing::App();
    orders_testing::AddRow<peldll::Tables>({{"TITLE", std::string("LOCK OUT DATE")},
                                            {"ELEMENTS", 4.0},
                                            {"A1", std::string("Shutdown")},
                                            {"A2", std::string("")},
                                            {"A3", std::string("")},
                                            {"A4", std::string("")}});
    // Comes after the reasons are stored and before a test opens a window or asks for a day's
    // reason.
    LockOutDatesChanged();
  }
  // Days run down and months across: day 4 is row 3, and January is column 1, so the month is used
  // as it is. A day that doesn't exist, such as 30 February, has an item too.
  static QTableWidgetItem* Cell(LOCKOUTDATELIST& w, int day, int month) { return w.grid()->item(day - 1, month); }
};

TEST_F(YearCalendar, TheYearShowsReasonsWeekendsAndMissingDaysAndTheFillerAndDeleteChangeIt) {
  // The window opens on the current year, so the dates are built from today and not fixed.
  const int year = Date::Today().year();
  orders_testing::AddRow<didodevo::DATES>({{"LOCKDATE", runtime::Value(Date::FromYmd(year, 3, 4))}, {"REASON", 1.0}});
  LOCKOUTDATELIST w;
  EXPECT_EQ(w.windowTitle(), "Order Entry Lock Out Dates");
  EXPECT_EQ(w.grid()->horizontalHeaderItem(1)->text(), "January, " + QString::number(year));
  EXPECT_EQ(Cell(w, 4, 3)->text(), "Shutdown");
  // The dark grey marks a cell with no date behind it, and the lighter grey below a weekend.
  EXPECT_EQ(Cell(w, 30, 2)->background().color(), QColor(100, 100, 100)) << "30 February: no such day";
  const Date firstSaturday = [&] {
    Date d = Date::FromYmd(year, 1, 1);
    while (d.dayOfWeek() != 7) d = d.addDays(1);
    return d;
  }();
  EXPECT_EQ(Cell(w, firstSaturday.day(), 1)->background().color(), QColor(240, 240, 240));
  EXPECT_EQ(w.grid()->currentRow(), Date::Today().day() - 1) << "today's cell is current";

  // Two steps forward and one back end on next year, which tries both directions.
  w.SHOWNEXTYEAR();
  w.SHOWNEXTYEAR();
  w.SHOWPREVIOUSYEAR();
  EXPECT_EQ(w.shownYear(), year + 1);
  EXPECT_TRUE(Cell(w, 4, 3)->text().isEmpty()) << "another year";
  // Fills the year on show, so the records go to next year and this year's 4 March keeps its own.
  w.ADDWEEKENDS();
  // The grid and the reason lookup are both checked against the same computed list, so the window
  // and the entry rules can't disagree unnoticed.
  for (const FilledDay& d : WeekendAndHolidayDays(year + 1)) {
    EXPECT_EQ(Cell(w, d.date.day(), d.date.month())->text(), d.holiday ? "Public Holiday" : "Week End");
    EXPECT_FALSE(GETLOCKOUTREASON(d.date, Date(), Date::FromYmd(9999, 1, 1)).empty());
  }

  w.SHOWPREVIOUSYEAR();
  // Delete works on the selected cells, so whatever is selected must be cleared for 4 March to be
  // the one day removed.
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
  // GTEST_SKIP leaves the test at once, so an ordinary run writes no pictures.
  if (folder == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR not set";
  LOCKOUTDATELIST w;
  w.ADDWEEKENDS();
  w.resize(1250, 900);
  w.show();
  // Lets Qt handle the waiting show and layout events before the window is grabbed.
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.grab().save(QString(folder) + "/lockout-calendar.png"));
  LOCKOUTDATEFORM form(nullptr, Date::FromYmd(Date::Today().year(), 12, 24));
  form.MREASON->setCurrentIndex(0);
  form.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.grab().save(QString(folder) + "/lockout-date-form.png"));
}

// The defaults show that no record was read: reason -1 can't be mistaken for a stored 0.
struct DayRecord {
  int records = 0;
  double reason = -1;
  bool rollex = false;
};
// Reads through the whole table and doesn't stop at the first match, so a day saved twice shows as
// records = 2. The other fields then come from the last match.
DayRecord Day(Date d) {
  didodevo::DATES dates;
  DayRecord r;
  for (bool on = dates.goTop(); on && !dates.eof(); on = dates.skip(1)) {
    if (dates.table().deleted() || dates.fieldGet("LOCKDATE").date() != d) continue;
    ++r.records;
    r.reason = dates.fieldGet("REASON").number();
    r.rollex = dates.fieldGet("ROLLEX").logic();
  }
  return r;
}

TEST_F(YearCalendar, TheDateFormLocksOutOneDayAndKeepsItsChoicesWhenRefused) {
  windows_testing::RecordingSink sink;
  const Date day = Date::FromYmd(2027, 5, 12);
  LOCKOUTDATEFORM form(nullptr, day);
  EXPECT_EQ(form.windowTitle(), "Lock Out Date Details");
  EXPECT_EQ(form.MLOCKDATE->selectedDate(), QDate(2027, 5, 12));
  ASSERT_EQ(form.MREASON->count(), 1) << "the reasons that have a text";
  EXPECT_EQ(form.MREASON->itemText(0), "Shutdown");
  // The list counts from 0 and the stored reason from 1: choosing index 0 here stores REASON 1.
  form.MREASON->setCurrentIndex(0);
  form.MROLLEX->setChecked(true);
  ASSERT_TRUE(form.SAVERECORD());
  form.MROLLEX->setChecked(false);
  form.SAVEADDBUTTON();  // the same day again: one record, the second values
  DayRecord r = Day(day);
  EXPECT_EQ(r.records, 1);
  EXPECT_EQ(r.reason, 1);
  EXPECT_FALSE(r.rollex);
  // Now differs from the stored false, so the checks below can tell a refused save from one that
  // went through.
  form.MROLLEX->setChecked(true);
  {
    didodevo::DATES other;
    // Finds the day's own record and holds it as another workstation would, so the save meets a
    // lock on just the row it must change.
    ASSERT_TRUE(other.setOrder("lockdate") && other.seek(runtime::Value(day)));
    pel2dll::RecordEdit held(other, pel3dll::EditMode::kLock);
    ASSERT_TRUE(held);
    // The form has to be visible first: whether it closes is how SAVEBUTTON shows that the save
    // went through.
    form.show();
    form.SAVEBUTTON();
    EXPECT_TRUE(form.isVisible()) << "held by another workstation: the form stays";
    // Must come before the second SAVEBUTTON, which then saves the choice the form still holds,
    // without it being entered again.
    held.abandon();
  }
  EXPECT_TRUE(form.MROLLEX->isChecked());
  EXPECT_FALSE(Day(day).rollex);
  form.SAVEBUTTON();
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(Day(day).rollex);
  EXPECT_EQ(LockOutReason(CurrentLockOutCalendar(), day, Date::FromYmd(2027, 1, 1), Date::FromYmd(2028, 1, 1)),
            "Shutdown(0)")
      << "the calendar the rules read has the change";
}

TEST_F(YearCalendar, TheReasonFormGivesTheSelectedDaysOneReasonAndKeepsTheirExclusion) {
  windows_testing::RecordingSink sink;
  // Reason 0 with ROLLEX set: the form has to change the first and keep the second.
  orders_testing::AddRow<didodevo::DATES>(
      {{"LOCKDATE", runtime::Value(Date::FromYmd(2027, 2, 3))}, {"REASON", 0.0}, {"ROLLEX", true}});
  LOCKOUTDATELIST w;
  w.SHOWNEXTYEAR();
  while (w.shownYear() != 2027) w.shownYear() < 2027 ? w.SHOWNEXTYEAR() : w.SHOWPREVIOUSYEAR();
  w.grid()->clearSelection();
  // 3 February (locked, excluded), 4 February and 30 February (no such day).
  for (int day : {3, 4, 30}) w.grid()->item(day - 1, 2)->setSelected(true);
  // 30 February is selected in the grid but has no date, so it is left out and no record is made
  // for it.
  EXPECT_EQ(w.SelectedDays(), (std::vector<Date>{Date::FromYmd(2027, 2, 3), Date::FromYmd(2027, 2, 4)}));
  // ADDRECORD does not return while its form is open, so the answer is queued beforehand and runs
  // from the form's own event loop. Queued after the call, it would come too late and the test
  // would hang.
  QTimer::singleShot(0, [] {
    // The form is made inside ADDRECORD and the test has no pointer to it, so it is looked up
    // among the open windows by type; the cast gives null for the others.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<LOCKOUTYEARFORM*>(top); f && f->isVisible()) {
        f->MREASON->setCurrentIndex(0);
        f->SAVEBUTTON();
      }
  });
  w.ADDRECORD();
  EXPECT_EQ(Day(Date::FromYmd(2027, 2, 3)).reason, 1);
  EXPECT_TRUE(Day(Date::FromYmd(2027, 2, 3)).rollex) << "its exclusion kept";
  EXPECT_EQ(Day(Date::FromYmd(2027, 2, 4)).records, 1);
  // 4 February had no record, so its new one starts with ROLLEX off and takes nothing from 3
  // February.
  EXPECT_FALSE(Day(Date::FromYmd(2027, 2, 4)).rollex);
  EXPECT_EQ(w.grid()->item(3, 2)->text(), "Shutdown") << "the calendar shows it";
  w.grid()->clearSelection();
  // No answer is queued this time, so a form opened here would wait for good.
  w.ADDRECORD();  // nothing selected: nothing asked
  // An empty list of days is accepted and gives 0.
  EXPECT_EQ(SetLockOutReason({}, 1), 0);
}

}  // namespace
}  // namespace didodevo::delivery
