/*
 * Guards the money operations and logs who did them. An operation asks MoneyRightOrSay before it
 * starts, which compares the user's rights word with the bit from RightOf, and calls
 * LogMoneyOperation once it is done. Refused and finished deeds go through the same Log, so their
 * lines differ by the " - Refused" ending alone. SetInvoiceDateForAll is such an operation itself
 * and follows that order.
 */
#include "didodevo/accounts/money_rights.h"

#include "didodevo/orders/order_delivery.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/log_file.h"
#include "peldll/app/corvan_app_base.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::accounts {

using rights = didodevo::rights;

// Changing and deleting allocations share one right, and so do the three posting operations. A new
// enumerator needs a case here and in OperationName.
didodevo::SecurityWord RightOf(MoneyOperation op) {
  switch (op) {
    case MoneyOperation::kAlterPayment:
      return didodevo::rights::kAlterPayments;
    case MoneyOperation::kChangeAllocation:
    case MoneyOperation::kDeleteAllocations:
      return didodevo::rights::kChangeAllocations;
    case MoneyOperation::kDishonour:
      return didodevo::rights::kDishonourPayments;
    case MoneyOperation::kSpeedPost:
    case MoneyOperation::kTrialBalance:
    case MoneyOperation::kInvoiceDateAll:
      return didodevo::rights::kPostReceivables;
  }
  // Reached for a value outside the enumerators: it then asks for the posting right rather than
  // passing freely.
  return didodevo::rights::kPostReceivables;
}

std::string_view OperationName(MoneyOperation op) {
  switch (op) {
    case MoneyOperation::kAlterPayment:
      return "Alter Payment";
    case MoneyOperation::kChangeAllocation:
      return "Change Payment Allocation";
    case MoneyOperation::kDeleteAllocations:
      return "Delete Payment Allocations";
    case MoneyOperation::kDishonour:
      return "Dishonour Payment";
    case MoneyOperation::kSpeedPost:
      return "Post Speed Payments";
    case MoneyOperation::kTrialBalance:
      return "Post Debtors Trial Balance";
    case MoneyOperation::kInvoiceDateAll:
      return "Set Invoice Date For All Users";
  }
  return "";
}

std::string RefusalText(MoneyOperation op) { return "You Do Not Have The Right To " + std::string(OperationName(op)); }

std::string MoneyLogLine(MoneyOperation op, std::string_view user, double payNo, std::string_view what, bool refused) {
  std::string line = "Accounts: " + std::string(OperationName(op)) + " by " +
                     (user.empty() ? std::string("(no logon)") : std::string(user)) + " (pay no " +
                     runtime::NTrim(payNo) + ")";
  if (!what.empty()) line += ": " + std::string(what);
  if (refused) line += " - Refused";
  return line;
}

namespace {

// Read from the application object here rather than through the window
// accessors, so that the rights stay headless; without an application object
// (a run without logon) every right is held and the user is blank.
std::string UserName() {
  const peldll::CorvanAppBase* app = peldll::CurrentApp();
  return app != nullptr ? runtime::AllTrim(app->cUserName) : std::string();
}

// 2147483647 has its low 31 bits set, so the mask test in MoneyRightOrSay passes for a right held
// in any of them.
int64_t UserRights() {
  const peldll::CorvanAppBase* app = peldll::CurrentApp();
  return app != nullptr ? app->nSecurity : 2147483647;
}

void Log(MoneyOperation op, std::string_view what, bool refused) {
  pel3dll::LogMessage(MoneyLogLine(op, UserName(), static_cast<double>(pel3dll::SetPayno()), what, refused));
}

}  // namespace

bool MoneyRightOrSay(MoneyOperation op, std::string_view what) {
  // One shared bit is enough to pass. A refusal is logged before the warning is shown, so the line
  // is already written while the user reads it.
  if ((static_cast<uint64_t>(UserRights()) & RightOf(op)) != 0) return true;
  Log(op, what, true);
  pel2dll::WarningMessage(RefusalText(op));
  return false;
}

void LogMoneyOperation(MoneyOperation op, std::string_view what) { Log(op, what, false); }

bool SetInvoiceDateForAll(runtime::Date date, std::optional<bool> useToday) {
  // The modes of GETINVOICEDATE.
  constexpr int kAllUsers = 2, kTodayOn = 3, kTodayOff = 4;
  // Unset and false both mean "not today" here; they part below, where false also switches the
  // roll-forward off before the date is stored.
  const bool today = useToday.value_or(false);
  const std::string what = today ? std::string("today's date") : runtime::DTOC(date);
  if (!MoneyRightOrSay(MoneyOperation::kInvoiceDateAll, what)) return false;
  std::string failure;
  if (today) {
    (void)orders::GETINVOICEDATE(date, kTodayOn, &failure);
  } else {
    if (useToday) (void)orders::GETINVOICEDATE(date, kTodayOff, &failure);
    // Skipped when switching off failed, so the first failure is the one told and no date is
    // stored after it.
    if (failure.empty()) (void)orders::GETINVOICEDATE(date, kAllUsers, &failure);
  }
  if (!failure.empty()) {
    pel2dll::WarningMessage(failure);
    return false;
  }
  LogMoneyOperation(MoneyOperation::kInvoiceDateAll, what);
  return true;
}

}  // namespace didodevo::accounts
