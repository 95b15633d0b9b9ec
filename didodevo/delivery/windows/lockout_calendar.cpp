/*
 * Draws one year of lock-out days as a grid and passes changes on to the date table and the two
 * lock-out forms. Cell positions are the only link between screen and data: column m is month m
 * and row r is day r + 1, with column 0 holding the day numbers. Every action that changes the
 * year or the records ends in CHANGEOFDATE, which redraws the whole grid.
 */
#include "didodevo/delivery/windows/lockout_calendar.h"

#include <QHeaderView>
#include <algorithm>
#include <QLocale>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "didodevo/data/clients/dates.h"
#include "didodevo/delivery/holiday_filler.h"
#include "didodevo/data/clients/lockout_dates.h"
#include "didodevo/delivery/windows/lockout_forms.h"
#include "helpers/pel2dll/record_edit.h"

namespace didodevo::delivery {

namespace {

// Reasons 1 to 3 have a colour of their own; any other number shares the last one, so a new reason
// needs no change here to be visible.
QColor ReasonColour(int reason) {
  switch (reason) {
    case 1:
      return QColor(255, 210, 210);
    case 2:
      return QColor(200, 225, 255);
    case 3:
      return QColor(210, 245, 210);
    default:
      return QColor(255, 235, 180);
  }
}

const QColor kNoSuchDay(100, 100, 100);
const QColor kAfterHours(240, 240, 240);

}  // namespace

LOCKOUTDATELIST::LOCKOUTDATELIST(QWidget* owner) : QWidget(owner), year_(runtime::Date::Today().year()) {
  setWindowTitle("Order Entry Lock Out Dates");
  auto* layout = new QVBoxLayout(this);
  grid_ = new QTableWidget(31, 13, this);
  grid_->setObjectName("grid");
  grid_->verticalHeader()->hide();
  grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setWordWrap(true);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // Must follow the call for all sections, which would otherwise set the day column back to
  // stretching.
  grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  layout->addWidget(grid_);
  auto* remove = new QShortcut(QKeySequence(Qt::Key_Delete), this);
  // The key works only while the focus is in this window or its children, so Delete elsewhere in
  // the program does not remove lock-outs.
  remove->setContext(Qt::WidgetWithChildrenShortcut);
  connect(remove, &QShortcut::activated, this, &LOCKOUTDATELIST::DELETERECORD);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, &LOCKOUTDATELIST::EDITDAY);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
  resize(1100, 760);
  CHANGEOFDATE();
  grid_->setFocus();
}

void LOCKOUTDATELIST::SHOWPREVIOUSYEAR() {
  --year_;
  CHANGEOFDATE();
}

void LOCKOUTDATELIST::SHOWNEXTYEAR() {
  ++year_;
  CHANGEOFDATE();
}

void LOCKOUTDATELIST::ADDWEEKENDS() {
  (void)FillWeekendsAndHolidays(year_);
  CHANGEOFDATE();
}

// Works through the selected cells one by one, each with its own edit and commit, so a record that
// cannot be locked is passed over and the others still go.
void LOCKOUTDATELIST::DELETERECORD() {
  didodevo::DATES dates;
  (void)dates.setOrder("lockdate");
  for (const QTableWidgetItem* cell : grid_->selectedItems()) {
    if (cell->column() == 0) continue;
    const runtime::Date d = runtime::Date::FromYmd(year_, cell->column(), cell->row() + 1);
    // Skips dates that do not exist, such as row 30 of column 2 (31 February), and days without a
    // record. The date is compared after the seek so that only a record of exactly this day is
    // deleted.
    if (d.isBlank() || !dates.seek(runtime::Value(d)) || dates.eof() || dates.fieldGet("LOCKDATE").date() != d)
      continue;
    pel2dll::RecordEdit edit(dates, pel3dll::EditMode::kLock);
    if (edit && edit.deleteRecord()) (void)edit.commit();
  }
  LockOutDatesChanged();
  CHANGEOFDATE();
}

std::vector<runtime::Date> LOCKOUTDATELIST::SelectedDays() const {
  std::vector<runtime::Date> days;
  for (const QTableWidgetItem* cell : grid_->selectedItems()) {
    if (cell->column() == 0) continue;
    const runtime::Date d = runtime::Date::FromYmd(year_, cell->column(), cell->row() + 1);
    if (!d.isBlank()) days.push_back(d);
  }
  // The selection comes in no promised order, so the days are sorted here.
  std::sort(days.begin(), days.end());
  return days;
}

void LOCKOUTDATELIST::ADDRECORD() {
  // Taken before the form opens, because the form works on its own list and not on the grid.
  const std::vector<runtime::Date> days = SelectedDays();
  if (days.empty()) return;
  LOCKOUTYEARFORM form(this, days);
  form.exec();
  CHANGEOFDATE();
}

void LOCKOUTDATELIST::EDITDAY(int row, int column) {
  // The day column yields a blank date, so a double click there ends like one on a day the month
  // lacks.
  const runtime::Date d = column > 0 ? runtime::Date::FromYmd(year_, column, row + 1) : runtime::Date();
  if (d.isBlank()) return;
  LOCKOUTDATEFORM form(this, d);
  form.exec();
  CHANGEOFDATE();
}

void LOCKOUTDATELIST::CHANGEOFDATE() {
  QStringList captions{"Day"};
  const QLocale english(QLocale::English);
  for (int m = 1; m <= 12; ++m) captions << english.standaloneMonthName(m) + ", " + QString::number(year_);
  grid_->setHorizontalHeaderLabels(captions);
  LockOutDatesChanged();
  const LockOutCalendar& calendar = CurrentLockOutCalendar();
  for (int row = 0; row < 31; ++row) {
    auto* day = new QTableWidgetItem(QString::number(row + 1));
    day->setFlags(Qt::ItemIsEnabled);
    day->setBackground(QColor(235, 235, 220));
    // The grid owns its items and deletes the one it replaces, so a redraw needs no clearing
    // first.
    grid_->setItem(row, 0, day);
    for (int m = 1; m <= 12; ++m) {
      auto* cell = new QTableWidgetItem;
      const runtime::Date d = runtime::Date::FromYmd(year_, m, row + 1);
      if (d.isBlank()) {
        cell->setBackground(kNoSuchDay);
        cell->setFlags(Qt::ItemIsEnabled);
      } else if (const auto found = calendar.days.find(d); found != calendar.days.end() && found->second.reason) {
        const auto text = calendar.reasons.find(found->second.reason);
        if (text != calendar.reasons.end()) cell->setText(QString::fromStdString(text->second));
        cell->setBackground(ReasonColour(found->second.reason));
      } else if (d.dayOfWeek() == 1 || d.dayOfWeek() == 7) {
        cell->setBackground(kAfterHours);
      }
      grid_->setItem(row, m, cell);
    }
  }
  const runtime::Date today = runtime::Date::Today();
  // Puts the cursor on today's day and month in whichever year is shown, for 14 March row 13,
  // column 3. NoUpdate moves it without touching the selection.
  grid_->setCurrentCell(today.day() - 1, today.month(), QItemSelectionModel::NoUpdate);
}

}  // namespace didodevo::delivery
