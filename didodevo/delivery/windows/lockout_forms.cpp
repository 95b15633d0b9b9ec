/*
 * Writes lock-out days to the date table and builds the two dialogs that ask for them. Both write
 * paths hold the file, look the day up, lock its record or append one, and commit it all as one
 * change. Afterwards they announce the change so that the calendar is read afresh. The dialogs
 * close only when their write function reports success.
 */
#include "didodevo/delivery/windows/lockout_forms.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "didodevo/data/clients/dates.h"
#include "didodevo/data/clients/lockout_dates.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/scoped_change.h"
#include "peldll/windows/standard_buttons.h"

namespace didodevo::delivery {

namespace {

using runtime::Date;
using runtime::Value;

// A blank date becomes an invalid QDate, and the function below turns it back, so "no date"
// survives the trip both ways.
QDate ToQDate(Date d) { return d.isBlank() ? QDate() : QDate(d.year(), d.month(), d.day()); }
Date FromQDate(QDate d) { return d.isValid() ? Date::FromYmd(d.year(), d.month(), d.day()) : Date(); }

// Leaves the table standing on the day's record when true; the callers rely on that when they pass
// recNo() to the lock straight after.
bool OnDay(didodevo::DATES& dates, Date day) {
  return dates.setOrder("lockdate") && dates.seek(Value(day)) && !dates.eof() &&
         dates.fieldGet("LOCKDATE").date() == day;
}

// Gives 0 when nothing is chosen, which is how FillReasons leaves the box.
int ReasonOf(QComboBox* box) { return box->currentIndex() < 0 ? 0 : box->currentData().toInt(); }

}  // namespace

bool SaveLockOutDay(Date day, int reason, bool rollex) {
  if (day.isBlank()) return false;
  didodevo::DATES dates;
  pel2dll::ScopedChange change;
  // Whether the day has its row is decided under the file's lock: two
  // workstations saving the same day make one row.
  if (!change.holdFile(dates)) return false;
  // Both branches give the record number to write to, and 0 when the lock or the append was
  // refused.
  const uint32_t rec = OnDay(dates, day) ? change.lock(dates, dates.recNo()) : change.append(dates);
  if (rec == 0) return false;
  (void)change.put(dates, rec, "LOCKDATE", Value(day));
  (void)change.put(dates, rec, "REASON", Value(double(reason)));
  (void)change.put(dates, rec, "ROLLEX", Value(rollex));
  const bool saved = change.commit();
  // Announced whether or not the commit went through, so the next reader does not depend on its
  // outcome.
  LockOutDatesChanged();
  return saved;
}

// Blank days are skipped and not counted. The first refusal ends the loop through ok, and the
// count then falls to 0: if the third of five days is refused, written stands at 2 but 0 is
// returned and nothing is committed.
int SetLockOutReason(const std::vector<Date>& days, int reason) {
  didodevo::DATES dates;
  int written = 0;
  // Under the file's lock, as a day's save: a day gets one row.
  pel2dll::ScopedChange change;
  bool ok = change.holdFile(dates);
  for (size_t i = 0; ok && i < days.size(); ++i) {
    const Date day = days[i];
    if (day.isBlank()) continue;
    const bool found = OnDay(dates, day);
    const uint32_t rec = found ? change.lock(dates, dates.recNo()) : change.append(dates);
    // The date is written only to a new record; one that was found already carries it, and its
    // ROLLEX is left untouched.
    ok = rec != 0 && (found || change.put(dates, rec, "LOCKDATE", Value(day))) &&
         change.put(dates, rec, "REASON", Value(double(reason)));
    written += ok ? 1 : 0;
  }
  if (!ok || !change.commit()) written = 0;
  LockOutDatesChanged();
  return written;
}

void FillReasons(QComboBox* box) {
  LockOutDatesChanged();
  for (const auto& [entry, text] : CurrentLockOutCalendar().reasons)
    if (!text.empty()) box->addItem(QString::fromStdString(text), entry);  // an unused entry has no text
  // Sorts by the text shown. Each entry's number travels with it as item data, so a reason must be
  // read from the data and never from its position in the box.
  box->model()->sort(0);
  // Starts with no choice, so a reason is not saved merely because it sorts first.
  box->setCurrentIndex(-1);
}

LOCKOUTDATEFORM::LOCKOUTDATEFORM(QWidget* owner, Date day) : QDialog(owner) {
  setObjectName("LOCKOUTDATEFORM");
  setWindowTitle("Lock Out Date Details");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Date:", this), 0, 0, Qt::AlignTop);
  MLOCKDATE = new QCalendarWidget(this);
  MLOCKDATE->setObjectName("MLOCKDATE");
  MLOCKDATE->setGridVisible(false);
  // With a blank day the calendar keeps its own starting date, which is today.
  if (!day.isBlank()) MLOCKDATE->setSelectedDate(ToQDate(day));
  grid->addWidget(MLOCKDATE, 0, 1);
  grid->addWidget(new QLabel("Reason:", this), 1, 0);
  MREASON = new QComboBox(this);
  MREASON->setObjectName("MREASON");
  FillReasons(MREASON);
  grid->addWidget(MREASON, 1, 1);
  MROLLEX = new QCheckBox("Exclude From Rolling To Next Available Date", this);
  MROLLEX->setObjectName("MROLLEX");
  grid->addWidget(MROLLEX, 2, 1);
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  auto* save = new peldll::ButtonSaveExit(this, "Save");
  auto* add = new peldll::ButtonSaveAdd(this, "Save and Add");
  auto* cancel = new peldll::ButtonCancel(this);
  save->setObjectName("SAVEBUTTON");
  add->setObjectName("SAVEADDBUTTON");
  cancel->setObjectName("CANCELBUTTON");
  connect(save, &QPushButton::clicked, this, &LOCKOUTDATEFORM::SAVEBUTTON);
  connect(add, &QPushButton::clicked, this, &LOCKOUTDATEFORM::SAVEADDBUTTON);
  connect(cancel, &QPushButton::clicked, this, &LOCKOUTDATEFORM::CANCELBUTTON);
  for (QPushButton* b : std::initializer_list<QPushButton*>{save, add, cancel}) buttons->addWidget(b);
  save->setDefault(true);
  layout->addLayout(buttons);
  MLOCKDATE->setFocus();
}

// Shared by both save buttons: SAVEBUTTON closes the form on success, while SAVEADDBUTTON ignores
// the result and leaves the form open with its choices for the next day.
bool LOCKOUTDATEFORM::SAVERECORD() {
  return SaveLockOutDay(FromQDate(MLOCKDATE->selectedDate()), ReasonOf(MREASON), MROLLEX->isChecked());
}

void LOCKOUTDATEFORM::SAVEBUTTON() {
  if (SAVERECORD()) accept();  // refused: the form stays with its choices
}

// Takes over the list of days, so a change of selection in the calendar cannot alter what is
// saved.
LOCKOUTYEARFORM::LOCKOUTYEARFORM(QWidget* owner, std::vector<Date> days) : QDialog(owner), days_(std::move(days)) {
  setObjectName("LOCKOUTYEARFORM");
  setWindowTitle("Order Entry Lock Out Date Reason");
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Reason:", this));
  MREASON = new QComboBox(this);
  MREASON->setObjectName("MREASON");
  FillReasons(MREASON);
  row->addWidget(MREASON, 1);
  layout->addLayout(row);
  auto* buttons = new QHBoxLayout;
  auto* save = new peldll::ButtonSaveExit(this, "Save");
  auto* cancel = new peldll::ButtonCancel(this);
  save->setObjectName("SAVEBUTTON");
  cancel->setObjectName("CANCELBUTTON");
  connect(save, &QPushButton::clicked, this, &LOCKOUTYEARFORM::SAVEBUTTON);
  connect(cancel, &QPushButton::clicked, this, &LOCKOUTYEARFORM::CANCELBUTTON);
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  save->setDefault(true);
  layout->addLayout(buttons);
  MREASON->setFocus();
}

void LOCKOUTYEARFORM::SAVEBUTTON() {
  const int written = SetLockOutReason(days_, ReasonOf(MREASON));
  // Every day written, or the user sees which were refused and may try again.
  if (written == static_cast<int>(days_.size())) accept();
}

}  // namespace didodevo::delivery
