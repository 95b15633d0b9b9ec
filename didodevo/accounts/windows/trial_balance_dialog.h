#pragma once
// REPORTATB ("Debtor's Trial Balance"): posts the debtors' trial balance
// and prints it. Preview or Print runs the choice of PROCESS: "1" post and
// print the trial balance, "2" post only, "3" print it from the figures as
// posted, "4" print the extended one. Posting needs the right to post and
// is whole or not at all (trial_balance.h): refused, aborted or cut short,
// the dialog stays open with every client as before; a run that went
// through closes it.
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "peldll/windows/pel_dialog.h"
#include "platform/runtime/date.h"
#include "quillet/date_edits.h"

namespace didodevo::accounts {

class REPORTATB : public peldll::PelDataDialog {
  Q_OBJECT

 public:
  explicit REPORTATB(QObject* owner);

  runtime::Date ATBDATE() const;
  void ATBDATE(runtime::Date date);
  int PROCESS() const;
  void PROCESS(int value);

  Q_INVOKABLE void PREVIEWBUTTON() { (void)PROCESSREPORT(1); }
  Q_INVOKABLE void PRINTBUTTON() { (void)PROCESSREPORT(2); }
  Q_INVOKABLE void CANCELBUTTON();
  // The run; true when it went through. destination 1 preview, 2 printer.
  bool PROCESSREPORT(int destination);
  // Whether the client the table stands on passes the filter boxes.
  bool CHECKCLIENT(xbase::DataServer& client) const;

  quil::DateSle* atbDate = nullptr;
  QLabel* lastAtb = nullptr;
  QButtonGroup* process = nullptr;
  QCheckBox* current = nullptr;
  QCheckBox* extendedPost = nullptr;
  QCheckBox* zeroBalance = nullptr;
  QCheckBox* processArchive = nullptr;
  QCheckBox* processTrade = nullptr;
  QCheckBox* processRetail = nullptr;
  QPushButton* previewButton = nullptr;
  QPushButton* printButton = nullptr;
  QPushButton* cancelButton = nullptr;

 private:
  void ShowLast();
};

}  // namespace didodevo::accounts
