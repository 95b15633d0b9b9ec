#pragma once
// The right each money operation of Accounts Receivable needs, checked
// before the operation starts, and the log line that names who did it.
#include <optional>
#include <string>
#include <string_view>

#include "didodevo/data/settings/security_word.h"
#include "platform/runtime/date.h"

namespace didodevo::accounts {

enum class MoneyOperation {
  kAlterPayment,
  kChangeAllocation,
  kDeleteAllocations,
  kDishonour,
  kSpeedPost,
  kTrialBalance,
  kInvoiceDateAll,
};

// The rights word bit the operation needs.
didodevo::SecurityWord RightOf(MoneyOperation op);
// What the operation is called in messages and log lines ("Dishonour Payment").
std::string_view OperationName(MoneyOperation op);
// "You Do Not Have The Right To Dishonour Payment".
std::string RefusalText(MoneyOperation op);
// The line logged for op by user: "Accounts: Dishonour Payment by BOSS
// (pay no 3): Payment 104" (what in place of the last part; refused adds
// " - Refused").
std::string MoneyLogLine(MoneyOperation op, std::string_view user, double payNo, std::string_view what, bool refused);

// True when the logged-on user holds op's right; otherwise the refusal is
// told, logged with the user, and false is returned. Nothing is started.
bool MoneyRightOrSay(MoneyOperation op, std::string_view what = {});
// Logs that op was done by the logged-on user. The operation itself logs
// it, beside its right check, once it is done: whoever calls it, a window,
// the portal, a run or a test, every deed leaves one line.
void LogMoneyOperation(MoneyOperation op, std::string_view what);

// The date every user's invoices take (GETINVOICEDATE): with useToday set,
// today's from now on (date is not stored); set false, the roll-forward
// off and date stored; unset, date stored. Needs the right to post
// receivables (MoneyRightOrSay); false when refused, or when the settings
// record could not be locked or written (told).
bool SetInvoiceDateForAll(runtime::Date date, std::optional<bool> useToday);

}  // namespace didodevo::accounts
