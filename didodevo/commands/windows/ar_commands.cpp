/*
 * Takes the receivables commands from question to result message. The two table commands call
 * their worker with writing off, put its counts in a question, then call it again with writing on
 * under a progress dialog whose Advance result tells the worker whether to go on. An answer keeps
 * done false when the right is missing, the user says No or, for payments, the tables cannot be
 * read. Once the writing pass has run done is true, even if it was stopped or left rows out. The
 * web scanner has no counting pass and just starts a program.
 */
#include "didodevo/commands/windows/ar_commands.h"

#include <algorithm>

#include "didodevo/commands/counts_text.h"
#include "didodevo/business/outside_program.h"
#include "didodevo/commands/windows/command_rights.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/settings/security_word.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/progress.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::commands {

namespace {

bool ArRightOrSay() { return RightOrSay(didodevo::rights::kAccountsReceivable, "Accounts Receivable"); }

// An empty list gives an empty string; 12, 15 and 18 give "12, 15, 18", as the separator goes in
// only once something stands before it.
std::string Joined(const std::vector<std::string>& items) {
  std::string s;
  for (const std::string& i : items) s += (s.empty() ? "" : ", ") + i;
  return s;
}

}  // namespace

PaymentAnswer PaymentReallocation(QWidget* owner) {
  PaymentAnswer a;
  if (!ArRightOrSay()) return a;
  didodevo::PAYMENT payments;
  didodevo::DELIVERY lines;
  if (!payments.isOpen() || !lines.isOpen()) {
    a.told = "The Payments Could Not Be Opened - Nothing Changed";
    pel2dll::WarningMessage(a.told);
    return a;
  }
  // The counting pass uses the same two open tables as the writing pass, so a read failure found
  // here ends the command before anything is written.
  const PaymentScan plan = ScanPayments(payments, lines, false);
  if (!plan.unread.empty()) {
    a.told = plan.unread;
    pel2dll::WarningMessage(a.told);
    return a;
  }
  const std::string question = Count(plan.changed, "payment", "payments") + " of " + std::to_string(plan.payments) +
                               " will get a new allocated amount and " +
                               Count(plan.zeroLines, "allocation line", "allocation lines") +
                               " of 0.00 will be deleted. Continue?";
  // No returns with told still empty, as no result message was shown.
  if (!pel2dll::CurrentMessageSink().AskDecision("Payment Allocation", question, "Yes", "No")) return a;
  {
    // The block closes the dialog before the result message appears. The upper bound is at least
    // 1, because an empty table would otherwise give a range of 1 to 0.
    peldll::Progress progress(owner, 1, static_cast<int>(std::max<size_t>(plan.payments, 1)),
                              "Payment Allocation Scan");
    progress.Show();
    a.scan = ScanPayments(payments, lines, true, [&] { return progress.Advance(); });
  }
  a.done = true;
  const PaymentScan& s = a.scan;
  // Worded from the writing pass and not from the plan, since a stop or a row held elsewhere makes
  // the two differ.
  a.told = std::string(s.stopped ? "Stopped: " : "") + Count(s.changed, "payment", "payments") +
           " given a new allocated amount, " + Count(s.zeroLines, "allocation line", "allocation lines") +
           " of 0.00 deleted.";
  if (!s.withoutAmount.empty()) {
    std::vector<std::string> refs;
    for (long r : s.withoutAmount) refs.push_back(std::to_string(r));
    a.told += "\nPayments with no amount received, though allocated (enter the amount): " + Joined(refs) + ".";
  }
  if (!s.held.empty()) a.told += "\nIn use on another workstation, left as they were: " + Joined(s.held) + ".";
  if (!s.unread.empty()) a.told += "\nStopped: " + s.unread;
  pel2dll::InfoMessage(a.told);
  return a;
}

RebalanceAnswer InvoiceRebalance(QWidget* owner, RebalanceKind kind) {
  RebalanceAnswer a;
  if (!ArRightOrSay()) return a;
  const bool ncrs = kind == RebalanceKind::kNcrs;
  // Read once and given to both passes, so one run totals all its invoices with the same rates.
  const didodevo::orders::OrderRates rates = didodevo::orders::CurrentOrderRates();
  const RebalanceCounts plan = RebalanceInvoices(kind, false, false, rates);
  // The plan's invoices include the completed ones: 120 invoices with 15 completed leave 105 for
  // the first question.
  const size_t open = plan.invoices - plan.completed;
  std::string question =
      Count(open, ncrs ? "invoice with an NCR" : "invoice", ncrs ? "invoices with an NCR" : "invoices") +
      " will be re-totalled";
  if (plan.completed != 0) {
    question += "; " + Count(plan.completed, "completed invoice is", "completed invoices are") + " left out";
  }
  question += ". Continue?";
  if (!pel2dll::CurrentMessageSink().AskDecision(ncrs ? "NCE Re-Balance" : "Invoice Re-Balance", question, "Yes",
                                                 "No")) {
    return a;
  }
  bool withCompleted = false;
  // No does not cancel here: the run goes on over the open invoices alone.
  if (plan.completed != 0) {
    withCompleted = pel2dll::CurrentMessageSink().AskDecision(
        "Completed Invoices",
        "Re-Total The " + Count(plan.completed, "Completed Invoice", "Completed Invoices") +
            " As Well? They Are Locked And May Have Been Sent.",
        "Yes", "No");
  }
  // In the example above the dialog runs to 120 after Yes and to 105 after No.
  const size_t total = withCompleted ? plan.invoices : open;
  {
    peldll::Progress progress(owner, 1, static_cast<int>(std::max<size_t>(total, 1)),
                              ncrs ? "NCR Re-Balance" : "Invoice Re-Balance");
    progress.Show();
    a.counts = RebalanceInvoices(kind, true, withCompleted, rates, [&] { return progress.Advance(); });
  }
  a.done = true;
  // A refusal is told like a stop, with its reason on the line below the number re-totalled.
  a.told = std::string(a.counts.stopped || !a.counts.refusal.empty() ? "Stopped: " : "") +
           Count(a.counts.totalled, "invoice", "invoices") + " re-totalled.";
  if (!a.counts.refusal.empty()) a.told += "\n" + a.counts.refusal;
  if (!a.counts.held.empty()) {
    a.told += "\nIn use on another workstation or not written, left as they were: " + Joined(a.counts.held) + ".";
  }
  pel2dll::InfoMessage(a.told);
  return a;
}

bool RunWebScan(std::string* told) {
  std::string text;
  if (ArRightOrSay()) {
    const std::string program = WorkstationValue("WebScanner");
    switch (didodevo::StartOutsideProgram(program, WorkstationValues("WebScannerArgument"))) {
      case didodevo::StartResult::kStarted:
        if (told) told->clear();
        return true;
      case didodevo::StartResult::kNotConfigured:
        text = "The Web Scanner Is Not Set On This Workstation - Give Its Full Path In WebScanner= Of " +
               std::string(kWorkstationFile);
        break;
      case didodevo::StartResult::kNotFound:
        text = "The Web Scanner Was Not Found: " + program;
        break;
      case didodevo::StartResult::kFailed:
        text = "The Web Scanner Could Not Be Started: " + program;
        break;
    }
    pel2dll::WarningMessage(text);
  }
  // After a refused right the text is still empty, as it is after a start, so only the return
  // value tells the two apart.
  if (told) *told = text;
  return false;
}

}  // namespace didodevo::commands
