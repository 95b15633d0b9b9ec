/*
 * Takes a purge date, value limits and a balance option, and deletes aged records after a
 * confirmation. PurgeAged runs twice with the same criteria: first to count, which feeds the
 * question and the progress range, then to do the work. An interrupted purge is completed as the
 * dialog is built, and both that and a new purge report what they left behind through the same
 * helper.
 */
#include "didodevo/production/windows/purge_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "didodevo/data/settings/glass.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/decision.h"
#include "peldll/app/progress.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/change_journal.h"
#include "peldll/windows/typed_date.h"

namespace didodevo::production {

namespace {

// The pattern allows an optional minus, up to nine digits and up to two decimals: "-1234.5"
// passes, "1.234" does not. Empty text passes as well and is later read as 0.
QLineEdit* Money(QWidget* parent, const char* name) {
  auto* e = new QLineEdit("0.00", parent);
  e->setObjectName(name);
  e->setValidator(new QRegularExpressionValidator(QRegularExpression("-?\\d{0,9}(\\.\\d{0,2})?"), e));
  e->setAlignment(Qt::AlignRight);
  return e;
}

}  // namespace

namespace {

// What a purge left undone: held records, or the journal not written.
void TellLeft(const PurgeCounts& n) {
  // The warnings are independent, so one purge can raise several in turn.
  if (!n.refused.empty()) pel2dll::WarningMessage(n.refused);
  if (n.journalFailed)
    pel2dll::WarningMessage("Purge Stopped - Cannot Write : " + xbase::JournalFolderOf(pel3dll::SetDataPath()));
  const auto names = [](const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& h : list) out += (out.empty() ? "" : ", ") + h;
    return out;
  };
  if (!n.credits.empty()) pel2dll::WarningMessage("Credit Owed To Client - Not Deleted : " + names(n.credits));
  if (!n.unallocated.empty())
    pel2dll::WarningMessage("Money Paid That No Invoice Took - Not Deleted : " + names(n.unallocated));
  if (!n.held.empty()) pel2dll::WarningMessage("Held On Another Workstation - Not Deleted : " + names(n.held));
}

}  // namespace

PURGE::PURGE(QWidget* owner) : QDialog(owner) {
  setObjectName("PURGE");
  // A purge killed part way is finished before anything is counted.
  TellLeft(FinishPurgeJournal());
  setWindowTitle("Purge Database (Delete Aged records)");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  last_ = new QLineEdit(this);
  last_->setObjectName("PURGEDATE");
  last_->setEnabled(false);
  {
    // The block limits the table's life to this one read. It comes after the unfinished purge has
    // been dealt with, and without a record the field stays empty.
    GLASS g;
    if (g.goTop()) last_->setText(QString::fromStdString(runtime::DTOC(g.fieldGet("PURGEDATE").date())));
  }
  date_ = new QLineEdit(this);
  date_->setObjectName("MPDATE");
  date_->setInputMask("99/99/9999");
  max_ = Money(this, "MVALMAX");
  min_ = Money(this, "MVALMIN");
  balance_ = new QCheckBox(this);
  balance_->setObjectName("DOBAL");
  form->addRow("Last Purge Date:", last_);
  form->addRow("Purge Date:", date_);
  form->addRow("Maximum Invoice Value:", max_);
  form->addRow("Minimum Invoice Value:", min_);
  form->addRow("Balance All Invoices:", balance_);
  layout->addLayout(form);
  auto* warning = new QLabel("Records will be deleted up to AND including the Purge Date!", this);
  QFont bold = warning->font();
  bold.setBold(true);
  warning->setFont(bold);
  layout->addWidget(warning);
  auto* buttons = new QHBoxLayout;
  purge_ = new QPushButton("Purge", this);
  purge_->setObjectName("PURGEBUTTON");
  purge_->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CANCELBUTTON");
  cancel->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(purge_);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(purge_, &QPushButton::clicked, this, [this] { (void)PURGEBUTTON(); });
  connect(cancel, &QPushButton::clicked, this, &PURGE::CANCELBUTTON);
  date_->setFocus();
}

// Returns true only when a purge ran to its end; a bad date, a refusal, a "no" or a stop returns
// false and leaves the dialog open.
bool PURGE::PURGEBUTTON() {
  PurgeCriteria c;
  if (!peldll::DateTyped(date_, &c.date)) return false;
  // No date would purge every undated record and blank the last purge date.
  if (c.date.isBlank()) {
    pel2dll::WarningMessage(kNoPurgeDateText);
    date_->setFocus();
    return false;
  }
  c.maxBal = max_->text().toDouble();
  c.minBal = min_->text().toDouble();
  c.rebalance = balance_->isChecked();
  // The false asks for the counts alone. A refusal found here ends the matter before the user is
  // asked anything.
  const PurgeCounts plan = PurgeAged(c, false);
  if (!plan.refused.empty()) {
    pel2dll::WarningMessage(plan.refused);
    return false;
  }
  const std::string question = PurgeQuestion(c, plan);
  // When ask is set it answers in place of the message box, so the purge can be driven without
  // one.
  const bool yes = ask ? ask(question) : peldll::IfDecision("Purge Database", question);
  if (!yes) return false;
  // The range comes from the plan: 120 payments and 30 orders give 151 steps, the extra one
  // keeping the range from being empty when nothing is counted.
  peldll::Progress progress(this, 1, static_cast<int>(plan.payments + plan.orders + 1), "Purge");
  progress.Show();
  // The callback shows the current stage as the window title and hands the result of Advance back
  // to PurgeAged.
  done_ = PurgeAged(c, true, [&](const std::string& caption) {
    progress.setWindowTitle(QString::fromStdString(caption));
    return progress.Advance();
  });
  progress.close();
  // Reported before the stop is tested, so a purge stopped part way also tells what it left and
  // what money went with the orders.
  TellLeft(done_);
  if (done_.ordersWithMoney != 0) pel2dll::InfoMessage(PurgedMoneyText(done_));
  if (done_.stopped) return false;
  // Closed, not only hidden, so its frame in the shell goes too.
  setResult(QDialog::Accepted);
  close();
  return true;
}

void PURGE::CANCELBUTTON() {
  setResult(QDialog::Rejected);
  close();
}

}  // namespace didodevo::production
