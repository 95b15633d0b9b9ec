/*
 * Lets the user pick one date, or a start and an end date, on month calendars, with one shared
 * builder for the Select and Cancel buttons. The one-date dialog hands its result back through
 * exec: AskOneDate reads the calendar only after Select has ended it with 1. The two-date dialog
 * returns no dates itself; it reads the caller's SDATE and EDATE when built and writes them back
 * on Select, so Cancel leaves them untouched.
 */
#include "didodevo/app/settings/date_dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace didodevo {

namespace {

// Fills the caller's two pointers so that the dialog can connect the buttons afterwards. The
// buttons belong to d; the row has no parent until the dialog's layout takes it.
QHBoxLayout* Buttons(QDialog* d, QPushButton*& select, QPushButton*& cancel) {
  select = new QPushButton("Select", d);
  cancel = new QPushButton("Cancel", d);
  select->setDefault(true);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(select);
  row->addWidget(cancel);
  return row;
}

}  // namespace

DATESONE::DATESONE(QWidget* owner) : QDialog(owner) {
  setObjectName("DATESONE");
  setWindowTitle("Date Selection");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  MDATE = new QCalendarWidget(this);
  MDATE->setObjectName("MDATE");
  layout->addWidget(MDATE);
  layout->addLayout(Buttons(this, selectButton, cancelButton));
  connect(selectButton, &QPushButton::clicked, this, &DATESONE::SELECTBUTTON);
  connect(cancelButton, &QPushButton::clicked, this, &DATESONE::CANCELBUTTON);
}

runtime::Date DATESONE::DATERETURN() const {
  const QDate d = MDATE->selectedDate();
  return d.isValid() ? runtime::Date::FromYmd(d.year(), d.month(), d.day()) : runtime::Date();
}

runtime::Date AskOneDate(QWidget* owner, const std::string& caption) {
  DATESONE dialog(owner);
  if (!caption.empty()) dialog.setWindowTitle(QString::fromStdString(caption));
  // Escape ends the dialog with 0, just as Cancel does, so it gives the blank date too.
  return dialog.exec() > 0 ? dialog.DATERETURN() : runtime::Date();
}

DATESTWO::DATESTWO(QWidget* owner, QObject* caller) : QDialog(owner), caller_(caller) {
  setObjectName("DATESTWO");
  setWindowTitle("Select Dates");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Start Date:", this), 0, 0);
  grid->addWidget(new QLabel("End Date:", this), 0, 1);
  STARTDATE = new QCalendarWidget(this);
  STARTDATE->setObjectName("STARTDATE");
  ENDDATE = new QCalendarWidget(this);
  ENDDATE->setObjectName("ENDDATE");
  grid->addWidget(STARTDATE, 1, 0);
  grid->addWidget(ENDDATE, 1, 1);
  layout->addLayout(grid);
  layout->addLayout(Buttons(this, selectButton, cancelButton));
  cancelButton->setObjectName("CANCEL");
  if (caller_) {
    const QDate start = caller_->property("SDATE").toDate();
    const QDate end = caller_->property("EDATE").toDate();
    // A missing or invalid date leaves that calendar on its initial selection, today.
    if (start.isValid()) STARTDATE->setSelectedDate(start);
    if (end.isValid()) ENDDATE->setSelectedDate(end);
  }
  connect(selectButton, &QPushButton::clicked, this, &DATESTWO::SAVEBUTTON);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void DATESTWO::SAVEBUTTON() {
  // The pointer turns null when the caller is destroyed; the dialog then closes without writing.
  if (caller_) {
    caller_->setProperty("SDATE", STARTDATE->selectedDate());
    caller_->setProperty("EDATE", ENDDATE->selectedDate());
  }
  accept();
}

}  // namespace didodevo
