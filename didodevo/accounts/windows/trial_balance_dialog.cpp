/*
 * Builds the trial balance dialog and carries out its four choices in one method. PROCESSREPORT
 * first checks the typed date and takes the report turn if it will print, then posts for choices 1
 * and 2 and lists and prints for all but choice 2. The order matters: whatever can refuse the run
 * comes before posting, and the listing comes after it so that it reads the new figures. Early
 * returns leave the dialog open; reaching the end closes it. The settings table supplies the date
 * of the last balance, for the label and for the report heading.
 */
#include "didodevo/accounts/windows/trial_balance_dialog.h"
#include "peldll/windows/typed_date.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "didodevo/accounts/windows/invoice_lock.h"
#include "didodevo/accounts/money_rights.h"
#include "didodevo/accounts/trial_balance.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel2dll/message_sink.h"
#include "didodevo/data/reports/repatb.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/progress.h"
#include "peldll/app/report_print.h"
#include "peldll/reports/report_turn.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::accounts {

namespace {

QCheckBox* Box(QWidget* parent, const char* caption, const char* name) {
  auto* b = new QCheckBox(caption, parent);
  b->setObjectName(name);
  return b;
}

// The table is moved to its first record if it opens at its end; when there is no record at all,
// the result is a blank date, which ShowLast shows as empty text.
runtime::Date Stamped() {
  didodevo::GLASS g;
  if (g.eof() && !g.goTop()) return {};
  return didodevo::DateOf(g, "ATBDATE");
}

}  // namespace

REPORTATB::REPORTATB(QObject* owner) : PelDataDialog(owner, nullptr) {
  setObjectName("REPORTATB");
  setWindowTitle("Debtor's Trial Balance");
  atbDate = new quil::DateSle(this);
  atbDate->setObjectName("ATBDATE");
  atbDate->SetFieldSpec({"ATBDATE", 'D', 8, 0});
  atbDate->setToolTip("Enter the date to which the accounts should be balanced.");
  lastAtb = new QLabel(this);
  lastAtb->setObjectName("LASTATB");
  process = new QButtonGroup(this);
  auto* options = new QVBoxLayout;
  const char* captions[] = {"Post Data and Print Report", "Post Data Only - Do Not Print Report",
                            "Print Report From Current Data", "Print Extended Report From Current Data"};
  // Runs parallel to captions: the same position in both arrays describes one radio button.
  const char* names[] = {"POSTPRINT", "POSTONLY", "PRINTONLY", "PRINTONLYEXTENDED"};
  for (int i = 0; i < 4; ++i) {
    auto* r = new QRadioButton(captions[i], this);
    r->setObjectName(names[i]);
    // The ids run from 1 to 4 in the order of the arrays, and PROCESSREPORT tests these numbers,
    // so moving a caption would change what its button does.
    process->addButton(r, i + 1);
    options->addWidget(r);
  }
  current = Box(this, "Update Current Balances", "CURRENT");
  current->setToolTip("Check only if Calculate date is today.");
  extendedPost = Box(this, "Post Data From Last ATB Date Only", "EXTENDEDPOST");
  zeroBalance = Box(this, "Print Clients With $0.00 Balance", "ZEROBALANCE");
  processArchive = Box(this, "Archive (Lock) Invoices", "PROCESSARCHIVE");
  processTrade = Box(this, "Trade Clients Only", "PROCESSTRADE");
  processRetail = Box(this, "Retail Clients Only", "PROCESSRETAIL");
  previewButton = new QPushButton("Preview", this);
  previewButton->setObjectName("PREVIEWBUTTON");
  printButton = new QPushButton("Print", this);
  printButton->setObjectName("PRINTBUTTON");
  cancelButton = new QPushButton("Cancel", this);
  cancelButton->setObjectName("CANCELBUTTON");
  // Enter falls to Cancel unless another button has the focus, so a stray key does not start a
  // posting.
  cancelButton->setDefault(true);

  auto* grid = new QGridLayout;
  grid->addWidget(new peldll::PelFixedText(this, "Calculate Aged Trial Balance to :"), 0, 0);
  grid->addWidget(atbDate, 0, 1);
  grid->addWidget(new peldll::PelFixedText(this, "Previous Aged Trial Balance Calculated to :"), 1, 0);
  grid->addWidget(lastAtb, 1, 1);
  auto* boxes = new QVBoxLayout;
  for (QCheckBox* b : {current, extendedPost, zeroBalance, processArchive, processTrade, processRetail})
    boxes->addWidget(b);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {previewButton, printButton, cancelButton}) buttons->addWidget(b);
  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addLayout(options);
  all->addLayout(boxes);
  all->addLayout(buttons);
  connect(previewButton, &QPushButton::clicked, this, &REPORTATB::PREVIEWBUTTON);
  connect(printButton, &QPushButton::clicked, this, &REPORTATB::PRINTBUTTON);
  connect(cancelButton, &QPushButton::clicked, this, &REPORTATB::CANCELBUTTON);

  PROCESS(1);
  ShowLast();
  // Proposes yesterday, the last full day: opened on 1 July, the dialog offers 30 June.
  ATBDATE(runtime::Date::Today().addDays(-1));
  atbDate->setFocus();
}

