/*
 * Works out a client's remaining credit, turns it into one rule and acts on that rule.
 * CheckLimitWith reads the figures, lets DecideCredit pick the rule, then writes the history and
 * warns or asks. Suffix, message and title are all looked up by the same rule, so a new rule needs
 * its texts in each lookup. DecideCredit touches no table or window: figures and rights are handed
 * to it. No client balance is changed here.
 */
#include "didodevo/business/credit_check.h"

#include <algorithm>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/check_security.h"
#include "didodevo/business/client_history.h"
#include "didodevo/data/clients/client.h"
#include "helpers/pel2dll/message_sink.h"

namespace didodevo {

// With a limit of 10000, balances of 1000, 2000, 1500 and 2500, 2000 booked and an amount of 1000,
// 0 is left, which DecideCredit already treats as exceeded.
double RemainingTotalCredit(const ClientCredit& c, double amount) {
  return c.limit - c.coverdue2 - c.coverdue - c.cdue - c.ccurrent - c.booked - amount;
}

// Overdue and due balances are left out: 5000 less 2500 current, 2000 booked and 1000 asked gives
// -500, however old the other debt is.
double RemainingMonthCredit(const ClientCredit& c, double amount) { return c.mlimit - c.ccurrent - c.booked - amount; }

CreditRule DecideCredit(const ClientCredit& c, double amount, bool totalRight, bool monthRight) {
  if (amount < 0) return CreditRule::kPass;  // lowering an item never adds to the debt
  // Stop credit and refer are tested before the rights, so neither override lifts them.
  if (c.limit < 0) return CreditRule::kStopCredit;
  if (c.limit == 0) return CreditRule::kRefer;
  if (RemainingTotalCredit(c, amount) <= 0) {
    if (!totalRight) return CreditRule::kTotalNotAuthorised;
    // An amount of 0 asks nothing when the user has the right, and goes on to the monthly test;
    // without the right it was refused just above.
    if (amount != 0) return CreditRule::kTotalAsk;
  }
  if (c.mlimit != 0 && RemainingMonthCredit(c, amount) <= 0) {
    if (!monthRight) return CreditRule::kMonthNotAuthorised;
    if (amount != 0) return CreditRule::kMonthAsk;
  }
  return CreditRule::kPass;
}

// The answer matters for the two asking rules only; the others ignore it.
std::string CreditHistorySuffix(CreditRule rule, bool yes) {
  switch (rule) {
    case CreditRule::kStopCredit:
      return " - Client on Stop Credit";
    case CreditRule::kRefer:
      return " - Client on Refer";
    case CreditRule::kTotalNotAuthorised:
      return " - Client Total Limit Exceeded - Not Authorised";
    case CreditRule::kTotalAsk:
      return yes ? " - Credit Limit Exceeded - Item Processed" : " - Credit Limit Exceeded - Item not Processed";
    case CreditRule::kMonthNotAuthorised:
      return " - Client Monthly Limit Exceeded - Not Authorised";
    case CreditRule::kMonthAsk:
      return yes ? " - Monthly Credit Limit Exceeded - Item Processed"
                 : " - Monthly Credit Limit Exceeded - Item not Processed";
    case CreditRule::kPass:
      return "";
  }
  return "";
}

std::string CreditMessage(CreditRule rule) {
  switch (rule) {
    case CreditRule::kStopCredit:
      return "Client is on Stop Credit - Cannot Proceed";
    case CreditRule::kRefer:
      return "Client is on Refer - Cannot Proceed";
    case CreditRule::kTotalNotAuthorised:
      return "Client Total Credit Limit Exceeded - Not Authorised To Proceed";
    case CreditRule::kTotalAsk:
      return "The requested amount exceeds the clients overall credit limit.  Do you wish to proceed?";
    case CreditRule::kMonthNotAuthorised:
      return "Client Monthly Credit Limit Exceeded - Not Authorised To Proceed";
    case CreditRule::kMonthAsk:
      return "The requested amount exceeds the clients monthly credit limit.  Do you wish to proceed?";
    case CreditRule::kPass:
      return "";
  }
  return "";
}

std::string CreditQuestionTitle(CreditRule rule) {
  return rule == CreditRule::kTotalAsk   ? "Credit Limit Exceeded"
         : rule == CreditRule::kMonthAsk ? "Monthly Credit Limit Exceeded"
                                         : "";
}

double OrderCreditLeft(double remaining, double clientBooked, double orderBalance, double orderCost, bool invoiced) {
  if (invoiced) return remaining;
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires. Example:
  // remaining 1000, client booked 300, balance 550, cost 500. Booked becomes 300, so only 250 is
  // taken off and 750 is left; taking off the whole balance would count the 300 twice.
  const double booked = std::clamp(orderCost, 0.0, std::max(clientBooked, 0.0));
  return remaining - (orderBalance - booked);
}

ClientCredit ReadClientCredit(xbase::DataServer& client) {
  auto n = [&](const char* name) { return client.fieldGet(name).number(); };
  ClientCredit c{n("LIMIT"), n("MLIMIT"), n("COVERDUE2"), n("COVERDUE"), n("CDUE"), n("CCURRENT"), n("BOOKED")};
  // A branch's money is on the account that pays for it, its head office:
  // what it owes and has on order is read there, against its own limits.
  const double account = PayingAccountRef(n("CLIENTREF"), n("PARENT"));
  if (account == n("CLIENTREF")) return c;
  // The lookup has a table object of its own, so the caller's client stays on its record, from
  // which the history line later takes CLIENTREF.
  CLIENTLOOKUP head;
  // When the paying account cannot be found, the client's own balances are used.
  if (!head.setOrder("CLREF") || !head.seek(runtime::Value(account)) || head.eof()) return c;
  // Only the five balances are replaced; limit and mlimit remain the client's.
  auto h = [&](const char* name) { return head.fieldGet(name).number(); };
  c.coverdue2 = h("COVERDUE2");
  c.coverdue = h("COVERDUE");
  c.cdue = h("CDUE");
  c.ccurrent = h("CCURRENT");
  c.booked = h("BOOKED");
  return c;
}

bool CheckLimitWith(xbase::DataServer& client, xbase::DataServer* order, const std::string& action, double amount,
                    bool totalRight, bool monthRight, const CreditQuestion& ask) {
  const CreditRule rule = DecideCredit(ReadClientCredit(client), amount, totalRight, monthRight);
  // The decision stands either way; a line that cannot be written is told,
  // since the history is where the decision is looked up later.
  auto record = [&](bool yes) {
    if (!HISTORYADD(&client, order, action + CreditHistorySuffix(rule, yes), amount, true))
      pel2dll::WarningMessage("Client History Not Written - " + action);
  };
  switch (rule) {
    case CreditRule::kPass:
      return true;
    case CreditRule::kTotalAsk:
    case CreditRule::kMonthAsk: {
      // Without a question of its own it asks through the message sink: the
      // shell's decision dialog, and "no" in a program without a window.
      const bool yes = ask ? ask(CreditQuestionTitle(rule), CreditMessage(rule))
                           : pel2dll::CurrentMessageSink().AskDecision(CreditQuestionTitle(rule), CreditMessage(rule),
                                                                       "Continue", "Cancel");
      // Written after the answer, because the suffix says whether the item was processed.
      record(yes);
      return yes;
    }
    // The four refusing rules end here, without a question.
    default:
      record(false);
      pel2dll::WarningMessage(CreditMessage(rule));
      return false;
  }
}

bool CHECKLIMIT(xbase::DataServer& client, xbase::DataServer* order, const std::string& action, double amount,
                const CreditQuestion& ask) {
  return CheckLimitWith(client, order, action, amount, CREDITLIMITTOTALOVERRIDE(), CREDITLIMITMONTHOVERRIDE(), ask);
}

// Holding this bit takes prices away, hence the restriction test.
bool USERORDERPRICE() { return CHECKSECURITYACCESS(0x20000000); }

}  // namespace didodevo
