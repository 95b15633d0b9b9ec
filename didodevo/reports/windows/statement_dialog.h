#pragma once
// REPSTATEMENT, "Statement(s) Print": the statement date, the last client of
// a range run, the two options that let paid-up invoices appear and up to
// five statement notes (the first active ones, all unticked); Preview runs
// and stays open, Print and Email run and close. Opened for one client (the
// client list's "Statement Print") every run makes that client's statement
// only and "End Client:" is not read. "Start Client:" is on the dialog but
// a range always begins at the first client in search-name order.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <cstdint>
#include <string>

#include "didodevo/reports/windows/statement_run.h"

class QPushButton;

namespace didodevo::reports {

// What a run that made no statement says: nobody owed anything at the date.
std::string NoStatementText(bool oneClient, runtime::Date date);

class REPSTATEMENT : public QDialog {
  Q_OBJECT

 public:
  // clientRef: the client of a single-client dialog; 0 for a range run.
  REPSTATEMENT(QWidget* owner, double clientRef = 0);

  QCalendarWidget* SDATE = nullptr;
  QLineEdit* SCLIENT = nullptr;
  QLineEdit* ECLIENT = nullptr;
  QCheckBox* PRINTZERO = nullptr;
  QCheckBox* PRINTZEROCURRENT = nullptr;
  QPushButton* PREVIEWBUTTON_ = nullptr;
  QPushButton* PRINTBUTTON_ = nullptr;
  QPushButton* CANCELBUTTON_ = nullptr;
  QPushButton* EMAILBUTTON_ = nullptr;
  QLineEdit* CLIENTNAME = nullptr;
  std::array<QCheckBox*, 5> MSTATEMENTNOTE{};

  double clientRef() const { return clientRef_; }
  // The statement run the buttons use (tests replace its outputs).
  StatementRun run;

  // Selects the date; an empty date changes nothing.
  void SETDATE(runtime::Date date);
  runtime::Date statementDate() const;
  // The notes text of the ticked boxes, in box order, joined with nothing
  // between them.
  std::string TickedNotes() const;
  // The number of statements the last run made.
  int lastMade() const { return made_; }

  Q_INVOKABLE void PREVIEWBUTTON() { PROCESSREPORT(kPreview); }
  Q_INVOKABLE void PRINTBUTTON();
  Q_INVOKABLE void EMAILBUTTON();
  Q_INVOKABLE void CANCELBUTTON() { reject(); }
  void PROCESSREPORT(int kind);

 private:
  struct NoteEntry {
    std::string title;
    std::uint32_t record = 0;
  };
  void LoadNotes();
  double clientRef_ = 0;
  std::array<NoteEntry, 5> notes_{};
  int made_ = 0;
  static bool KnownClient(double clientRef);
};

}  // namespace didodevo::reports