// Reads the date from the table on each call, so it can be repeated after a run that did not post.
void REPORTATB::ShowLast() {
  const runtime::Date d = Stamped();
  lastAtb->setText(QString::fromStdString(d.isBlank() ? std::string() : runtime::DTOC(d)));
}

runtime::Date REPORTATB::ATBDATE() const { return peldll::DateShown(atbDate); }
void REPORTATB::ATBDATE(runtime::Date date) { atbDate->setValue(runtime::Value(date)); }
// QButtonGroup gives -1 when no button is checked; that counts as choice 1.
int REPORTATB::PROCESS() const { return process->checkedId() < 1 ? 1 : process->checkedId(); }
void REPORTATB::PROCESS(int value) {
  // A number outside 1 to 4 has no button, and the present choice then stands.
  if (QAbstractButton* b = process->button(value)) b->setChecked(true);
}

// Reads the type from the row the table stands on and the boxes as they are at that moment; it
// does not move the table.
bool REPORTATB::CHECKCLIENT(xbase::DataServer& client) const {
  return PassesAtbFilter(static_cast<int>(didodevo::Num(client, "CUSTTYPE")), processTrade->isChecked(),
                         processRetail->isChecked());
}

void REPORTATB::CANCELBUTTON() { reject(); }

// Returns true just where the dialog is accepted at the end; every early return leaves it open for
// another try.
bool REPORTATB::PROCESSREPORT(int destination) {
  const int choice = PROCESS();
  runtime::Date date;
  // Checked for all four choices, including those that just print, before any table is touched.
  if (!peldll::DateTyped(atbDate, &date)) return false;
  // A listing fills the report folder's REPATB and prints it under its
  // turn, taken before anything is posted so that one held off posts nothing.
  const peldll::ReportPrint print;
  // Choice 2 prints nothing and so needs no turn.
  if (choice != 2 && !peldll::TakeReportTurn(std::string(didodevo::REPATB::Description().file))) return false;
  if (choice == 1 || choice == 2) {
    // A date is required for posting alone; choices 3 and 4 go on with the field left blank.
    if (date.isBlank()) {
      pel2dll::WarningMessage("Please Enter The Date To Balance To");
      return false;
    }
    // Asked after the date is known, since the date is part of the text passed along.
    if (!MoneyRightOrSay(MoneyOperation::kTrialBalance, "As at " + runtime::DTOC(date))) return false;
    // This informs and does not stop the run: the posting below goes ahead.
    if (AtbPostingIncomplete()) pel2dll::InfoMessage(kAtbIncomplete);
    // Declared outside the block so that the outcome survives it, while the progress window is
    // gone before the listing opens its own.
    AtbRun run;
    {
      peldll::Progress progress(this, 1, 100, "Debtors Trial Balance");
      progress.Show();
      run = PostTrialBalance({date, current->isChecked(), processTrade->isChecked(), processRetail->isChecked()},
                             [&progress](int done, int total, const std::string& caption) {
                               progress.setWindowTitle(QString::fromStdString(caption));
                               // Maps the work done onto 1 to 100 in whole numbers: 100 of 200
                               // gives 1 + 49 = 50, and 200 of 200 gives 100. A total of 0 would
                               // divide by zero, so it reports 0. The result of Advance goes back
                               // to the posting.
                               return progress.Advance(total > 0 ? 1 + done * 99 / total : 0);
                             });
    }
    // Any outcome but posted ends here, before listing and printing, with the label read again.
    if (run.outcome != AtbOutcome::kPosted) {
      ShowLast();
      return false;
    }
  }
  if (choice != 2) {
    const bool extended = choice == 4;
    int rows = 0;
    {
      peldll::Progress progress(this, 1, 100, "3rd Pass - Collating");
      progress.Show();
      rows = ListTrialBalance(
          {extended, zeroBalance->isChecked(), processTrade->isChecked(), processRetail->isChecked(), date},
          [&progress](int done, int total, const std::string& caption) {
            progress.setWindowTitle(QString::fromStdString(caption));
            return progress.Advance(total > 0 ? 1 + done * 99 / total : 0);
          });
    }
    // A negative count means the listing did not complete; it returns before the invoices are
    // locked or anything is printed. Zero is a completed listing with no clients and is handled
    // below.
    if (rows < 0) return false;
    // The extended listing may lock the settled invoices, listed or not.
    if (extended && processArchive->isChecked()) (void)RunInvoiceLock(this);
    // An empty listing brings a warning in place of a report, but the run still counts as gone
    // through and the dialog closes.
    if (rows == 0) {
      pel2dll::WarningMessage(kNoClientsFound);
    } else {
      runtime::Array heads;
      // The heading carries the date stored with the last balance, read now and thus after any
      // posting, not the one in the date field. With choice 3, a field showing 30 June does not
      // alter a stored 31 May.
      for (const std::string& h : AtbHeadings(peldll::LicenceName(), Stamped(), extended))
        heads.push_back(runtime::Value(h));
      // The extended listing has its own layout; destination passes straight through from the
      // Preview or Print button.
      peldll::AEmailgoprint({runtime::Value(windowTitle().toStdString())}, 1,
                            extended ? kAtbExtendedLayout : kAtbLayout, destination, heads, "", 1, false);
    }
  }
  accept();
  return true;
}

}  // namespace didodevo::accounts
